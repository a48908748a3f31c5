#include "platform/sound/FxReverb.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sound/FxDenormalGuard.h"

namespace snd {

namespace {

constexpr std::array<FxParamRange, 4> kRanges{{
    {-96.0f, 0.0f, 0.0f, false},        // input gain dB
    {-96.0f, 0.0f, 0.0f, false},        // reverb mix dB
    {0.001f, 3000.0f, 1000.0f, false},  // reverb time ms
    {0.001f, 0.999f, 0.001f, false},    // high-frequency time ratio
}};

// Lengths at 44.1 kHz, scaled to the mix rate: spread so that no two share a common echo.
constexpr int kLineLengths[FxReverb::kLines] = {1283, 1429, 1601, 1789, 1949, 2111, 2269, 2423};
constexpr int kDiffuseLengthsL[FxReverb::kDiffusers] = {142, 107, 379, 277};
constexpr int kDiffuseLengthsR[FxReverb::kDiffusers] = {151, 113, 397, 263};
constexpr float kDiffuseGain = 0.6f;
// Both sides feed every line and read every line, with different signs, so the tail is wide.
constexpr float kFeedL[FxReverb::kLines] = {1, 1, 1, 1, -1, -1, -1, -1};
constexpr float kFeedR[FxReverb::kLines] = {1, -1, -1, 1, 1, -1, -1, 1};
constexpr float kOutL[FxReverb::kLines] = {1, -1, 1, -1, 1, -1, 1, -1};
constexpr float kOutR[FxReverb::kLines] = {1, 1, -1, -1, 1, 1, -1, -1};
constexpr int kSubBlock = 32;
constexpr double kWetLevel = 0.25;
// The tail's level at its loudest frequency, the lowest, at most about what the usual settings give
// there. A small high-frequency ratio leaves only the lows ringing: made as loud as an even tail
// over the whole band, they would come out up to 20 dB too loud and clip the output.
constexpr double kLoudestLevel = 0.5;

// Cosines of frequencies evenly spread over the band, for the tail's energy.
constexpr int kEnergyPoints = 16;
const std::array<double, kEnergyPoints> kEnergyCos = [] {
    std::array<double, kEnergyPoints> c{};
    for (int f = 0; f < kEnergyPoints; ++f)
        c[f] = std::cos(3.14159265358979323846 * (f + 0.5) / kEnergyPoints);
    return c;
}();

float gainOf(float db) noexcept {
    return db <= -96.0f ? 0.0f : std::pow(10.0f, db / 20.0f);
}

}  // namespace

FxReverb::FxReverb() noexcept : m_params(kRanges) {}

void FxReverb::prepare(int sampleRate, int) {
    m_sampleRate = static_cast<float>(sampleRate > 0 ? sampleRate : 44100);
    m_rampFrames = std::max(1, static_cast<int>(m_sampleRate * kFxRampSeconds));
    const double scale = m_sampleRate / 44100.0;
    int total = 0;
    auto place = [&](Line& line, int base) {
        line.start = total;
        line.length = std::max(1, static_cast<int>(std::lround(base * scale)));
        line.pos = 0;
        total += line.length;
    };
    for (int i = 0; i < kLines; ++i) place(m_lines[i], kLineLengths[i]);
    for (int i = 0; i < kDiffusers; ++i) {
        place(m_diffuseL[i], kDiffuseLengthsL[i]);
        place(m_diffuseR[i], kDiffuseLengthsR[i]);
    }
    m_memory.assign(static_cast<std::size_t>(total), 0.0f);
    m_damp.fill(0.0f);
    m_stateClear = true;
    m_sounded = false;
    updateDecay();
}

void FxReverb::setParams(const float* values, int count) noexcept {
    m_params.store(values, count);
}

void FxReverb::reset() noexcept {
    clearState();
    m_feed.jump(0.0f);
    m_sounded = false;
}

void FxReverb::clearState() noexcept {
    if (!m_memory.empty()) std::memset(m_memory.data(), 0, m_memory.size() * sizeof(float));
    m_damp.fill(0.0f);
    m_stateClear = true;
}

void FxReverb::takeTargets(bool immediate) noexcept {
    if (!m_params.fetch(m_targets, m_seen) && !immediate) return;
    const int frames = immediate ? 0 : m_rampFrames;
    m_inGain.setTarget(gainOf(m_targets[0]), frames);
    m_mixGain.setTarget(gainOf(m_targets[1]), frames);
    // Turned off, the tail dies away as it is while the mix fades; turned on from silence, the
    // network starts at its new time at once. Only a change while it sounds glides.
    if (gainOf(m_targets[1]) == 0.0f && !immediate) return;
    const int decayFrames = m_stateClear ? 0 : frames;
    m_logTime.setTarget(std::log(m_targets[2] * 0.001f), decayFrames);
    m_hfRatio.setTarget(m_targets[3], decayFrames);
    if (immediate || decayFrames == 0) updateDecay();
}

void FxReverb::updateDecay() noexcept {
    // Each trip round a line loses its share of 60 dB per reverb time; a one-pole filter in the
    // loop loses more at the top, where the time is shorter by the ratio.
    const double seconds = std::exp(static_cast<double>(m_logTime.value()));
    const double ratio = m_hfRatio.value();
    double energy = 0.0;
    double lowEnergy = 0.0;
    for (int i = 0; i < kLines; ++i) {
        const double trip = m_lines[i].length / static_cast<double>(m_sampleRate);
        const double low = std::pow(10.0, -3.0 * trip / seconds);
        const double high = std::pow(10.0, -3.0 * trip / (seconds * ratio));
        const double pole = low > 1e-30 ? (low - high) / (low + high) : 0.0;
        m_lowGain[i] = static_cast<float>(low);
        m_pole[i] = static_cast<float>(pole);
        // At the lowest frequencies a trip keeps low^2, whatever the damping filter.
        lowEnergy += low * low / (1.0 - low * low);
        // Energy of the tail: each trip keeps h^2 of it at every frequency, so the whole tail holds
        // h^2 / (1 - h^2); averaged over the band for a signal with an even spectrum.
        const double num = low * low * (1.0 - pole) * (1.0 - pole);
        for (int f = 0; f < kEnergyPoints; ++f) {
            const double h2 = num / (1.0 - 2.0 * pole * kEnergyCos[f] + pole * pole);
            energy += h2 / (1.0 - h2);
        }
    }
    energy /= kLines * kEnergyPoints;
    lowEnergy /= kLines;
    // The tail is made about as loud at any reverb time and ratio, short of a tail too short to hear,
    // and never louder at the lowest frequencies than kLoudestLevel.
    double level = kWetLevel / std::max(std::sqrt(energy), 0.02);
    if (lowEnergy > 0.0) level = std::min(level, kLoudestLevel / std::sqrt(lowEnergy));
    const float scale = static_cast<float>(level);
    // What is in the network went in at the old level. A longer time needs less: the tail is brought
    // down with it, or a tail let in for a short time would ring on at up to 25 dB too loud. A shorter
    // time leaves it, quieter than the new level, to die away.
    if (scale < m_wetScale && !m_stateClear) {
        const float r = scale / m_wetScale;
        for (float& v : m_memory) v *= r;
        for (float& v : m_damp) v *= r;
    }
    m_wetScale = scale;
}

float FxReverb::diffuse(const Line* chain, float x) noexcept {
    for (int i = 0; i < kDiffusers; ++i) {
        const Line& d = chain[i];
        float& cell = m_memory[static_cast<std::size_t>(d.start + d.pos)];
        const float delayed = cell;
        const float v = x + kDiffuseGain * delayed;
        cell = v;
        x = delayed - kDiffuseGain * v;
    }
    return x;
}

void FxReverb::process(float* stereo, int frames) noexcept {
    if (stereo == nullptr || frames <= 0 || m_memory.empty()) return;
    FxDenormalGuard guard;
    const bool first = !m_sounded;
    takeTargets(first);
    m_sounded = true;

    if (!m_mixGain.ramping() && m_mixGain.value() == 0.0f) {
        // No reverb in the mix: the deck stays dry, and the tail starts afresh when it is turned up.
        if (!m_stateClear) clearState();
        m_inGain.advance(frames);
        if (m_logTime.ramping() || m_hfRatio.ramping()) {
            m_logTime.advance(frames);
            m_hfRatio.advance(frames);
            updateDecay();
        }
        m_feed.jump(0.0f);
        return;
    }
    m_stateClear = false;
    // Cut into the empty network mid-wave, the input would ring out with a click.
    m_feed.setTarget(1.0f, first && !m_soft ? 0 : m_rampFrames);

    float* mem = m_memory.data();
    const float norm = 0.35355339059327373f;  // 1 / sqrt(8): keeps the mixing matrix lossless
    int done = 0;
    while (done < frames) {
        const int n = std::min(kSubBlock, frames - done);
        if (m_logTime.ramping() || m_hfRatio.ramping()) {
            m_logTime.advance(n);
            m_hfRatio.advance(n);
            updateDecay();
        }
        float* p = stereo + 2 * done;
        for (int i = 0; i < n; ++i) {
            // The level is set on what enters the network, never on the tail already in it: a tail
            // built at a long reverb time, rescaled for the short time the neutral setting glides to,
            // would come out many times too loud.
            const float gIn = m_inGain.next() * m_feed.next() * m_wetScale;
            const float gMix = m_mixGain.next();
            const float xL = p[2 * i];
            const float xR = p[2 * i + 1];
            const float inL = diffuse(m_diffuseL.data(), gIn * xL);
            const float inR = diffuse(m_diffuseR.data(), gIn * xR);

            float y[kLines];
            for (int k = 0; k < kLines; ++k) {
                const float out = mem[m_lines[k].start + m_lines[k].pos];
                const float damped = m_lowGain[k] * (1.0f - m_pole[k]) * out + m_pole[k] * m_damp[k];
                m_damp[k] = damped;
                y[k] = damped;
            }
            float outL = 0.0f, outR = 0.0f;
            for (int k = 0; k < kLines; ++k) {
                outL += kOutL[k] * y[k];
                outR += kOutR[k] * y[k];
            }
            // Fast 8-point Hadamard transform.
            for (int h = 1; h < kLines; h *= 2) {
                for (int a = 0; a < kLines; a += 2 * h) {
                    for (int b = a; b < a + h; ++b) {
                        const float u = y[b], v = y[b + h];
                        y[b] = u + v;
                        y[b + h] = u - v;
                    }
                }
            }
            for (int k = 0; k < kLines; ++k) {
                Line& line = m_lines[k];
                mem[line.start + line.pos] = norm * y[k] + kFeedL[k] * inL + kFeedR[k] * inR;
                if (++line.pos == line.length) line.pos = 0;
            }
            for (int d = 0; d < kDiffusers; ++d) {
                if (++m_diffuseL[d].pos == m_diffuseL[d].length) m_diffuseL[d].pos = 0;
                if (++m_diffuseR[d].pos == m_diffuseR[d].length) m_diffuseR[d].pos = 0;
            }
            p[2 * i] = xL + gMix * outL;
            p[2 * i + 1] = xR + gMix * outR;
        }
        done += n;
    }
}

}  // namespace snd
