#include <gtest/gtest.h>

#include <cmath>

#include "platform/sound/FxParamEq.h"
#include "platform/sound/effects/FxTestSupport.h"

using namespace fxtest;

namespace {

// Gain in dB that the band gives a steady sine, measured after the filter has settled.
double bandGainDb(float centre, float bandwidth, float gain, double hz) {
    snd::FxParamEq eq;
    eq.prepare(kRate, 1028);
    setParams(eq, {centre, bandwidth, gain});
    Stereo s = sine(hz, kRate);
    render(eq, s);
    return dB(amplitudeAt(s, 0, hz, kRate / 4, kRate / 2) / 0.5);
}

struct EqCase {
    float centre, bandwidth, gain;
};

class EqResponse : public ::testing::TestWithParam<EqCase> {};

}  // namespace

// Frequency between the centre and `away` where the band's gain is half its peak in dB.
double halfGainPoint(const EqCase& c, double away) {
    double lo = std::log2(c.centre), hi = std::log2(away);
    for (int i = 0; i < 14; ++i) {
        const double mid = 0.5 * (lo + hi);
        const bool inside =
            std::fabs(bandGainDb(c.centre, c.bandwidth, c.gain, std::exp2(mid))) > std::fabs(c.gain) / 2;
        (inside ? lo : hi) = mid;
    }
    return std::exp2(0.5 * (lo + hi));
}

TEST_P(EqResponse, FullGainAtTheCentreAndHalfGainPointsTheBandwidthApart) {
    const EqCase c = GetParam();
    EXPECT_NEAR(bandGainDb(c.centre, c.bandwidth, c.gain, c.centre), c.gain, 0.1);
    const double lower = halfGainPoint(c, c.centre / 16);
    const double upper = halfGainPoint(c, std::min(c.centre * 16.0, kRate / 2.0));
    EXPECT_NEAR(12.0 * std::log2(upper / lower), c.bandwidth, 0.1 + 0.01 * c.bandwidth);
    if (c.centre * std::exp2(c.bandwidth / 24.0) < kRate / 8.0) {
        // Low in the range the two points sit evenly around the centre.
        EXPECT_NEAR(12.0 * std::log2(c.centre / lower), c.bandwidth / 2, 0.1 + 0.01 * c.bandwidth);
    }
}

INSTANTIATE_TEST_SUITE_P(Bands, EqResponse,
                         ::testing::Values(EqCase{1000, 18, 12}, EqCase{1000, 12, -12}, EqCase{80, 18, 15},
                                           EqCase{300, 6, -15}, EqCase{3000, 36, 6}, EqCase{5000, 18, 15},
                                           EqCase{500, 1, 9}, EqCase{16000, 18, 15}, EqCase{16000, 18, -15},
                                           EqCase{9000, 36, -9}));

TEST(FxParamEq, LeavesFrequenciesFarFromTheBandAlone) {
    EXPECT_NEAR(bandGainDb(1000, 12, 15, 100), 0.0, 0.5);
    EXPECT_NEAR(bandGainDb(1000, 12, 15, 12000), 0.0, 0.5);
}

TEST(FxParamEq, ValuesOutsideTheRangesAreLimited) {
    EXPECT_NEAR(bandGainDb(1000, 18, 40, 1000), 15.0, 0.1);
    EXPECT_NEAR(bandGainDb(1000, 18, -40, 1000), -15.0, 0.1);
    EXPECT_NEAR(bandGainDb(5, 18, 15, 80), 15.0, 0.1);
    EXPECT_NEAR(bandGainDb(50000, 18, 15, 16000), 15.0, 0.1);
    // A bandwidth of 0 is the narrowest band, 1 semitone: a semitone away it is back near half gain.
    EXPECT_NEAR(bandGainDb(1000, 0, 12, 1000 * std::exp2(1 / 24.0)), 6.0, 0.3);
    EXPECT_NEAR(bandGainDb(1000, 100, 12, 1000 * std::exp2(36 / 24.0)), 6.0, 0.3);
}

TEST(FxParamEq, NotANumberKeepsThePreviousValue) {
    snd::FxParamEq eq;
    eq.prepare(kRate, 1028);
    setParams(eq, {1000, 18, 12});
    setParams(eq, {NAN, NAN, NAN});
    Stereo s = sine(1000, kRate);
    render(eq, s);
    EXPECT_NEAR(dB(amplitudeAt(s, 1, 1000, kRate / 4, kRate / 2) / 0.5), 12.0, 0.1);
}

TEST(FxParamEq, FlatBandIsBitExactAlsoAfterBeingRaised) {
    snd::FxParamEq eq;
    eq.prepare(kRate, 1028);
    for (float centre : {80.0f, 1500.0f, 16000.0f}) {
        setParams(eq, {centre, 18, 0});
        Stereo s = noise(kRate / 2);
        const Stereo dry = s;
        render(eq, s);
        EXPECT_EQ(nullDb(s, dry), -600.0) << centre;
    }
    setParams(eq, {1000, 18, 10});
    Stereo boosted = noise(kRate / 2);
    render(eq, boosted);
    setParams(eq, {1000, 18, 0});
    Stereo s = noise(kRate);
    const Stereo dry = s;
    render(eq, s);
    // After the glide back to 0 dB the band is exactly out of the way.
    const int after = static_cast<int>(kRate * 0.05);
    EXPECT_EQ(nullDb(Stereo(s.begin() + 2 * after, s.end()), Stereo(dry.begin() + 2 * after, dry.end())),
              -600.0);
}

TEST(FxParamEq, GainJumpWhilePlayingGlidesWithoutAClick) {
    snd::FxParamEq eq;
    eq.prepare(kRate, 1028);
    const int half = kRate / 2;
    Stereo s = sine(1000, kRate);
    renderWithChanges(eq, s, {{0, {1000, 18, -15}}, {half, {1000, 18, 15}}});
    EXPECT_LT(stepRatio(s, 0, 1000, half - 2000, 6000), 1.1);
    // The glide is over well within a tenth of a second.
    EXPECT_NEAR(dB(amplitudeAt(s, 0, 1000, half + kRate / 10, kRate / 4) / 0.5), 15.0, 0.1);

    // Without the glide the same jump makes a step many times that of the sine.
    Stereo abrupt = sine(1000, 2000);
    for (int i = 1000; i < 2000; ++i) abrupt[2 * i] *= std::pow(10.0f, 30.0f / 20.0f);
    EXPECT_GT(stepRatio(abrupt, 0, 1000, 0, 2000), 3.0);
}

TEST(FxParamEq, ChangingAllSettingsAtOnceStaysSmooth) {
    snd::FxParamEq eq;
    eq.prepare(kRate, 1028);
    const int half = kRate / 2;
    Stereo s = sine(1000, kRate);
    renderWithChanges(eq, s, {{0, {700, 12, 12}}, {half, {1500, 24, -12}}});
    EXPECT_LT(stepRatio(s, 0, 1000, half - 2000, 6000), 1.1);
}

TEST(FxParamEq, ResetClearsTheFilterMemory) {
    snd::FxParamEq eq;
    eq.prepare(kRate, 1028);
    setParams(eq, {80, 6, 15});
    Stereo loud = sine(80, 4000, 0.9f);
    render(eq, loud);
    eq.reset();
    Stereo quiet = silence(1025);
    render(eq, quiet);
    EXPECT_EQ(peak(quiet, 0, 0, 1025), 0.0);
}
