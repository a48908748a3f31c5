#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/sound/effects/FxTestSupport.h"
#include "platform/sound/FxFlanger.h"

using namespace fxtest;

namespace {

// Gain in dB of a steady sine through a flanger whose oscillator stands still.
double staticGainDb(std::initializer_list<float> params, double hz) {
    snd::FxFlanger fl;
    fl.prepare(kRate, 1028);
    setParams(fl, params);
    Stereo s = sine(hz, kRate / 2);
    render(fl, s);
    return dB(amplitudeAt(s, 0, hz, kRate / 10, kRate / 3) / 0.5);
}

// Level of one channel in 5 ms windows, in dB against the input sine's.
std::vector<double> envelopeDb(const Stereo& s, int channel, int window) {
    std::vector<double> env;
    for (int start = 0; start + window <= static_cast<int>(s.size() / 2); start += window)
        env.push_back(dB(rms(s, channel, start, window) / (0.5 / std::sqrt(2.0))));
    return env;
}

// Times in seconds of the envelope's dips below the threshold (the deepest window of each dip).
std::vector<double> dipTimes(const std::vector<double>& env, double threshold, int window) {
    std::vector<double> times;
    for (std::size_t i = 0; i < env.size();) {
        if (env[i] >= threshold) {
            ++i;
            continue;
        }
        std::size_t deepest = i;
        for (; i < env.size() && env[i] < threshold; ++i)
            if (env[i] < env[deepest]) deepest = i;
        times.push_back((deepest + 0.5) * window / double(kRate));
    }
    return times;
}

struct CombCase {
    float mix, feedback;
    double hz, expectDb, tolerance;
    bool atMost = false;  // only "no louder than expectDb"
};

class FlangerComb : public ::testing::TestWithParam<CombCase> {};

}  // namespace

// A still 2 ms delay notches 250 Hz and its odd multiples and leaves the even ones whole.
TEST_P(FlangerComb, NotchesAndPeaksOfAStillDelay) {
    const CombCase c = GetParam();
    const double got = staticGainDb({c.mix, 0, c.feedback, 0, 1, 2, 2}, c.hz);
    if (c.expectDb < -60)
        EXPECT_LT(got, -35.0) << c.hz;
    else if (c.atMost)
        EXPECT_LT(got, c.expectDb + c.tolerance) << c.hz;
    else
        EXPECT_NEAR(got, c.expectDb, c.tolerance) << c.hz;
}

INSTANTIATE_TEST_SUITE_P(
    Flanger, FlangerComb,
    ::testing::Values(CombCase{100, 0, 250, -100, 0}, CombCase{100, 0, 750, -100, 0},
                      CombCase{100, 0, 1250, -100, 0}, CombCase{100, 0, 500, 0, 0.2},
                      CombCase{100, 0, 1000, 0, 0.2},
                      // Half wet fills the notch halfway.
                      CombCase{50, 0, 250, -6.02, 0.2}, CombCase{50, 0, 500, 0, 0.2},
                      // Feedback narrows the peaks and leaves a shallower notch, never louder.
                      CombCase{100, 50, 250, -9.54, 0.3}, CombCase{100, 50, 500, 0, 0.2},
                      CombCase{100, 99, 500, 0, 0.1, true}, CombCase{100, 150, 500, 0, 0.1, true}));

TEST(FxFlanger, NotchSweepsAtTheOscillatorRate) {
    // With the delay swept from 4 ms down to nothing and back, the 250 Hz notch (2 ms) passes a
    // 250 Hz tone twice per cycle: at 1 Hz every half second, at 2 Hz every quarter.
    const int window = kRate / 200;
    for (float hz : {1.0f, 2.0f}) {
        snd::FxFlanger fl;
        fl.prepare(kRate, 1028);
        setParams(fl, {100, 100, 0, hz, 1, 4, 2});
        Stereo s = sine(250, 3 * kRate);
        render(fl, s);
        const std::vector<double> dips = dipTimes(envelopeDb(s, 0, window), -20, window);
        ASSERT_GE(dips.size(), 5u) << hz;
        for (std::size_t i = 1; i < dips.size(); ++i)
            EXPECT_NEAR(dips[i] - dips[i - 1], 0.5 / hz, 0.012) << hz;
        EXPECT_NEAR(std::fmod(dips[1], 0.5 / hz), 0.0, 0.012) << hz;
    }
}

TEST(FxFlanger, PhaseSetsTheRightSidesSweepAgainstTheLeft) {
    const int window = kRate / 200;
    struct PhaseCase {
        float phase;
        double shift;  // right side's dips later than the left's, in seconds, at 1 Hz
    };
    for (PhaseCase c : {PhaseCase{2, 0.0}, PhaseCase{3, 0.25}, PhaseCase{1, 0.25}}) {
        snd::FxFlanger fl;
        fl.prepare(kRate, 1028);
        setParams(fl, {100, 100, 0, 1, 1, 4, c.phase});
        Stereo s = sine(250, 3 * kRate);
        render(fl, s);
        const auto left = dipTimes(envelopeDb(s, 0, window), -20, window);
        const auto right = dipTimes(envelopeDb(s, 1, window), -20, window);
        ASSERT_GE(left.size(), 4u);
        ASSERT_GE(right.size(), 4u);
        // Dips come every half second, so a shift is only known modulo half a second.
        const double shift = std::fmod(right[2] - left[2] + 1.0, 0.5);
        EXPECT_NEAR(std::min(std::fabs(shift - c.shift), std::fabs(shift - c.shift - 0.5)), 0.0, 0.012)
            << c.phase;
    }
}

TEST(FxFlanger, TriangleSweepsTheNotchAtAnEvenPace) {
    // A triangle moves the delay at a constant rate, so the notch passes a tone for the same short
    // time at each crossing; checked through the spacing of the dips, as for the sine.
    const int window = kRate / 200;
    snd::FxFlanger fl;
    fl.prepare(kRate, 1028);
    setParams(fl, {100, 100, 0, 1, 0, 4, 2});
    Stereo s = sine(250, 3 * kRate);
    render(fl, s);
    const auto dips = dipTimes(envelopeDb(s, 0, window), -20, window);
    ASSERT_GE(dips.size(), 5u);
    for (std::size_t i = 1; i < dips.size(); ++i) EXPECT_NEAR(dips[i] - dips[i - 1], 0.5, 0.012);
}

TEST(FxFlanger, NeutralSettingIsBitExactAlsoAfterPlaying) {
    snd::FxFlanger fl;
    fl.prepare(kRate, 1028);
    setParams(fl, {0, 0, 0, 0, 0, 0, 2});
    Stereo s = noise(kRate / 2);
    const Stereo dry = s;
    render(fl, s);
    EXPECT_EQ(nullDb(s, dry), -600.0);

    setParams(fl, {100, 100, 50, 2, 1, 4, 0});
    Stereo busy = noise(kRate / 2);
    render(fl, busy);
    setParams(fl, {0, 0, 0, 0, 0, 0, 2});
    Stereo after = noise(kRate, 0.5f, 99);
    const Stereo afterDry = after;
    render(fl, after);
    const int settled = kRate / 20;
    EXPECT_EQ(nullDb(Stereo(after.begin() + 2 * settled, after.end()),
                     Stereo(afterDry.begin() + 2 * settled, afterDry.end())),
              -600.0);
}

TEST(FxFlanger, TurningItOnAndChangingItWhilePlayingHasNoClick) {
    // From neutral to the rack's settings, then a waveform and phase change mid-sweep.
    snd::FxFlanger fl;
    fl.prepare(kRate, 1028);
    Stereo s = sine(300, 3 * kRate);
    const int part = kRate;
    renderWithChanges(fl, s,
                      {{0, {0, 0, 0, 0, 0, 0, 2}},
                       {part, {100, 100, 50, 2, 1, 4, 0}},
                       {2 * part, {100, 100, 50, 2, 0, 2, 4}}});
    for (int k = 1; k < 3; ++k)
        for (int c = 0; c < 2; ++c) EXPECT_LT(stepRatio(s, c, 300, k * part - 1000, 4000), 1.3) << k << c;
}
