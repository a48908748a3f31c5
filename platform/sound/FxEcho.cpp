#include "platform/sound/FxEcho.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sound/FxDenormalGuard.h"

namespace snd {

namespace {

// A feedback of 100 % would build up without end on a held note; 99 % rings on for minutes.
constexpr std::array<FxParamRange, 5> kRanges{{
    {0.0f, 100.0f, 50.0f, false},    // wet/dry mix %
    {0.0f, 99.0f, 50.0f, false},     // feedback %
    {1.0f, 2000.0f, 500.0f, false},  // left delay ms
    {1.0f, 2000.0f, 500.0f, false},  // right delay ms
    {0.0f, 1.0f, 0.0f, true},        // pan delay
}};

constexpr float kMaxDelayMs = 2000.0f;

}  // namespace

FxEcho::FxEcho() noexcept : m_params(kRanges) {}

void FxEcho::prepare(int sampleRate, int) {
    m_sampleRate = static_cast<float>(sampleRate > 0 ? sampleRate : 44100);
    m_rampFrames = std::max(1, static_cast<int>(m_sampleRate * kFxRampSeconds));
    m_fadeFrames = m_rampFrames;
    const int needed = static_cast<int>(kMaxDelayMs * 0.001f * m_sampleRate) + 2;
    m_lineSize = 1;
    while (m_lineSize < needed) m_lineSize *= 2;
    m_lines.assign(2 * static_cast<std::size_t>(m_lineSize), 0.0f);
    m_write = 0;
    m_stateClear = true;
    m_sounded = false;
}

void FxEcho::setParams(const float* values, int count) noexcept {
    m_params.store(values, count);
}

void FxEcho::reset() noexcept {
    clearState();
    m_feed.jump(0.0f);
    m_sounded = false;
}

void FxEcho::clearState() noexcept {
    if (!m_lines.empty()) std::memset(m_lines.data(), 0, m_lines.size() * sizeof(float));
    m_stateClear = true;
}

int FxEcho::delayFrames(float ms) const noexcept {
    const int d = static_cast<int>(std::lround(ms * 0.001f * m_sampleRate));
    return std::clamp(d, 1, m_lineSize - 1);
}

void FxEcho::takeTargets(bool immediate) noexcept {
    if (!m_params.fetch(m_targets, m_seen) && !immediate) return;
    const int frames = immediate ? 0 : m_rampFrames;
    m_mix.setTarget(m_targets[0] / 100.0f, frames);
    m_feedback.setTarget(m_targets[1] / 100.0f, frames);
    m_pan.setTarget(m_targets[4], frames);
    m_wantedL = delayFrames(m_targets[2]);
    m_wantedR = delayFrames(m_targets[3]);
    if (immediate) {
        m_tapL = Tap{m_wantedL, m_wantedL, 0};
        m_tapR = Tap{m_wantedR, m_wantedR, 0};
    }
}

float FxEcho::read(const float* line, Tap& tap, int wanted) noexcept {
    const int mask = m_lineSize - 1;
    if (tap.fadeLeft == 0 && wanted != tap.delay) {
        // A change during a fade waits for it to end and then fades from where it arrived.
        tap.previous = tap.delay;
        tap.delay = wanted;
        tap.fadeLeft = m_fadeFrames;
    }
    const float now = line[(m_write - tap.delay) & mask];
    if (tap.fadeLeft == 0) return now;
    const float before = line[(m_write - tap.previous) & mask];
    const float share = static_cast<float>(tap.fadeLeft) / static_cast<float>(m_fadeFrames);
    --tap.fadeLeft;
    return now + share * (before - now);
}

void FxEcho::process(float* stereo, int frames) noexcept {
    if (stereo == nullptr || frames <= 0 || m_lines.empty()) return;
    FxDenormalGuard guard;
    const bool first = !m_sounded;
    takeTargets(first);
    m_sounded = true;

    if (!m_mix.ramping() && m_mix.value() == 0.0f) {
        // Fully dry: the echo is off. Its lines start from silence when it is turned up again, so an
        // old tail never comes back.
        if (!m_stateClear) clearState();
        m_feedback.advance(frames);
        m_pan.advance(frames);
        m_tapL = Tap{m_wantedL, m_wantedL, 0};
        m_tapR = Tap{m_wantedR, m_wantedR, 0};
        m_feed.jump(0.0f);
        return;
    }
    m_stateClear = false;
    // Cut into the empty lines mid-wave, the input would repeat with a click.
    m_feed.setTarget(1.0f, first && !m_soft ? 0 : m_rampFrames);

    float* left = m_lines.data();
    float* right = left + m_lineSize;
    const int mask = m_lineSize - 1;
    for (int i = 0; i < frames; ++i) {
        const float mix = m_mix.next();
        const float fb = m_feedback.next();
        const float pan = m_pan.next();
        const float feed = m_feed.next();
        const float xL = stereo[2 * i];
        const float xR = stereo[2 * i + 1];
        const float inL = feed * xL;
        const float inR = feed * xR;
        const float echoL = read(left, m_tapL, m_wantedL);
        const float echoR = read(right, m_tapR, m_wantedR);

        // Each side echoes itself; with pan delay both sides enter the left line together and every
        // repeat crosses over, so even a centred (mono) sound bounces from side to side.
        const float ownL = inL + fb * echoL;
        const float ownR = inR + fb * echoR;
        const float panL = 0.5f * (inL + inR) + fb * echoR;
        const float panR = fb * echoL;
        left[m_write] = ownL + pan * (panL - ownL);
        right[m_write] = ownR + pan * (panR - ownR);

        // The dry part stays at full level up to half mix, so turning the echo in does not dip the
        // deck; past half the dry part gives way until only the echo is left.
        const float dry = std::min(1.0f, 2.0f - 2.0f * mix);
        stereo[2 * i] = dry * xL + mix * echoL;
        stereo[2 * i + 1] = dry * xR + mix * echoR;
        m_write = (m_write + 1) & mask;
    }
}

}  // namespace snd
