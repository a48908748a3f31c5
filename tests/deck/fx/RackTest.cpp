// The flanger, echo and reverb pages, the delay time from TAP and from the tempo, the neutral rack,
// the option pages and a rack build interrupted by another.
#include <QCoreApplication>
#include <QMetaObject>
#include <cmath>

#include "FxDeckFixture.h"

namespace {

// Three tones swelling three times a second: every effect changes it audibly.
std::string music() {
    return writeTrack("music.wav", 4, [](double t) {
        double v = 0.15 * std::sin(2 * M_PI * 220 * t) + 0.1 * std::sin(2 * M_PI * 1000 * t) +
                   0.05 * std::sin(2 * M_PI * 3000 * t);
        return v * (0.6 + 0.4 * std::sin(2 * M_PI * 3 * t));
    });
}

// One click at 1 s in silence.
std::string click() {
    return writeTrack("click.wav", 4, [](double t) { return std::fabs(t - 1.0) < 0.5 / 44100 ? 0.9 : 0.0; });
}

size_t loudest(const std::vector<double>& v, size_t from, size_t to) {
    size_t best = from;
    for (size_t i = from; i < std::min(to, v.size()); ++i)
        if (std::fabs(v[i]) > std::fabs(v[best])) best = i;
    return best;
}

// Where the first echo of the click at 1 s is heard, in ms after the click.
double echoAfterMs(const std::vector<double>& heard) {
    size_t c = loudest(heard, 0, 441);
    size_t e = loudest(heard, c + 441, heard.size());
    return (double(e) - double(c)) / 44.1;
}

}  // namespace

class RackTest : public FxDeckTest {};

TEST_F(RackTest, NeutralRackSoundsDry) {
    const std::string track = music();
    loadAndPlay(track, false);
    const std::vector<double> dry = hear(22050);
    ASSERT_GT(rms(dry), 0.02);

    loadAndPlay(track, true);
    DeckView d = deck1();
    EXPECT_TRUE(d.effectsOn());
    for (std::int32_t h : d.eqHandles()) EXPECT_NE(h, 0);
    EXPECT_NE(d.flanger(), 0);
    EXPECT_NE(d.echo(), 0);
    EXPECT_NE(d.reverb(), 0);
    EXPECT_LT(rmsDiff(hear(22050), dry), 1e-3 * rms(dry));
}

TEST_F(RackTest, EachApplyBoxSwitchesItsEffect) {
    loadAndPlay(music());
    DeckView d = deck1();
    const std::vector<double> dry = hear(22050);
    for (tk::CheckBox* box : {&d.ui().chkApplyFlange, &d.ui().chkApplyDelay, &d.ui().chkApplyReverb}) {
        box->setValue(1);
        EXPECT_GT(rmsDiff(hear(22050), dry), 0.1 * rms(dry)) << box->Caption();
        box->setValue(0);
        EXPECT_LT(rmsDiff(hear(22050), dry), 1e-3 * rms(dry)) << box->Caption();
    }
}

// The knobs read as their effects' values: the reverb's "Gain dB" and "Mix dB" are attenuations,
// so 100 silences the reverb; a flanger with "Dry-Wet" 0 is dry.
TEST_F(RackTest, KnobsReachTheirEffects) {
    loadAndPlay(music());
    DeckView d = deck1();
    const std::vector<double> dry = hear(22050);
    struct Case {
        tk::CheckBox* box;
        KnobCtrl* knob;
        int value;
    };
    const Case cases[] = {
        {&d.ui().chkApplyReverb, &d.ui().knbReverbGain, 100},
        {&d.ui().chkApplyReverb, &d.ui().knbReverbMix, 100},
        {&d.ui().chkApplyFlange, &d.ui().knbFlangeDryWet, 0},
        {&d.ui().chkApplyDelay, &d.ui().knbDelayDryWet, 0},
    };
    for (const Case& c : cases) {
        const int before = c.knob->value();
        c.box->setValue(1);
        EXPECT_GT(rmsDiff(hear(22050), dry), 0.1 * rms(dry)) << c.knob->Title();
        c.knob->value(c.value);
        EXPECT_LT(rmsDiff(hear(22050), dry), 0.01 * rms(dry)) << c.knob->Title();
        c.knob->value(before);
        c.box->setValue(0);
    }
}

TEST_F(RackTest, DelayTimeFromStartTapAndTempo) {
    loadAndPlay(click());
    DeckView d = deck1();
    d.ui().chkApplyDelay.setValue(1);
    EXPECT_EQ(d.ui().lblDelay.Caption(), "Delay: 150 ms");
    EXPECT_NEAR(echoAfterMs(hear(22050)), 150, 1);

    // A stopwatch that counts in tenths of a millisecond, moved by the test.
    std::int64_t now = 0;
    d.tapWatch().emplace(clsTimer::Source{10000, [&now] { return now; }, {}});
    struct Tap {
        std::int64_t tenthsMs;
        int delay;
    };
    for (Tap t : {Tap{25000, 2000}, Tap{3005, 300}, Tap{3015, 302}, Tap{4694, 469}}) {
        d.ui().butTap.onClick();
        EXPECT_TRUE(d.isTapping());
        EXPECT_EQ(d.delayTime(), 0);
        EXPECT_EQ(d.ui().butTap.BackColor(), tk::RGB(100, 250, 100));
        now += t.tenthsMs;
        d.ui().butTap.onClick();
        EXPECT_FALSE(d.isTapping());
        EXPECT_EQ(d.delayTime(), t.delay);
        EXPECT_EQ(d.ui().butTap.BackColor(), tk::RGB(150, 150, 150));
        EXPECT_EQ(d.ui().lblDelay.Caption(), "Delay: " + std::to_string(t.delay) + " ms");
    }
    EXPECT_NEAR(echoAfterMs(hear(30000)), 469, 1);

    // One beat of 128 BPM is 468.75 ms; without a tempo nothing changes.
    d.setBpm(128);
    d.tapWatch().reset();
    d.ui().butTap.onClick();
    d.ui().butTap.onClick();
    d.ui().lblSyncBPM.onClick();
    EXPECT_EQ(d.delayTime(), 469);
    EXPECT_EQ(d.ui().lblDelay.Caption(), "Delay: 469 ms");
    EXPECT_NEAR(echoAfterMs(hear(30000)), 469, 1);
    d.setBpm(0);
    d.ui().lblSyncBPM.onClick();
    EXPECT_EQ(d.delayTime(), 469);
    EXPECT_EQ(d.ui().lblDelay.Caption(), "Delay: 469 ms");

    // The tempo's beat is not capped.
    d.setBpm(20);
    d.ui().lblSyncBPM.onClick();
    EXPECT_EQ(d.ui().lblDelay.Caption(), "Delay: 3000 ms");
}

TEST_F(RackTest, PageButtonsShowOnePage) {
    DeckView d = deck1();
    ctrl_SkinableButton* buttons[] = {&d.ui().butOptions, &d.ui().butEQ, &d.ui().butFlange, &d.ui().butDelay,
                                      &d.ui().butReverb};
    tk::PictureBox* pages[] = {&d.ui().picOptions, &d.ui().picEQ, &d.ui().picFlange, &d.ui().picDelay,
                               &d.ui().picReverb};
    EXPECT_TRUE(d.ui().picOptions.Visible());
    for (int i : {1, 4, 2, 0, 3}) {
        buttons[i]->onClick();
        for (int j = 0; j < 5; ++j) EXPECT_EQ(pages[j]->Visible(), i == j) << i << " " << j;
    }
    // Every load ends on the Options page.
    loadAndPlay(music());
    for (int j = 0; j < 5; ++j) EXPECT_EQ(pages[j]->Visible(), j == 0) << j;
}

// Another build of the rack (a second load, the automation) can run inside this one's yields;
// the channel then carries only the later build's effects, which the controls reach.
TEST_F(RackTest, InterruptedBuildLeavesOneRack) {
    loadAndPlay(music());
    DeckView d = deck1();
    const std::vector<double> dry = hear(22050);
    d.ui().chkApplyFlange.setValue(1);
    d.pauseMusic();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&d] { d.initFX(); }, Qt::QueuedConnection);
    d.initFX();
    d.port().playPause();
    EXPECT_GT(rmsDiff(hear(22050), dry), 0.1 * rms(dry));
    d.ui().chkApplyFlange.setValue(0);
    EXPECT_LT(rmsDiff(hear(22050), dry), 1e-3 * rms(dry));
}
