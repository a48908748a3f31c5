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
    u = u >= 1.0f ? u - 1.0f : u;
    return 1.0f - 2.0f * std::fabs(u - 0.5f);
}

// The sine sweep, 0.5 + 0.5 sin(2 pi phase) for a phase in [0, 1). The angle is rounded to a float
// and the sine of that angle to a float, as the sweep always had them; the sine itself is taken in
// doubles, folded into [-pi/2, pi/2] and summed to its 17th power there, within 5e-14, so that it
// rounds to the float nearest the sine. It has no table and no branch: a block's sweep runs in
// vector registers.
inline float sine(float phase) noexcept {
    constexpr double kPi = 3.14159265358979323846, kHalfPi = kPi / 2;
    const auto angle = static_cast<double>(static_cast<float>(kTwoPi) * phase);
    double y = angle - kPi;  // sin(angle) = -sin(y)
    y = y > kHalfPi ? kPi - y : y;
    y = y < -kHalfPi ? -kPi - y : y;
    const double y2 = y * y;
    double p = 1.0 / 355687428096000.0;  // 1 / 17!
    p = p * y2 - 1.0 / 1307674368000.0;
    p = p * y2 + 1.0 / 6227020800.0;
    p = p * y2 - 1.0 / 39916800.0;
    p = p * y2 + 1.0 / 362880.0;
    p = p * y2 - 1.0 / 5040.0;
    p = p * y2 + 1.0 / 120.0;
    p = p * y2 - 1.0 / 6.0;
    const auto s = static_cast<float>(-(y + y * y2 * p));
    return 0.5f + 0.5f * s;
}

// Frames whose sweep is worked out ahead of the comb, in a pass of its own.
constexpr int kChunk = 64;

// Where a side reads its line for a frame: the sample the four-point interpolation starts at, and
// the fraction past it.
struct Tap {
    int at[kChunk];
    float frac[kChunk];
};

// The settings each frame of a chunk is played at.
struct Settings {
    float mix[kChunk], depth[kChunk], fb[kChunk], delay[kChunk], share[kChunk], offset[kChunk], feed[kChunk];
};

// The read for the line `delay` samples behind `write`, rounded down, and the fraction past it.
inline void tapAt(int write, float delay, int* at, float* frac) noexcept {
    const float pos = static_cast<float>(write) - delay;
    int i = static_cast<int>(pos);  // towards zero: one less below it
    i = static_cast<float>(i) > pos ? i - 1 : i;
    *at = i;
    *frac = pos - static_cast<float>(i);
}

// Four-point Hermite interpolation of a line at `i` + `t`: a swept delay stays clean in the highs.
inline float hermite(const float* line, int mask, int i, float t) noexcept {
    const float xm1 = line[(i - 1) & mask];
    const float x0 = line[i & mask];
    const float x1 = line[(i + 1) & mask];
    const float x2 = line[(i + 2) & mask];
    const float c1 = 0.5f * (x1 - xm1);
    const float c2 = xm1 - 2.5f * x0 + 2.0f * x1 - 0.5f * x2;
    const float c3 = 0.5f * (x2 - xm1) + 1.5f * (x0 - x1);
    return ((c3 * t + c2) * t + c1) * t + x0;
}

// The sweep of `n` frames: from each frame's phase and settings, where each side reads its line.
// Nothing here depends on an earlier frame, so the loop runs in vector registers.
void sweep(const float* phases, const Settings& set, int write, int mask, int n, Tap* left,
           Tap* right) noexcept {
    for (int k = 0; k < n; ++k) {
        const float phase = phases[k];
        float phaseR = phase + set.offset[k];  // in [-0.5, 1.5): brought into [0, 1)
        phaseR -= phaseR < 0.0f ? -1.0f : phaseR >= 1.0f ? 1.0f : 0.0f;
        const float share = set.share[k], depth = set.depth[k], delay = set.delay[k];
        const float triL = triangle(phase), triR = triangle(phaseR);
        const float lfoL = triL + share * (sine(phase) - triL);
        const float lfoR = triR + share * (sine(phaseR) - triR);
        const float dL = delay * (1.0f - depth * lfoL);
        const float dR = delay * (1.0f - depth * lfoR);
        const int w = (write + k) & mask;
        tapAt(w, kMinDelay < dL ? dL : kMinDelay, &left->at[k], &left->frac[k]);
        tapAt(w, kMinDelay < dR ? dR : kMinDelay, &right->at[k], &right->frac[k]);
    }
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

    // The loops work on local copies of the lines and the phase, which stay in registers.
    float* const left = lines_.data();
    float* const right = left + lineSize_;
    const int mask = lineSize_ - 1;
    int write = write_;
    float phase = phase_;
    const float phaseStep = phaseStep_;
    Settings set;
    float phases[kChunk];
    Tap tapsL, tapsR;
    bool steady = false;  // the arrays hold the settings that stay put
    for (int done = 0; done < frames;) {
        const int n = std::min(kChunk, frames - done);
        if (mix_.ramping() || depth_.ramping() || feedback_.ramping() || delay_.ramping() ||
            sineShare_.ramping() || offset_.ramping() || feed_.ramping()) {
            for (int k = 0; k < n; ++k) {
                set.mix[k] = mix_.next();
                set.depth[k] = depth_.next();
                set.fb[k] = feedback_.next();
                set.delay[k] = delay_.next();
                set.share[k] = sineShare_.next();
                set.offset[k] = offset_.next();
                set.feed[k] = feed_.next();
            }
            steady = false;
        } else if (!steady) {
            std::fill_n(set.mix, kChunk, mix_.value());
            std::fill_n(set.depth, kChunk, depth_.value());
            std::fill_n(set.fb, kChunk, feedback_.value());
            std::fill_n(set.delay, kChunk, delay_.value());
            std::fill_n(set.share, kChunk, sineShare_.value());
            std::fill_n(set.offset, kChunk, offset_.value());
            std::fill_n(set.feed, kChunk, feed_.value());
            steady = true;
        }
        for (int k = 0; k < n; ++k) {
            phases[k] = phase;
            phase += phaseStep;
            if (phase >= 1.0f) phase -= 1.0f;
        }
        sweep(phases, set, write, mask, n, &tapsL, &tapsR);
        float* const io = stereo + 2 * done;
        for (int k = 0; k < n; ++k) {
            // The delayed part is scaled so the comb's peaks stay at unity whatever the feedback:
            // feedback sharpens the sweep without making the deck louder.
            const float fb = set.fb[k], mix = set.mix[k], feed = set.feed[k];
            const float tapGain = 1.0f - std::fabs(fb);
            const float xL = io[2 * k];
            const float xR = io[2 * k + 1];
            const float tapL = hermite(left, mask, tapsL.at[k], tapsL.frac[k]);
            const float tapR = hermite(right, mask, tapsR.at[k], tapsR.frac[k]);
            left[write] = feed * xL + fb * tapL;
            right[write] = feed * xR + fb * tapR;
            const float wetL = 0.5f * (xL + tapGain * tapL);
            const float wetR = 0.5f * (xR + tapGain * tapR);
            io[2 * k] = xL + mix * (wetL - xL);
            io[2 * k + 1] = xR + mix * (wetR - xR);
            write = (write + 1) & mask;
        }
        done += n;
    }
    write_ = write;
    phase_ = phase;
}

}  // namespace snd
