#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/sound/FxEcho.h"
#include "platform/sound/effects/FxTestSupport.h"

using namespace fxtest;

namespace {

// Frame of a time in milliseconds.
constexpr int ms(int milliseconds) {
    return milliseconds * kRate / 1000;
}

// Renders an impulse of the given height on each side through a freshly set echo.
Stereo impulseThrough(std::initializer_list<float> params, float left, float right, int frames) {
    snd::FxEcho echo;
    echo.prepare(kRate, 1028);
    setParams(echo, params);
    Stereo s = silence(frames);
    s[0] = left;
    s[1] = right;
    render(echo, s);
    return s;
}

// Every sample that is not silent, as (frame, value) of one channel.
std::vector<std::pair<int, float>> nonSilent(const Stereo& s, int channel) {
    std::vector<std::pair<int, float>> out;
    for (int i = 0; i < static_cast<int>(s.size() / 2); ++i)
        if (std::fabs(s[2 * i + channel]) > 1e-6f) out.push_back({i, s[2 * i + channel]});
    return out;
}

}  // namespace

TEST(FxEcho, RepeatsAtTheDelayAndDecaysByTheFeedback) {
    // Half mix: the dry part stays whole and the repeats come at half level, each one half the last.
    const Stereo s = impulseThrough({50, 50, 100, 250}, 1.0f, 1.0f, kRate);
    const auto left = nonSilent(s, 0);
    const auto right = nonSilent(s, 1);
    ASSERT_GE(left.size(), 6u);
    ASSERT_GE(right.size(), 4u);
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(left[k].first, ms(static_cast<int>(k) * 100)) << k;
        EXPECT_FLOAT_EQ(left[k].second, k == 0 ? 1.0f : 0.5f * std::pow(0.5f, float(k - 1))) << k;
    }
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(right[k].first, ms(static_cast<int>(k) * 250)) << k;
        EXPECT_FLOAT_EQ(right[k].second, k == 0 ? 1.0f : 0.5f * std::pow(0.5f, float(k - 1))) << k;
    }
}

TEST(FxEcho, FullMixLeavesOnlyTheRepeats) {
    const Stereo s = impulseThrough({100, 0, 150, 150, 0}, 1.0f, 1.0f, kRate);
    const auto left = nonSilent(s, 0);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].first, ms(150));
    EXPECT_FLOAT_EQ(left[0].second, 1.0f);
}

TEST(FxEcho, PanDelaySendsEachRepeatToTheOtherSide) {
    // A centred sound bounces: first repeat left, then right, then left, each smaller by the feedback.
    const Stereo s = impulseThrough({50, 50, 100, 100, 1}, 1.0f, 1.0f, kRate);
    const auto left = nonSilent(s, 0);
    const auto right = nonSilent(s, 1);
    ASSERT_GE(left.size(), 4u);
    ASSERT_GE(right.size(), 3u);
    EXPECT_EQ(left[1].first, ms(100));
    EXPECT_FLOAT_EQ(left[1].second, 0.5f);
    EXPECT_EQ(right[1].first, ms(200));
    EXPECT_FLOAT_EQ(right[1].second, 0.25f);
    EXPECT_EQ(left[2].first, ms(300));
    EXPECT_FLOAT_EQ(left[2].second, 0.125f);
    EXPECT_EQ(right[2].first, ms(400));
    EXPECT_EQ(left[3].first, ms(500));

    // With different delays the sides take turns at their own lengths.
    const Stereo t = impulseThrough({100, 50, 100, 300, 1}, 1.0f, 1.0f, kRate);
    EXPECT_EQ(nonSilent(t, 0)[0].first, ms(100));
    EXPECT_EQ(nonSilent(t, 1)[0].first, ms(400));
    EXPECT_EQ(nonSilent(t, 0)[1].first, ms(500));
}

TEST(FxEcho, OutOfRangeValuesAreLimited) {
    // A delay of 0 becomes the shortest delay, 1 ms; feedback beyond 99 % is 99 %; 5 s is 2 s.
    const Stereo s = impulseThrough({100, 100, 0, 5000, 0}, 1.0f, 1.0f, 3 * kRate);
    const auto left = nonSilent(s, 0);
    ASSERT_GE(left.size(), 3u);
    EXPECT_EQ(left[0].first, ms(1));
    EXPECT_EQ(left[1].first, ms(2));
    EXPECT_FLOAT_EQ(left[1].second / left[0].second, 0.99f);
    const auto right = nonSilent(s, 1);
    ASSERT_GE(right.size(), 1u);
    EXPECT_EQ(right[0].first, ms(2000));
    // Mix beyond 100 % is all echo, below 0 is dry.
    EXPECT_EQ(nonSilent(impulseThrough({150, 0, 10, 10, 0}, 1.0f, 1.0f, kRate), 0).size(), 1u);
    EXPECT_EQ(nonSilent(impulseThrough({-50, 0, 10, 10, 0}, 1.0f, 1.0f, kRate), 0).size(), 1u);
}

TEST(FxEcho, NeutralSettingIsBitExactAndForgetsTheOldTail) {
    snd::FxEcho echo;
    echo.prepare(kRate, 1028);
    setParams(echo, {0, 0, 0, 0, 0});
    Stereo s = noise(kRate / 2);
    const Stereo dry = s;
    render(echo, s);
    EXPECT_EQ(nullDb(s, dry), -600.0);

    // A loud echo, then off, then on again over silence: nothing of the old tail comes back.
    setParams(echo, {50, 90, 300, 300, 0});
    Stereo loud = noise(kRate / 2);
    render(echo, loud);
    setParams(echo, {0, 0, 0, 0, 0});
    Stereo off = silence(kRate / 4);
    render(echo, off);
    EXPECT_EQ(peak(off, 0, kRate / 20, kRate / 5), 0.0);
    setParams(echo, {50, 90, 300, 300, 0});
    Stereo again = silence(kRate);
    render(echo, again);
    EXPECT_EQ(peak(again, 0, 0, kRate), 0.0);
}

TEST(FxEcho, DelayAndMixChangesWhilePlayingHaveNoClick) {
    snd::FxEcho echo;
    echo.prepare(kRate, 1028);
    Stereo s = sine(440, 4 * kRate);
    // Echo in from neutral, then a tapped delay, then pan delay on, at one-second steps.
    renderWithChanges(echo, s,
                      {{0, {0, 0, 0, 0, 0}},
                       {kRate, {50, 15, 150, 150, 0}},
                       {2 * kRate, {50, 15, 469, 469, 0}},
                       {3 * kRate, {100, 60, 469, 469, 1}}});
    // The echo of a steady tone is that tone, so every step stays within the tone's own.
    for (int c = 0; c < 2; ++c) EXPECT_LT(stepRatio(s, c, 440, kRate / 2, 7 * kRate / 2), 1.05) << c;
}
