// Transport: play and pause, the brake, fast scan, to start and to the next track, the
// re-alignment of the three streams and the pan.
#include <cmath>
#include <functional>

#include "DeckFixture.h"
#include "foundation/modTrackData.h"
#include "platform/sound/Devices.h"
#include "platform/toolkit/InputInjection.h"
#include "platform/toolkit/Simulate.h"

namespace {

// Peak of each side of rendered interleaved stereo.
std::pair<int, int> peaks(const std::vector<int16_t>& s) {
    int l = 0, r = 0;
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        l = std::max(l, std::abs(int(s[i])));
        r = std::max(r, std::abs(int(s[i + 1])));
    }
    return {l, r};
}

}  // namespace

class TransportTest : public DeckAloneTest {
  protected:
    void SetUp() override {
        DeckAloneTest::SetUp();
        track = writeTrack("transport.wav", {.seconds = 30});
        deck1().port().loadTrack(track);
    }
    std::string track;
};

TEST_F(TransportTest, PlayRunsTheThreeChannelsAndPauseStopsThem) {
    DeckView d = deck1();
    press(d.ui().butImgPlay);
    EXPECT_TRUE(d.port().playing());
    EXPECT_EQ(d.ui().butImgPlay.Picture(), image("PlayPauseOn.Bmp"));
    EXPECT_TRUE(d.ui().tmrPosition.Enabled());
    release(d.ui().butImgPlay);
    // The play button has no release picture: it shows the play state.
    EXPECT_EQ(d.ui().butImgPlay.Picture(), image("PlayPauseOn.Bmp"));

    snd::manualDevice(0).render(4410);
    std::array<int, 3> t = times(deck1());
    EXPECT_GT(t[0], 50);
    EXPECT_GT(d.port().leftLevel(), 0.f);

    press(d.ui().butImgPlay);  // brake time 0: pause at once
    EXPECT_FALSE(d.port().playing());
    EXPECT_FALSE(d.ui().tmrBreak.Enabled());
    EXPECT_EQ(d.ui().butImgPlay.Picture(), image("PlayPause.Bmp"));
    EXPECT_EQ(d.port().leftLevel(), 0.f);
    EXPECT_EQ(d.port().rightLevel(), 0.f);
    snd::manualDevice(0).render(256);  // the channels play on through their fade of 5 ms
    t = times(deck1());
    snd::manualDevice(0).render(4410);
    EXPECT_EQ(times(deck1()), t);
}

TEST_F(TransportTest, PlayWithoutATrackDoesNothing) {
    deck2().port().playPause();
    EXPECT_FALSE(deck2().port().playing());
}

// The brake's stopwatch reads a clock the test moves; runBrake ticks the brake timer every
// `everyMs` of it until the brake ends and gives the time that took.
class BrakeTest : public TransportTest {
  protected:
    void SetUp() override {
        TransportTest::SetUp();
        clsTimer::Source clock;
        clock.frequency = 1000000;
        clock.counter = [this] { return nowUs; };
        deck1().brakeWatch() = clsTimer(clock);
    }
    double runBrake(DeckView d, double everyMs, const std::function<void(int)>& eachTick = {}) {
        const std::int64_t start = nowUs;
        int ticks = 0;
        while (d.ui().tmrBreak.Enabled() && ticks < 100000) {
            nowUs += static_cast<std::int64_t>(everyMs * 1000);
            d.ui().tmrBreak.Tick();
            ++ticks;
            if (eachTick && d.ui().tmrBreak.Enabled()) eachTick(ticks);
        }
        return (nowUs - start) / 1000.0;
    }
    std::int64_t nowUs = 0;
};

// Brake speed 25: "(2.5 sec)", and the brake lasts 2.5 s, falling in a straight line from the
// rate it began at; the copies follow the output at every step.
TEST_F(BrakeTest, BrakeSlowsDownThenPausesAndRestoresThePitchedRate) {
    DeckView d = deck1();
    d.ui().sldBrakeSpeed.setValue(25);
    EXPECT_EQ(d.ui().lblBrakeSpeed.Caption(), "(2.5 sec)");
    d.port().playPause();
    d.port().playPause();
    EXPECT_TRUE(d.ui().tmrBreak.Enabled());
    EXPECT_TRUE(d.port().playing());

    int last = 44100;
    const double took = runBrake(d, 5, [&](int tick) {
        std::array<int, 3> r = rates(deck1());
        ASSERT_LT(r[0], last);
        ASSERT_EQ(r[1], r[0]);
        ASSERT_EQ(r[2], r[0]);
        last = r[0];
        ASSERT_TRUE(d.port().playing());
        ASSERT_FALSE(d.ui().sldBrakeSpeed.Enabled());
        // Half way, half way down to 400 Hz.
        if (tick == 250) {
            ASSERT_EQ(r[0], 22250);
        }
        if (tick == 10) {
            // A press of play while braking changes nothing.
            d.port().playPause();
            ASSERT_TRUE(d.port().playing());
            ASSERT_EQ(d.ui().butImgPlay.Picture(), image("PlayPauseOn.Bmp"));
        }
    });
    EXPECT_DOUBLE_EQ(took, 2500);
    EXPECT_LT(last, 600);
    EXPECT_FALSE(d.port().playing());
    EXPECT_TRUE(d.ui().sldBrakeSpeed.Enabled());
    EXPECT_EQ(rates(deck1()), (std::array<int, 3>{44100, 44100, 44100}));
    std::array<int, 3> t = times(deck1());
    snd::manualDevice(0).render(4410);
    EXPECT_EQ(times(deck1()), t);
}

// The brake lasts the time its label gives, within 10 %, from any pitch and however often the
// timer really ticks: at its 5 ms, at twice that, or unevenly.
TEST_F(BrakeTest, BrakeLastsItsLabelsTimeAtAnyTimerRateAndRestoresThePitch) {
    struct Case {
        int slider, brake;
        double everyMs;
        int restored;
    };
    // 45864 = 44100 x 1.04; 40572 = 44100 x 0.92.
    const Case cases[] = {
        {0, 5, 5, 44100},   {0, 5, 10, 44100},     {0, 25, 5, 44100},  {0, 25, 10, 44100},
        {0, 41, 5, 44100},  {0, 41, 10, 44100},    {0, 100, 5, 44100}, {0, 100, 10, 44100},
        {50, 10, 5, 45864}, {-100, 10, 10, 40572}, {0, 1, 5, 44100},   {0, 41, 23, 44100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "brake " << c.brake << " every " << c.everyMs << " ms, slider " << c.slider);
        DeckView d = deck1();
        d.ui().sldPitch.setValue(c.slider);
        d.ui().sldBrakeSpeed.setValue(c.brake);
        d.port().playPause();
        d.port().playPause();
        const double took = runBrake(d, c.everyMs);
        EXPECT_NEAR(took, c.brake * 100.0, c.brake * 10.0);
        EXPECT_FALSE(d.port().playing());
        EXPECT_EQ(rates(deck1()), (std::array<int, 3>{c.restored, c.restored, c.restored}));
    }
}

TEST_F(TransportTest, FastForwardSpeedsUpAfterFiftySteps) {
    DeckView d = deck1();
    seek(deck1(), 1000);
    press(d.ui().butImgFF);
    EXPECT_TRUE(d.fastForwarding());
    EXPECT_EQ(d.ui().butImgFF.Picture(), image("FFOn.bmp"));
    for (int i = 0; i < 50; ++i) d.ui().tmrScan.Tick();
    EXPECT_EQ(times(deck1()), (std::array<int, 3>{11000, 11000, 11000}));
    d.ui().tmrScan.Tick();
    EXPECT_EQ(times(deck1()), (std::array<int, 3>{11400, 11400, 11400}));
    d.ui().tmrScan.Tick();
    EXPECT_EQ(d.fastForwardSteps(), 52);
    release(d.ui().butImgFF);
    EXPECT_FALSE(d.fastForwarding());
    EXPECT_EQ(d.fastForwardSteps(), 0);
    EXPECT_EQ(d.ui().butImgFF.Picture(), image("FF.bmp"));
    d.ui().tmrScan.Tick();
    EXPECT_EQ(times(deck1())[0], 11800);
    // With neither button held the scan timer rests until the next press.
    EXPECT_FALSE(d.ui().tmrScan.isRunning());
    press(d.ui().butImgRew);
    EXPECT_TRUE(d.ui().tmrScan.isRunning());
}

TEST_F(TransportTest, ScanStopsNearTheEnds) {
    DeckView d = deck1();
    press(d.ui().butImgRew);
    seek(deck1(), 150);
    d.ui().tmrScan.Tick();
    EXPECT_EQ(times(deck1())[0], 150);
    EXPECT_EQ(d.rewindSteps(), 0);
    seek(deck1(), 5000);
    d.ui().tmrScan.Tick();
    EXPECT_EQ(times(deck1()), (std::array<int, 3>{4800, 4800, 4800}));
    release(d.ui().butImgRew);
    EXPECT_FALSE(d.rewinding());

    press(d.ui().butImgFF);
    seek(deck1(), 30000 - 150);
    d.ui().tmrScan.Tick();
    EXPECT_EQ(times(deck1())[0], 30000 - 150);
    seek(deck1(), 30000 - 201);
    d.ui().tmrScan.Tick();
    EXPECT_EQ(times(deck1())[0], 30000 - 1);
}

TEST_F(TransportTest, ToStartPutsAllThreeStreamsAtOneMillisecond) {
    DeckView d = deck1();
    d.port().playPause();
    seek(deck1(), 5000);
    press(d.ui().butImgToStart);
    EXPECT_EQ(d.ui().butImgToStart.Picture(), image("REWStartOn.bmp"));
    EXPECT_EQ(times(deck1())[0], 5000);
    release(d.ui().butImgToStart);
    EXPECT_EQ(d.ui().butImgToStart.Picture(), image("REWStart.bmp"));
    EXPECT_EQ(times(deck1()), (std::array<int, 3>{1, 1, 1}));
}

// With no playlist track left the deck loads the empty path: the track before it is saved and
// closed, and nothing opens.
TEST_F(TransportTest, ToEndLoadsTheNextTrack) {
    DeckView d = deck1();
    press(d.ui().butImageToEnd);
    EXPECT_EQ(d.ui().butImageToEnd.Picture(), image("FFEndOn.bmp"));
    release(d.ui().butImageToEnd);
    EXPECT_EQ(d.ui().butImageToEnd.Picture(), image("FFEnd.bmp"));
    EXPECT_EQ(d.port().trackPath(), "");
    EXPECT_TRUE(d.port().loaded());
    EXPECT_EQ(d.streams().outStream(), 0);
    EXPECT_EQ(loadTrackData(track).size(), TrackData::kFieldCount);
}

TEST_F(TransportTest, EveryPressInjectsOneLeftPressAnyButtonActs) {
    DeckView d = deck1();
    tk::clearInjectedPresses();
    press(d.ui().butImgFF, tk::vbRightButton);
    EXPECT_TRUE(d.fastForwarding());
    release(d.ui().butImgFF, tk::vbRightButton);
    press(d.ui().butImgPlay, tk::vbMiddleButton);
    EXPECT_TRUE(d.port().playing());
    press(d.ui().butImgRew);
    press(d.ui().butImgToStart);
    press(d.ui().butImageToEnd);
    EXPECT_EQ(tk::injectedPresses().size(), 5u);
}

TEST_F(TransportTest, ReAlignmentRepairsDriftAboveTenMilliseconds) {
    DeckView d = deck1();
    d.port().playPause();
    struct Case {
        int monitor, analysis, monitorAfter, analysisAfter;
    };
    const Case cases[] = {
        {10005, 9995, 10005, 9995},
        {10010, 9990, 10010, 9990},
        {10011, 9989, 10000, 10000},
        {9989, 10011, 10000, 10000},
    };
    for (const Case& c : cases) {
        out(1).Stream_SetTime(d.streams().outStream(), 10000);
        mon().Stream_SetTime(d.streams().monStream(), c.monitor);
        ana(1).Stream_SetTime(d.streams().anaStream(), c.analysis);
        d.ui().tmrSyncChan.Tick();
        EXPECT_EQ(times(deck1()), (std::array<int, 3>{10000, c.monitorAfter, c.analysisAfter})) << c.monitor;
    }
    // Paused: nothing is repaired.
    d.pauseMusic();
    mon().Stream_SetTime(d.streams().monStream(), 12000);
    d.ui().tmrSyncChan.Tick();
    EXPECT_EQ(times(deck1())[1], 12000);
}

TEST_F(TransportTest, PanMovesTheOutputBetweenTheSides) {
    DeckView d = deck1();
    d.port().playPause();
    snd::manualDevice(0).render(2048);
    d.knobPan(0);
    snd::manualDevice(0).render(2048);
    auto [l0, r0] = peaks(snd::manualDevice(0).render(4096));
    EXPECT_GT(l0, 1000);
    EXPECT_LT(r0, 50);
    d.knobPan(100);
    snd::manualDevice(0).render(2048);
    auto [l1, r1] = peaks(snd::manualDevice(0).render(4096));
    EXPECT_LT(l1, 50);
    EXPECT_GT(r1, 1000);

    // The next track keeps the pan the knob shows.
    d.ui().knobPan.value(0);
    d.port().loadTrack(writeTrack("next.wav", {.seconds = 2}));
    d.port().playPause();
    snd::manualDevice(0).render(2048);
    auto [l2, r2] = peaks(snd::manualDevice(0).render(4096));
    EXPECT_GT(l2, 1000);
    EXPECT_LT(r2, 50);
}

// The program's scripted run asks the port what a user would do: it sets the pitch slider (its
// change event reaching the three channels), ticks the four effects and unticks the trigger.
TEST_F(TransportTest, ThePortDoesWhatTheScriptedRunAsksAsTheUserWould) {
    DeckView d = deck1();
    d.port().setPitch(50);
    EXPECT_EQ(d.ui().sldPitch.value(), 50);
    EXPECT_EQ(rates(d), (std::array<int, 3>{45864, 45864, 45864}));

    d.port().applyAllEffects();
    for (tk::CheckBox* box :
         {&d.ui().chkApplyEQ, &d.ui().chkApplyFlange, &d.ui().chkApplyDelay, &d.ui().chkApplyReverb})
        EXPECT_EQ(box->Value(), 1);

    d.ui().chkEnableCueOut.setValue(1);
    EXPECT_TRUE(d.port().cueOutTriggerTicked());
    d.port().untickCueOutTrigger();
    EXPECT_EQ(d.ui().chkEnableCueOut.Value(), 0);
    EXPECT_FALSE(d.port().cueOutTriggerTicked());
}
