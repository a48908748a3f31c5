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

FxFlanger::FxFlanger() noexcept : m_params(kRanges) {}

void FxFlanger::prepare(int sampleRate, int) {
    m_sampleRate = static_cast<float>(sampleRate > 0 ? sampleRate : 44100);
    m_rampFrames = std::max(1, static_cast<int>(m_sampleRate * kFxRampSeconds));
    const int needed = static_cast<int>(kMaxDelayMs * 0.001f * m_sampleRate) + 8;
    m_lineSize = 1;
    while (m_lineSize < needed) m_lineSize *= 2;
    m_lines.assign(2 * static_cast<std::size_t>(m_lineSize), 0.0f);
    m_write = 0;
    m_phase = 0.0f;
    m_stateClear = true;
    m_sounded = false;
}

void FxFlanger::setParams(const float* values, int count) noexcept {
    m_params.store(values, count);
}

void FxFlanger::reset() noexcept {
    clearState();
    m_feed.jump(0.0f);
    m_phase = 0.0f;
    m_sounded = false;
}

void FxFlanger::clearState() noexcept {
    if (!m_lines.empty()) std::memset(m_lines.data(), 0, m_lines.size() * sizeof(float));
    m_stateClear = true;
}

void FxFlanger::takeTargets(bool immediate) noexcept {
    if (!m_params.fetch(m_targets, m_seen) && !immediate) return;
    static constexpr float kOffsets[5] = {-0.5f, -0.25f, 0.0f, 0.25f, 0.5f};
    const int frames = immediate ? 0 : m_rampFrames;
    m_mix.setTarget(m_targets[0] / 100.0f, frames);
    m_depth.setTarget(m_targets[1] / 100.0f, frames);
    m_feedback.setTarget(m_targets[2] / 100.0f, frames);
    m_phaseStep = m_targets[3] / m_sampleRate;
    m_sineShare.setTarget(m_targets[4], frames);
    m_delay.setTarget(m_targets[5] * 0.001f * m_sampleRate, frames);
    m_offset.setTarget(kOffsets[static_cast<int>(m_targets[6])], frames);
}

void FxFlanger::process(float* stereo, int frames) noexcept {
    if (stereo == nullptr || frames <= 0 || m_lines.empty()) return;
    FxDenormalGuard guard;
    const bool first = !m_sounded;
    takeTargets(first);
    m_sounded = true;

    if (!m_mix.ramping() && m_mix.value() == 0.0f) {
        // Fully dry: nothing to add. The lines start from silence when the mix is raised again.
        if (!m_stateClear) clearState();
        m_depth.advance(frames);
        m_feedback.advance(frames);
        m_delay.advance(frames);
        m_sineShare.advance(frames);
        m_offset.advance(frames);
        m_feed.jump(0.0f);
        return;
    }
    m_stateClear = false;
    m_feed.setTarget(1.0f, first && !m_soft ? 0 : m_rampFrames);

    // The loops work on local copies of the lines and the phase, which stay in registers.
    float* const left = m_lines.data();
    float* const right = left + m_lineSize;
    const int mask = m_lineSize - 1;
    int write = m_write;
    float phase = m_phase;
    const float phaseStep = m_phaseStep;
    Settings set;
    float phases[kChunk];
    Tap tapsL, tapsR;
    bool steady = false;  // the arrays hold the settings that stay put
    for (int done = 0; done < frames;) {
        const int n = std::min(kChunk, frames - done);
        if (m_mix.ramping() || m_depth.ramping() || m_feedback.ramping() || m_delay.ramping() ||
            m_sineShare.ramping() || m_offset.ramping() || m_feed.ramping()) {
            for (int k = 0; k < n; ++k) {
                set.mix[k] = m_mix.next();
                set.depth[k] = m_depth.next();
                set.fb[k] = m_feedback.next();
                set.delay[k] = m_delay.next();
                set.share[k] = m_sineShare.next();
                set.offset[k] = m_offset.next();
                set.feed[k] = m_feed.next();
            }
            steady = false;
        } else if (!steady) {
            std::fill_n(set.mix, kChunk, m_mix.value());
            std::fill_n(set.depth, kChunk, m_depth.value());
            std::fill_n(set.fb, kChunk, m_feedback.value());
            std::fill_n(set.delay, kChunk, m_delay.value());
            std::fill_n(set.share, kChunk, m_sineShare.value());
            std::fill_n(set.offset, kChunk, m_offset.value());
            std::fill_n(set.feed, kChunk, m_feed.value());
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
    m_write = write;
    m_phase = phase;
}

}  // namespace snd
