#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/sound/FxDenormalGuard.h"
#include "platform/sound/FxFlanger.h"
#include "platform/sound/FxParamStore.h"
#include "platform/sound/FxRamp.h"
#include "platform/sound/effects/FxTestSupport.h"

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

namespace {

// The flanger as it was before its loop was made cheaper (a sine call per side and frame, the
// interpolation out of line, the state read through the object): the reference the loop must stay
// within 1e-5 of.
class ReferenceFlanger final : public snd::ChannelEffect {
  public:
    ReferenceFlanger() noexcept : params_(kRanges) {}
    void prepare(int sampleRate, int) override {
        sampleRate_ = static_cast<float>(sampleRate > 0 ? sampleRate : 44100);
        rampFrames_ = std::max(1, static_cast<int>(sampleRate_ * snd::kFxRampSeconds));
        const int needed = static_cast<int>(kMaxDelayMs * 0.001f * sampleRate_) + 8;
        lineSize_ = 1;
        while (lineSize_ < needed) lineSize_ *= 2;
        lines_.assign(2 * static_cast<std::size_t>(lineSize_), 0.0f);
    }
    void setParams(const float* values, int count) noexcept override { params_.store(values, count); }
    void reset() noexcept override {
        clearState();
        feed_.jump(0.0f);
        phase_ = 0.0f;
        sounded_ = false;
    }
    void startSoftly() noexcept override { soft_ = true; }

    void process(float* stereo, int frames) noexcept override {
        if (stereo == nullptr || frames <= 0 || lines_.empty()) return;
        snd::FxDenormalGuard guard;
        const bool first = !sounded_;
        takeTargets(first);
        sounded_ = true;
        if (!mix_.ramping() && mix_.value() == 0.0f) {
            if (!stateClear_) clearState();
            depth_.advance(frames);
            feedback_.advance(frames);
            delay_.advance(frames);
            sineShare_.advance(frames);
            offset_.advance(frames);
            feed_.jump(0.0f);
            return;
        }
        stateClear_ = false;
        feed_.setTarget(1.0f, first && !soft_ ? 0 : rampFrames_);
        float* left = lines_.data();
        float* right = left + lineSize_;
        const int mask = lineSize_ - 1;
        for (int i = 0; i < frames; ++i) {
            const float mix = mix_.next();
            const float depth = depth_.next();
            const float fb = feedback_.next();
            const float delay = delay_.next();
            const float share = sineShare_.next();
            const float offset = offset_.next();
            const float feed = feed_.next();
            float phaseR = phase_ + offset;
            phaseR -= std::floor(phaseR);
            const float lfoL = triangle(phase_) + share * (sine(phase_) - triangle(phase_));
            const float lfoR = triangle(phaseR) + share * (sine(phaseR) - triangle(phaseR));
            const float dL = std::max(kMinDelay, delay * (1.0f - depth * lfoL));
            const float dR = std::max(kMinDelay, delay * (1.0f - depth * lfoR));
            const float tapGain = 1.0f - std::fabs(fb);
            const float xL = stereo[2 * i];
            const float xR = stereo[2 * i + 1];
            const float tapL = readDelayed(left, dL);
            const float tapR = readDelayed(right, dR);
            left[write_] = feed * xL + fb * tapL;
            right[write_] = feed * xR + fb * tapR;
            const float wetL = 0.5f * (xL + tapGain * tapL);
            const float wetR = 0.5f * (xR + tapGain * tapR);
            stereo[2 * i] = xL + mix * (wetL - xL);
            stereo[2 * i + 1] = xR + mix * (wetR - xR);
            write_ = (write_ + 1) & mask;
            phase_ += phaseStep_;
            if (phase_ >= 1.0f) phase_ -= 1.0f;
        }
    }

  private:
    static constexpr std::array<snd::FxParamRange, 7> kRanges{{
        {0.0f, 100.0f, 50.0f, false},
        {0.0f, 100.0f, 100.0f, false},
        {-99.0f, 99.0f, -50.0f, false},
        {0.0f, 10.0f, 0.25f, false},
        {0.0f, 1.0f, 1.0f, true},
        {0.0f, 4.0f, 2.0f, false},
        {0.0f, 4.0f, 2.0f, true},
    }};
    static constexpr float kMaxDelayMs = 4.0f;
    static constexpr float kMinDelay = 3.0f;
    static constexpr float kTwoPi = 6.28318530717958647692f;

    static float triangle(float phase) noexcept {
        float u = phase + 0.25f;
        u -= std::floor(u);
        return 1.0f - 2.0f * std::fabs(u - 0.5f);
    }
    static float sine(float phase) noexcept { return 0.5f + 0.5f * std::sin(kTwoPi * phase); }

    void clearState() noexcept {
        std::fill(lines_.begin(), lines_.end(), 0.0f);
        stateClear_ = true;
    }
    void takeTargets(bool immediate) noexcept {
        if (!params_.fetch(targets_, seen_) && !immediate) return;
        static constexpr float kOffsets[5] = {-0.5f, -0.25f, 0.0f, 0.25f, 0.5f};
        const int frames = immediate ? 0 : rampFrames_;
        mix_.setTarget(targets_[0] / 100.0f, frames);
        depth_.setTarget(targets_[1] / 100.0f, frames);
        feedback_.setTarget(targets_[2] / 100.0f, frames);
        phaseStep_ = targets_[3] / sampleRate_;
        sineShare_.setTarget(targets_[4], frames);
        delay_.setTarget(targets_[5] * 0.001f * sampleRate_, frames);
        offset_.setTarget(kOffsets[static_cast<int>(targets_[6])], frames);
    }
    float readDelayed(const float* line, float delay) const noexcept {
        const float pos = static_cast<float>(write_) - delay;
        const float base = std::floor(pos);
        const float t = pos - base;
        const int mask = lineSize_ - 1;
        const int i = static_cast<int>(base);
        const float xm1 = line[(i - 1) & mask];
        const float x0 = line[i & mask];
        const float x1 = line[(i + 1) & mask];
        const float x2 = line[(i + 2) & mask];
        const float c1 = 0.5f * (x1 - xm1);
        const float c2 = xm1 - 2.5f * x0 + 2.0f * x1 - 0.5f * x2;
        const float c3 = 0.5f * (x2 - xm1) + 1.5f * (x0 - x1);
        return ((c3 * t + c2) * t + c1) * t + x0;
    }

    snd::FxParamStore<7> params_;
    std::uint32_t seen_ = 0;
    std::array<float, 7> targets_{};
    bool sounded_ = false, soft_ = false;
    float sampleRate_ = 44100.0f;
    int rampFrames_ = 1323;
    snd::FxRamp mix_, depth_, feedback_, delay_, sineShare_, offset_, feed_;
    float phaseStep_ = 0.0f, phase_ = 0.0f;
    std::vector<float> lines_;
    int lineSize_ = 0, write_ = 0;
    bool stateClear_ = true;
};

}  // namespace

// The loop made cheaper plays what it played before, within 1e-5, for the rack's settings and for
// sweeps of every waveform, phase and feedback, through knob turns, a soft start and a reset.
TEST(FxFlanger, PlaysWhatTheFormerLoopPlayed) {
    using Settings = std::vector<float>;
    struct Case {
        const char* name;
        Settings start;
        Settings later;  // turned a third of the way in
        bool soft;
    };
    const Case cases[] = {
        {"the rack's", {100, 100, 50, 0.2f, 1, 4, 0}, {100, 100, 50, 0.2f, 1, 4, 0}, false},
        {"fast sine, strong feedback", {70, 80, -90, 9.5f, 1, 3.5f, 3}, {30, 100, 90, 4, 1, 1, 1}, false},
        {"triangle to sine, phase turns", {100, 60, 20, 2, 0, 4, 4}, {100, 60, 20, 2, 1, 4, 0}, true},
        {"short delay at the floor", {50, 100, 0, 0.7f, 1, 0.1f, 2}, {100, 0, -50, 0, 0, 2, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        snd::FxFlanger now;
        ReferenceFlanger before;
        Stereo a = noise(3 * kRate, 0.4f, 7);
        const Stereo tone = sine(440, 3 * kRate, 0.4f);
        for (std::size_t i = 0; i < a.size(); ++i) a[i] += tone[i];
        const Stereo dry = a;
        Stereo b = a;
        double worst = 0;
        for (snd::ChannelEffect* fx :
             {static_cast<snd::ChannelEffect*>(&now), static_cast<snd::ChannelEffect*>(&before)}) {
            Stereo& buf = fx == &now ? a : b;
            fx->prepare(kRate, 1028);
            if (c.soft) fx->startSoftly();
            fx->setParams(c.start.data(), 7);
            const int frames = static_cast<int>(buf.size() / 2);
            // Blocks of uneven lengths, as the mix hands them; a reset two thirds of the way in.
            bool turned = false, wasReset = false;
            for (int at = 0, k = 0; at < frames; ++k) {
                const int n = std::min(frames - at, 97 + (k * 389) % 1000);
                if (!turned && at >= frames / 3) fx->setParams(c.later.data(), 7), turned = true;
                if (!wasReset && at >= 2 * frames / 3) fx->reset(), wasReset = true;
                fx->process(buf.data() + 2 * static_cast<std::size_t>(at), n);
                at += n;
            }
        }
        for (std::size_t i = 0; i < a.size(); ++i)
            worst = std::max(worst, static_cast<double>(std::fabs(a[i] - b[i])));
        EXPECT_LT(worst, 1e-5);
        EXPECT_GT(nullDb(a, dry), -20.0);  // the flanger did change the sound
    }
}
