// The deck's automation tick: the cue-out trigger starting the other deck, the end of the track,
// the overlap hand-over in automatic mixing, and the effects near the end.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

#include "CuesFixture.h"
#include "platform/sound/Devices.h"

namespace {

void playing(DeckView d) {
    if (!d.port().playing()) d.port().playPause();
    ASSERT_TRUE(d.port().playing());
}

}  // namespace

class AutomationTest : public CuesTest {
  protected:
    void SetUp() override {
        CuesTest::SetUp();
        track1 = writeTrack("one.wav", {.seconds = 12, .hz = 440});
        track2 = writeTrack("two.wav", {.seconds = 12, .hz = 440});
        deck1().port().loadTrack(track1);
        deck2().port().loadTrack(track2);
    }
    std::string track1, track2;
};

TEST_F(AutomationTest, CueOutTriggerStartsTheOtherDeckOnceStrictlyPast) {
    DeckView d = deck1();
    d.cueOut()[0] = 4000;
    d.ui().chkEnableCueOut.setValue(1);
    playing(d);
    seek(d, 4000);
    d.cueOutTick();
    EXPECT_FALSE(deck2().port().playing());
    EXPECT_EQ(d.ui().chkEnableCueOut.Value(), 1);
    seek(d, 4001);
    d.cueOutTick();
    EXPECT_TRUE(deck2().port().playing());
    EXPECT_EQ(d.ui().chkEnableCueOut.Value(), 0);
    // One-shot: stopping the other deck does not start it again.
    deck2().pauseMusic();
    d.cueOutTick();
    EXPECT_FALSE(deck2().port().playing());
}

// While the other deck plays the trigger stays armed; it fires once that deck has stopped.
TEST_F(AutomationTest, TriggerWaitsForTheOtherDeck) {
    DeckView d = deck2();
    d.cueOut()[0] = 3000;
    d.ui().chkEnableCueOut.setValue(1);
    playing(deck1());
    playing(d);
    seek(d, 5000);
    d.cueOutTick();
    EXPECT_EQ(d.ui().chkEnableCueOut.Value(), 1);
    deck1().pauseMusic();
    d.cueOutTick();
    EXPECT_TRUE(deck1().port().playing());
    EXPECT_EQ(d.ui().chkEnableCueOut.Value(), 0);
}

// Cases that never fire: the slot empty, the box unticked, the deck paused.
TEST_F(AutomationTest, TriggerNeedsASetSlotTheBoxAndPlay) {
    struct Case {
        int cue;
        int box;
        bool play;
    };
    for (Case c : {Case{0, 1, true}, Case{2000, 0, true}, Case{2000, 1, false}}) {
        DeckView d = deck1();
        d.cueOut()[0] = c.cue;
        d.ui().chkEnableCueOut.setValue(c.box);
        if (c.play) playing(d);
        seek(d, 6000);
        d.cueOutTick();
        EXPECT_FALSE(deck2().port().playing()) << c.cue << " " << c.box << " " << c.play;
        if (d.port().playing()) d.pauseMusic();
    }
}

// The selected cue-out slot is the one the index shows.
TEST_F(AutomationTest, TriggerWatchesTheSelectedSlot) {
    DeckView d = deck1();
    d.cueOut()[1] = 2000;
    d.ui().chkEnableCueOut.setValue(1);
    playing(d);
    seek(d, 6000);
    d.cueOutTick();
    EXPECT_FALSE(deck2().port().playing());
    d.ui().lblCueOutIndex.Caption("2");
    d.cueOutTick();
    EXPECT_TRUE(deck2().port().playing());
}

// Without automatic mixing the deck stops 50 ms before the end and reopens its own track at its
// cue-in point, its trigger armed again from the stored cue-out point.
TEST_F(AutomationTest, EndOfTrackReloadsTheSameTrack) {
    DeckView d = deck1();
    d.cueIn()[0] = 1500;
    d.cueOut()[0] = 9000;
    d.ui().chkEnableCueOut.setValue(0);
    playing(d);
    seek(d, 11950);
    d.cueOutTick();
    EXPECT_TRUE(d.port().playing());
    seek(d, 11951);
    d.cueOutTick();
    EXPECT_FALSE(d.port().playing());
    EXPECT_TRUE(d.port().loaded());
    EXPECT_EQ(d.port().trackPath(), track1);
    EXPECT_EQ(times(d), (std::array<int, 3>{1500, 1500, 1500}));
    EXPECT_EQ(d.ui().chkEnableCueOut.Value(), 1);
    EXPECT_FALSE(deck2().port().playing());
}

// In automatic mixing the deck takes the next playlist track; with every row played that is
// nothing, and the deck stays loaded, not playing, with no track. In the same tick the hand-over
// looks at that empty track: nothing remains and no cue-out point is set, so the other deck starts.
TEST_F(AutomationTest, EndOfTrackInAutomaticMixingTakesTheNextTrack) {
    DeckView d = deck1();
    mixer->chkAutoMix.setValue(1);
    d.cueOut()[0] = 1000;  // the old track's; the load empties the slot
    playing(d);
    seek(d, 11990);
    d.cueOutTick();
    EXPECT_FALSE(d.port().playing());
    EXPECT_TRUE(d.port().loaded());
    EXPECT_EQ(d.port().trackPath(), "");
    EXPECT_TRUE(deck2().port().playing());
}

// Once the playlist has run out both decks hold no track: neither hands over to the other, so they
// do not start each other and crossfade back and forth for ever.
TEST_F(AutomationTest, DecksWithoutATrackHandOverNothing) {
    DeckView d = deck1();
    mixer->chkAutoMix.setValue(1);
    deck2().port().loadTrack("");
    playing(d);
    seek(d, 11990);
    d.cueOutTick();
    EXPECT_EQ(d.port().trackPath(), "");
    EXPECT_FALSE(deck2().port().playing());
    // An empty deck started by hand ends at its first tick and starts nothing either.
    deck2().port().playPause();
    ASSERT_TRUE(deck2().port().playing());
    deck2().cueOutTick();
    EXPECT_FALSE(deck2().port().playing());
    EXPECT_FALSE(d.port().playing());
}

// Automatic mixing with the selected slot empty: the other deck starts once less than the
// overlap time (5 s) remains.
TEST_F(AutomationTest, OverlapHandOverWithoutACueOutPoint) {
    DeckView d = deck1();
    mixer->chkAutoMix.setValue(1);
    ASSERT_EQ(mixer->getOverlapTime(), 5000);
    playing(d);
    seek(d, 7000);
    d.cueOutTick();
    EXPECT_FALSE(deck2().port().playing());
    seek(d, 7001);
    d.cueOutTick();
    EXPECT_TRUE(deck2().port().playing());
    EXPECT_TRUE(d.port().playing());
}

// In automatic mixing the music must not stop: a deck whose trigger will not fire before its end
// (unticked, or armed on a point the track never passes) hands over by the overlap time as one
// without a cue-out point does. An armed point ahead keeps the hand-over for itself.
TEST_F(AutomationTest, OverlapHandOverWhenTheTriggerWillNotFire) {
    struct Case {
        const char* what;
        int cueOut;
        int armed;
        bool handsOverAtOverlap;
    };
    const Case cases[] = {
        {"a point whose trigger is unticked", 2000, 0, true},
        {"armed on a point beyond the end", 15000, 1, true},
        {"armed on the end", 12000, 1, true},
        {"armed on a point ahead", 10000, 1, false},
    };
    mixer->chkAutoMix.setValue(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeckView d = deck1();
        d.port().loadTrack(track1);
        if (deck2().port().playing()) deck2().pauseMusic();
        d.cueOut()[0] = c.cueOut;
        d.ui().chkEnableCueOut.setValue(c.armed);
        playing(d);
        seek(d, 7001);
        d.cueOutTick();
        EXPECT_EQ(deck2().port().playing(), c.handsOverAtOverlap);
        EXPECT_TRUE(d.port().playing());
        if (!c.handsOverAtOverlap) {
            // The armed point ahead still hands over when it is passed.
            seek(d, 10001);
            d.cueOutTick();
            EXPECT_TRUE(deck2().port().playing());
            EXPECT_EQ(d.ui().chkEnableCueOut.Value(), 0);
        }
        if (d.port().playing()) d.pauseMusic();
    }
}

// Near the end and away from it the output channel is paused only around the effects' removal
// and re-creation: it plays on after either.
TEST_F(AutomationTest, OutputPlaysOnAroundTheEffectsNearTheEnd) {
    DeckView d = deck1();
    playing(d);
    snd::SoundEngine& output = out(1);
    for (auto [fx, at] : {std::pair{true, 9500}, std::pair{false, 2000}}) {
        d.setEffectsOn(fx);
        seek(d, at);
        d.cueOutTick();
        EXPECT_TRUE(d.port().playing());
        snd::manualDevice(0).render(4410);
        EXPECT_GT(output.Stream_GetTime(d.streams().outStream()), at) << at;
    }
}

TEST_F(AutomationTest, PitchReturnsToItsAnchorWithoutATrack) {
    DeckView d = deck1();
    d.ui().sldPitch.setValue(30);
    d.setPitchAnchor(10);
    d.setPitchReturning(true);
    d.cueOutTick();
    EXPECT_EQ(d.ui().sldPitch.value(), 10);
    EXPECT_FALSE(d.pitchReturning());
}

// While a deck plays, the ticks that cannot act yet are skipped. The track is played here by moving
// the position as far as the time until the next tick carries it (1 ms per ordinary tick): every
// step still acts on the first tick after its point, at any rate, and ticks were skipped.
TEST_F(AutomationTest, SkippedTicksStillActOnTheFirstTickPastTheirPoint) {
    struct Case {
        const char* what;
        int start, point;
        double rate;
        std::function<void(DeckView)> arm;
        std::function<bool(DeckView)> acted;
    };
    auto otherPlays = [this](DeckView) { return deck2().port().playing(); };
    const Case cases[] = {
        {"cue-out trigger", 0, 5000, 1.0,
         [](DeckView d) {
             d.cueOut()[0] = 5000;
             d.ui().chkEnableCueOut.setValue(1);
         },
         otherPlays},
        {"cue-out trigger at three times the rate", 0, 8000, 3.0,
         [](DeckView d) {
             d.cueOut()[0] = 8000;
             d.ui().chkEnableCueOut.setValue(1);
         },
         otherPlays},
        {"overlap hand-over", 0, 7000, 1.0, [this](DeckView) { mixer->chkAutoMix.setValue(1); }, otherPlays},
        {"effects off near the end", 0, 9000, 1.0, [](DeckView) {},
         [](DeckView d) { return !d.effectsOn(); }},
        {"end of track", 0, 11950, 1.0, [](DeckView) {}, [](DeckView d) { return !d.port().playing(); }},
    };
    for (const Case& c : cases) {
        DeckView d = deck1();
        d.port().loadTrack(track1);
        if (deck2().port().playing()) deck2().pauseMusic();
        c.arm(d);
        playing(d);
        seek(d, c.start);
        d.cueOutTick();  // the effects go on where the track is not near its end
        const int native = out(1).GetFrequency(d.streams().outChannel());
        out(1).SetFrequency(d.streams().outChannel(), static_cast<int>(native * c.rate));
        double at = c.start;
        int ticks = 0, ms = 0;
        while (!c.acted(d) && ms < 60000) {
            const int next = std::max(d.automationQuiet(), 1);
            ms += next;
            at += next * c.rate;
            seek(d, static_cast<int>(at));
            d.cueOutTick();
            ++ticks;
        }
        EXPECT_TRUE(c.acted(d)) << c.what;
        EXPECT_GT(at, c.point) << c.what;
        EXPECT_LE(at, c.point + 1 + c.rate) << c.what;
        EXPECT_LT(ticks, ms) << c.what;  // some were skipped
        mixer->chkAutoMix.setValue(0);
        d.ui().chkEnableCueOut.setValue(0);
        d.cueOut()[0] = 0;
        if (d.port().playing()) d.pauseMusic();
    }
}

// A change made on the user-interface thread during a skip is acted on at once: the trigger armed
// behind the position starts the other deck, a seek to the end ends the track.
TEST_F(AutomationTest, AChangeDuringASkipIsActedOnAtOnce) {
    DeckView d = deck1();
    d.ui().tmrCueOut.onTimer = [&d] { d.cueOutTick(); };
    auto runUntil = [](const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 5000) {
            QEventLoop loop;
            QTimer::singleShot(5, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return clock.elapsed();
    };
    playing(d);
    seek(d, 1000);
    runUntil([&] { return d.ui().tmrCueOut.isSkipping(); });
    ASSERT_TRUE(d.ui().tmrCueOut.isSkipping());
    d.cueOut()[0] = 500;
    d.ui().chkEnableCueOut.setValue(1);
    EXPECT_LT(runUntil([&] { return deck2().port().playing(); }), 2000);
    EXPECT_TRUE(deck2().port().playing());
    deck2().pauseMusic();

    runUntil([&] { return d.ui().tmrCueOut.isSkipping(); });
    ASSERT_TRUE(d.ui().tmrCueOut.isSkipping());
    seek(d, 11960);
    EXPECT_LT(runUntil([&] { return !d.port().playing(); }), 2000);
    EXPECT_FALSE(d.port().playing());
}
