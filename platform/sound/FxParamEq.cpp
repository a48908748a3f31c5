#include "platform/sound/FxParamEq.h"

#include <algorithm>
#include <cmath>

#include "platform/sound/FxDenormalGuard.h"

namespace snd {

namespace {

constexpr std::array<FxParamRange, 3> kRanges{{
    {80.0f, 16000.0f, 8000.0f, false},  // centre Hz
    {1.0f, 36.0f, 12.0f, false},        // bandwidth in semitones
    {-15.0f, 15.0f, 0.0f, false},       // gain dB
}};

// Coefficients are worked out again this often while a setting glides.
constexpr int kSubBlock = 16;

constexpr double kPi = 3.14159265358979323846;

}  // namespace

FxParamEq::FxParamEq() noexcept : m_params(kRanges) {
    std::array<float, 3> v;
    m_params.current(v);
    m_centreOctaves.jump(std::log2(v[0]));
    m_bandwidth.jump(v[1]);
    m_gainDb.jump(v[2]);
    updateCoefficients();
}

void FxParamEq::prepare(int sampleRate, int) {
    m_sampleRate = static_cast<float>(sampleRate > 0 ? sampleRate : 44100);
    m_rampFrames = std::max(1, static_cast<int>(m_sampleRate * kFxRampSeconds));
    m_sounded = false;
    m_widthCentre = -1.0f;  // the width depends on the rate too
    clearState();
    updateCoefficients();
}

void FxParamEq::setParams(const float* values, int count) noexcept {
    m_params.store(values, count);
}

void FxParamEq::reset() noexcept {
    clearState();
    m_sounded = false;
}

void FxParamEq::clearState() noexcept {
    m_ic1[0] = m_ic1[1] = m_ic2[0] = m_ic2[1] = 0.0f;
    m_stateClear = true;
}

void FxParamEq::takeTargets(bool immediate) noexcept {
    if (m_params.fetch(m_targets, m_seen) || immediate) {
        // Near the top of a low sample rate the centre must stay below half the rate.
        const float centre = std::min(m_targets[0], 0.45f * m_sampleRate);
        const int frames = immediate ? 0 : m_rampFrames;
        m_centreOctaves.setTarget(std::log2(centre), frames);
        m_bandwidth.setTarget(m_targets[1], frames);
        m_gainDb.setTarget(m_targets[2], frames);
        if (immediate) updateCoefficients();
    }
}

void FxParamEq::updateCoefficients() noexcept {
    // Peaking filter as a state-variable filter (same response as the classic cookbook peak). Its
    // half-gain points lie at Wc / r and Wc * r on the prewarped axis; r is chosen so that the band
    // spans the asked number of semitones on the real axis. Near the top of the band the upper
    // point crowds against half the rate, so the band reaches further down instead of going narrow.
    const double fs = m_sampleRate;
    const double f0 = std::exp2(static_cast<double>(m_centreOctaves.value()));
    const double wc = std::tan(kPi * f0 / fs);
    // The band's width does not depend on its gain, so a moving gain slider skips the search.
    if (m_centreOctaves.value() != m_widthCentre || m_bandwidth.value() != m_widthSemitones) {
        m_widthCentre = m_centreOctaves.value();
        m_widthSemitones = m_bandwidth.value();
        const double octaves = m_widthSemitones / 12.0;
        double lo = 0.0, hi = 12.0;  // natural log of r
        for (int i = 0; i < 40; ++i) {
            const double mid = 0.5 * (lo + hi);
            const double r = std::exp(mid);
            const double span = std::log2(std::atan(wc * r) / std::atan(wc / r));
            (span < octaves ? lo : hi) = mid;
        }
        const double r = std::exp(0.5 * (lo + hi));
        m_invQ = r - 1.0 / r;
    }
    const double invQ = m_invQ;
    const double A = std::pow(10.0, m_gainDb.value() / 40.0);
    const double g = wc;
    const double k = invQ / A;
    const double a1 = 1.0 / (1.0 + g * (g + k));
    m_a1 = static_cast<float>(a1);
    m_a2 = static_cast<float>(g * a1);
    m_a3 = static_cast<float>(g * g * a1);
    m_m1 = static_cast<float>(k * (A * A - 1.0));
}

void FxParamEq::process(float* stereo, int frames) noexcept {
    if (stereo == nullptr || frames <= 0) return;
    FxDenormalGuard guard;
    takeTargets(!m_sounded);
    m_sounded = true;

    int done = 0;
    while (done < frames) {
        const bool gliding = m_centreOctaves.ramping() || m_bandwidth.ramping() || m_gainDb.ramping();
        if (!gliding && m_gainDb.value() == 0.0f) {
            // A flat band leaves the signal untouched; it restarts from rest when it is raised.
            if (!m_stateClear) clearState();
            return;
        }
        const int n = std::min(kSubBlock, frames - done);
        if (gliding) {
            m_centreOctaves.advance(n);
            m_bandwidth.advance(n);
            m_gainDb.advance(n);
            updateCoefficients();
        }
        m_stateClear = false;
        float* p = stereo + 2 * done;
        for (int c = 0; c < 2; ++c) {
            float ic1 = m_ic1[c], ic2 = m_ic2[c];
            for (int i = 0; i < n; ++i) {
                const float v0 = p[2 * i + c];
                const float v3 = v0 - ic2;
                const float v1 = m_a1 * ic1 + m_a2 * v3;
                const float v2 = ic2 + m_a2 * ic1 + m_a3 * v3;
                ic1 = 2.0f * v1 - ic1;
                ic2 = 2.0f * v2 - ic2;
                p[2 * i + c] = v0 + m_m1 * v1;
            }
            m_ic1[c] = ic1;
            m_ic2[c] = ic2;
        }
        done += n;
    }
}

}  // namespace snd
