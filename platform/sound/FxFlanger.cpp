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
constexpr float kTwoPi = 6.28318530717958647692f;

float triangle(float phase) noexcept {
    // Rises with the sine and peaks with it, a quarter cycle in.
    float u = phase + 0.25f;
    u -= std::floor(u);
    return 1.0f - 2.0f * std::fabs(u - 0.5f);
}

float sine(float phase) noexcept {
    return 0.5f + 0.5f * std::sin(kTwoPi * phase);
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

float FxFlanger::readDelayed(const float* line, float delay) const noexcept {
    // Four-point Hermite interpolation: a swept delay stays clean in the highs.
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

        // The delayed part is scaled so the comb's peaks stay at unity whatever the feedback:
        // feedback sharpens the sweep without making the deck louder.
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

}  // namespace snd
