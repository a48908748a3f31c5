// The ten EQ bands on the deck's output: each slider shapes its own band, "Apply EQ" switches them
// between the sliders and flat, and a track's stored EQ reaches them when it loads.
#include <cmath>

#include "FxDeckFixture.h"
#include "foundation/modTrackData.h"

namespace {

constexpr double kCentres[10] = {80, 120, 300, 500, 700, 1500, 3000, 5000, 9000, 16000};

// One quiet tone on every band's centre, so that +15 dB on any band stays clear of clipping.
std::string tenTones(const std::string& name = "ten tones.wav") {
    return writeTrack(name, 4, [](double t) {
        double v = 0;
        for (double hz : kCentres) v += 0.03 * std::sin(2 * M_PI * hz * t);
        return v;
    });
}

double dB(double ratio) {
    return 20 * std::log10(ratio);
}

// Level of every band's tone in what the deck plays.
std::array<double, 10> bandLevels(const std::vector<double>& heard) {
    std::array<double, 10> l{};
    for (int i = 0; i < 10; ++i) l[i] = toneLevel(heard, kCentres[i]);
    return l;
}

// Change in dB of every band's tone against a reference.
std::array<double, 10> change(const std::array<double, 10>& now, const std::array<double, 10>& ref) {
    std::array<double, 10> c{};
    for (int i = 0; i < 10; ++i) c[i] = dB(now[i] / ref[i]);
    return c;
}

TrackData zeroRecord() {
    TrackData r;
    r.fields.fill("0");
    return r;
}

}  // namespace

class EqTest : public FxDeckTest {
  protected:
    std::array<double, 10> levels() { return bandLevels(hear(16384)); }
};

TEST_F(EqTest, EachSliderRaisesAndCutsItsOwnBand) {
    loadAndPlay(tenTones());
    const std::array<double, 10> dry = levels();
    ASSERT_GT(dry[0], 0.005);
    for (int i = 0; i < 10; ++i) {
        // The band farthest away keeps its level.
        const int far = i < 5 ? 9 : 0;
        deck1().ui().sldEQ[i]->setValue(15);
        std::array<double, 10> c = change(levels(), dry);
        EXPECT_GT(c[i], 12) << "band " << i + 1;
        EXPECT_NEAR(c[far], 0, 1) << "band " << i + 1;
        deck1().ui().sldEQ[i]->setValue(-15);
        c = change(levels(), dry);
        EXPECT_LT(c[i], -12) << "band " << i + 1;
        EXPECT_NEAR(c[far], 0, 1) << "band " << i + 1;
        deck1().ui().sldEQ[i]->setValue(0);
    }
    std::array<double, 10> c = change(levels(), dry);
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(c[i], 0, 0.1) << "band " << i + 1;
}

TEST_F(EqTest, ApplyEqOffFlattensAndOnRestoresTheSliders) {
    loadAndPlay(tenTones());
    const std::array<double, 10> dry = levels();
    DeckView d = deck1();
    d.ui().sldEQ6.setValue(15);
    EXPECT_GT(change(levels(), dry)[5], 12);

    d.ui().chkApplyEQ.setValue(0);
    std::array<double, 10> c = change(levels(), dry);
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(c[i], 0, 0.1) << "band " << i + 1;

    // Unticked, a slider changes nothing audible.
    d.ui().sldEQ3.setValue(15);
    c = change(levels(), dry);
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(c[i], 0, 0.1) << "band " << i + 1;

    d.ui().chkApplyEQ.setValue(1);
    c = change(levels(), dry);
    EXPECT_GT(c[2], 12);
    EXPECT_GT(c[5], 12);
    EXPECT_NEAR(c[9], 0, 1);
}

// The stored record sets the sliders and the box, whose change events reach the bands. The
// 80 Hz tone, at the same level in the file and flat in both records, is the reference.
TEST_F(EqTest, StoredTrackEqReachesTheEffects) {
    const std::string boosted = tenTones("boosted.wav");
    const std::string stored_off = tenTones("stored off.wav");
    TrackData a = zeroRecord();
    a.fields[TrackData::eqGain + 5] = "12";
    a.fields[TrackData::applyEQ] = "1";
    saveTrackData(boosted, a);
    TrackData b = zeroRecord();
    b.fields[TrackData::eqGain + 2] = "12";
    b.fields[TrackData::applyEQ] = "0";
    saveTrackData(stored_off, b);

    auto relative = [](const std::array<double, 10>& l, int band) { return dB(l[band] / l[0]); };

    loadAndPlay(boosted);
    EXPECT_EQ(deck1().ui().sldEQ6.value(), 12);
    std::array<double, 10> l = levels();
    EXPECT_NEAR(relative(l, 5), 12, 2);
    EXPECT_NEAR(relative(l, 2), 0, 1);

    // A record with "Apply EQ" off: the box unticks, and the bands go flat under the new gains.
    loadAndPlay(stored_off);
    EXPECT_EQ(deck1().ui().chkApplyEQ.Value(), 0);
    EXPECT_EQ(deck1().ui().sldEQ3.value(), 12);
    l = levels();
    EXPECT_NEAR(relative(l, 2), 0, 0.5);
    EXPECT_NEAR(relative(l, 5), 0, 0.5);

    // Back to the first track: the box ticks again and its gains apply.
    loadAndPlay(boosted);
    EXPECT_EQ(deck1().ui().chkApplyEQ.Value(), 1);
    l = levels();
    EXPECT_NEAR(relative(l, 5), 12, 2);
    EXPECT_NEAR(relative(l, 2), 0, 1);
}

// Without DirectX 9 the track opens without effects: no slider or box changes the sound.
TEST_F(EqTest, WithoutDirectXNothingChangesTheSound) {
    main->bDXOK = false;
    main->prepareNonDXMode();
    loadAndPlay(tenTones(), false);
    DeckView d = deck1();
    EXPECT_TRUE(d.effectsOn());
    EXPECT_EQ(d.eqHandles(), (std::array<std::int32_t, 10>{}));
    EXPECT_EQ(d.flanger(), 0);
    EXPECT_EQ(d.echo(), 0);
    EXPECT_EQ(d.reverb(), 0);
    EXPECT_FALSE(d.ui().chkApplyEQ.Enabled());
    const std::vector<double> dry = hear(16384);

    d.ui().chkApplyEQ.setValue(1);
    for (vexSlider* s : d.ui().sldEQ) s->setValue(15);
    d.ui().chkApplyFlange.setValue(1);
    d.ui().chkApplyDelay.setValue(1);
    d.ui().chkApplyReverb.setValue(1);
    EXPECT_LT(rmsDiff(hear(16384), dry), 1e-4);
}

// Near a track's end the automation removes the effects and, back before it, makes them again.
TEST_F(EqTest, RemovedEffectsAreSilentAndComeBackWithTheControls) {
    loadAndPlay(tenTones());
    DeckView d = deck1();
    const std::array<double, 10> dry = levels();
    d.ui().sldEQ6.setValue(15);

    d.pauseMusic();
    d.disposeFX();
    d.port().playPause();
    EXPECT_FALSE(d.effectsOn());
    EXPECT_NE(d.eqHandles()[0], 0);
    EXPECT_NEAR(change(levels(), dry)[5], 0, 0.1);
    // Lost while removed, applied when they come back.
    d.ui().sldEQ3.setValue(15);
    EXPECT_NEAR(change(levels(), dry)[2], 0, 0.1);

    d.pauseMusic();
    d.initFX();
    d.port().playPause();
    EXPECT_TRUE(d.effectsOn());
    std::array<double, 10> c = change(levels(), dry);
    EXPECT_GT(c[2], 12);
    EXPECT_GT(c[5], 12);
}
