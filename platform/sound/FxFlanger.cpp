#include "platform/sound/FxFlanger.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sound/FxDenormalGuard.h"

namespace snd {

namespace {

constexpr std::array<FxParamRange, 7> kRanges{{
    {0.0f, 100.0f, 50.0f, false},    // wet/dry mix %
    {0.0f, 100.0f, 100.0f, false},   // depth %
    {-99.0f, 99.0f, -50.0f, false},  // feedback %
    {0.0f, 10.0f, 0.25f, false},     // frequency Hz
    {0.0f, 1.0f, 1.0f, true},        // waveform
    {0.0f, 4.0f, 2.0f, false},       // delay ms
    {0.0f, 4.0f, 2.0f, true},        // phase
}};

constexpr float kMaxDelayMs = 4.0f;
// The interpolating read needs two written samples past the read position.
constexpr float kMinDelay = 3.0f;
constexpr double kTwoPi = 6.28318530717958647692;

inline float triangle(float phase) noexcept {
    // Rises with the sine and peaks with it, a quarter cycle in.
    float u = phase + 0.25f;  // in [0.25, 1.25): brought into [0, 1)
    if (u >= 1.0f) u -= 1.0f;
    return 1.0f - 2.0f * std::fabs(u - 0.5f);
}

// The sine sweep, 0.5 + 0.5 sin(2 pi phase) for a phase in [0, 1), from a table of the sine and its
// slope: a cubic between two entries is within 1e-12 of the sine. The angle and the sine are
// rounded to floats as the sweep always had them, so that it sweeps as before to the last bit but
// for a rare rounding the other way.
constexpr int kSineSteps = 2048;
struct SineTable {
    double value[kSineSteps + 2];
    double slope[kSineSteps + 2];  // per step of the table
    SineTable() noexcept {
        for (int i = 0; i <= kSineSteps + 1; ++i) {
            const double a = kTwoPi * i / kSineSteps;
            value[i] = std::sin(a);
            slope[i] = std::cos(a) * kTwoPi / kSineSteps;
        }
    }
};
const SineTable kSine;

inline float sine(float phase) noexcept {
    const float angle = static_cast<float>(kTwoPi) * phase;
    const double x = static_cast<double>(angle) * (kSineSteps / kTwoPi);
    const int i = std::clamp(static_cast<int>(x), 0, kSineSteps);
    const double t = x - i;
    const double y0 = kSine.value[i], y1 = kSine.value[i + 1];
    const double m0 = kSine.slope[i], m1 = kSine.slope[i + 1];
    // Cubic Hermite through both ends with their slopes.
    const double d = y1 - y0;
    const double c2 = 3.0 * d - 2.0 * m0 - m1;
    const double c3 = m0 + m1 - 2.0 * d;
    const auto s = static_cast<float>(y0 + t * (m0 + t * (c2 + t * c3)));
    return 0.5f + 0.5f * s;
}

// Four-point Hermite interpolation of the line `delay` samples behind `write`: a swept delay stays
// clean in the highs.
inline float readDelayed(const float* line, int mask, int write, float delay) noexcept {
    const float pos = static_cast<float>(write) - delay;
    int i = static_cast<int>(pos);  // rounded down
    if (static_cast<float>(i) > pos) --i;
    const float t = pos - static_cast<float>(i);
    const float xm1 = line[(i - 1) & mask];
    const float x0 = line[i & mask];
    const float x1 = line[(i + 1) & mask];
    const float x2 = line[(i + 2) & mask];
    const float c1 = 0.5f * (x1 - xm1);
    const float c2 = xm1 - 2.5f * x0 + 2.0f * x1 - 0.5f * x2;
    const float c3 = 0.5f * (x2 - xm1) + 1.5f * (x0 - x1);
    return ((c3 * t + c2) * t + c1) * t + x0;
}

}  // namespace

FxFlanger::FxFlanger() noexcept : params_(kRanges) {}

void FxFlanger::prepare(int sampleRate, int) {
    sampleRate_ = static_cast<float>(sampleRate > 0 ? sampleRate : 44100);
    rampFrames_ = std::max(1, static_cast<int>(sampleRate_ * kFxRampSeconds));
    const int needed = static_cast<int>(kMaxDelayMs * 0.001f * sampleRate_) + 8;
    lineSize_ = 1;
    while (lineSize_ < needed) lineSize_ *= 2;
    lines_.assign(2 * static_cast<std::size_t>(lineSize_), 0.0f);
    write_ = 0;
    phase_ = 0.0f;
    stateClear_ = true;
    sounded_ = false;
}

void FxFlanger::setParams(const float* values, int count) noexcept {
    params_.store(values, count);
}

void FxFlanger::reset() noexcept {
    clearState();
    feed_.jump(0.0f);
    phase_ = 0.0f;
    sounded_ = false;
}

void FxFlanger::clearState() noexcept {
    if (!lines_.empty()) std::memset(lines_.data(), 0, lines_.size() * sizeof(float));
    stateClear_ = true;
}

void FxFlanger::takeTargets(bool immediate) noexcept {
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

void FxFlanger::process(float* stereo, int frames) noexcept {
    if (stereo == nullptr || frames <= 0 || lines_.empty()) return;
    FxDenormalGuard guard;
    const bool first = !sounded_;
    takeTargets(first);
    sounded_ = true;

    if (!mix_.ramping() && mix_.value() == 0.0f) {
        // Fully dry: nothing to add. The lines start from silence when the mix is raised again.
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

    // The loop works on local copies, which stay in registers: nothing it writes can change them.
    float* const left = lines_.data();
    float* const right = left + lineSize_;
    const int mask = lineSize_ - 1;
    int write = write_;
    float phase = phase_;
    const float phaseStep = phaseStep_;
    FxRamp mixR = mix_, depthR = depth_, feedbackR = feedback_, delayR = delay_, shareR = sineShare_,
           offsetR = offset_, feedR = feed_;
    // One frame, with the settings it is played at.
    auto frame = [&](int i, float mix, float depth, float fb, float delay, float share, float offset,
                     float feed) {
        float phaseR = phase + offset;  // in [-0.5, 1.5): brought into [0, 1)
        phaseR -= phaseR < 0.0f ? -1.0f : phaseR >= 1.0f ? 1.0f : 0.0f;
        const float triL = triangle(phase), triR = triangle(phaseR);
        const float lfoL = triL + share * (sine(phase) - triL);
        const float lfoR = triR + share * (sine(phaseR) - triR);
        const float dL = std::max(kMinDelay, delay * (1.0f - depth * lfoL));
        const float dR = std::max(kMinDelay, delay * (1.0f - depth * lfoR));

        // The delayed part is scaled so the comb's peaks stay at unity whatever the feedback:
        // feedback sharpens the sweep without making the deck louder.
        const float tapGain = 1.0f - std::fabs(fb);
        const float xL = stereo[2 * i];
        const float xR = stereo[2 * i + 1];
        const float tapL = readDelayed(left, mask, write, dL);
        const float tapR = readDelayed(right, mask, write, dR);
        left[write] = feed * xL + fb * tapL;
        right[write] = feed * xR + fb * tapR;
        const float wetL = 0.5f * (xL + tapGain * tapL);
        const float wetR = 0.5f * (xR + tapGain * tapR);
        stereo[2 * i] = xL + mix * (wetL - xL);
        stereo[2 * i + 1] = xR + mix * (wetR - xR);

        write = (write + 1) & mask;
        phase += phaseStep;
        if (phase >= 1.0f) phase -= 1.0f;
    };
    const bool gliding = mixR.ramping() || depthR.ramping() || feedbackR.ramping() || delayR.ramping() ||
                         shareR.ramping() || offsetR.ramping() || feedR.ramping();
    if (gliding) {
        for (int i = 0; i < frames; ++i) {
            const float mix = mixR.next(), depth = depthR.next(), fb = feedbackR.next(),
                        delay = delayR.next();
            const float share = shareR.next(), offset = offsetR.next(), feed = feedR.next();
            frame(i, mix, depth, fb, delay, share, offset, feed);
        }
    } else {
        // Settings that stay put: read once.
        const float mix = mixR.value(), depth = depthR.value(), fb = feedbackR.value(),
                    delay = delayR.value();
        const float share = shareR.value(), offset = offsetR.value(), feed = feedR.value();
        for (int i = 0; i < frames; ++i) frame(i, mix, depth, fb, delay, share, offset, feed);
    }
    write_ = write;
    phase_ = phase;
    mix_ = mixR;
    depth_ = depthR;
    feedback_ = feedbackR;
    delay_ = delayR;
    sineShare_ = shareR;
    offset_ = offsetR;
    feed_ = feedR;
}

}  // namespace snd
