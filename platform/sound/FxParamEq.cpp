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

FxParamEq::FxParamEq() noexcept : params_(kRanges) {
    std::array<float, 3> v;
    params_.current(v);
    centreOctaves_.jump(std::log2(v[0]));
    bandwidth_.jump(v[1]);
    gainDb_.jump(v[2]);
    updateCoefficients();
}

void FxParamEq::prepare(int sampleRate, int) {
    sampleRate_ = static_cast<float>(sampleRate > 0 ? sampleRate : 44100);
    rampFrames_ = std::max(1, static_cast<int>(sampleRate_ * kFxRampSeconds));
    sounded_ = false;
    widthCentre_ = -1.0f;  // the width depends on the rate too
    clearState();
    updateCoefficients();
}

void FxParamEq::setParams(const float* values, int count) noexcept {
    params_.store(values, count);
}

void FxParamEq::reset() noexcept {
    clearState();
    sounded_ = false;
}

void FxParamEq::clearState() noexcept {
    ic1_[0] = ic1_[1] = ic2_[0] = ic2_[1] = 0.0f;
    stateClear_ = true;
}

void FxParamEq::takeTargets(bool immediate) noexcept {
    if (params_.fetch(targets_, seen_) || immediate) {
        // Near the top of a low sample rate the centre must stay below half the rate.
        const float centre = std::min(targets_[0], 0.45f * sampleRate_);
        const int frames = immediate ? 0 : rampFrames_;
        centreOctaves_.setTarget(std::log2(centre), frames);
        bandwidth_.setTarget(targets_[1], frames);
        gainDb_.setTarget(targets_[2], frames);
        if (immediate) updateCoefficients();
    }
}

void FxParamEq::updateCoefficients() noexcept {
    // Peaking filter as a state-variable filter (same response as the classic cookbook peak). Its
    // half-gain points lie at Wc / r and Wc * r on the prewarped axis; r is chosen so that the band
    // spans the asked number of semitones on the real axis. Near the top of the band the upper
    // point crowds against half the rate, so the band reaches further down instead of going narrow.
    const double fs = sampleRate_;
    const double f0 = std::exp2(static_cast<double>(centreOctaves_.value()));
    const double wc = std::tan(kPi * f0 / fs);
    // The band's width does not depend on its gain, so a moving gain slider skips the search.
    if (centreOctaves_.value() != widthCentre_ || bandwidth_.value() != widthSemitones_) {
        widthCentre_ = centreOctaves_.value();
        widthSemitones_ = bandwidth_.value();
        const double octaves = widthSemitones_ / 12.0;
        double lo = 0.0, hi = 12.0;  // natural log of r
        for (int i = 0; i < 40; ++i) {
            const double mid = 0.5 * (lo + hi);
            const double r = std::exp(mid);
            const double span = std::log2(std::atan(wc * r) / std::atan(wc / r));
            (span < octaves ? lo : hi) = mid;
        }
        const double r = std::exp(0.5 * (lo + hi));
        invQ_ = r - 1.0 / r;
    }
    const double invQ = invQ_;
    const double A = std::pow(10.0, gainDb_.value() / 40.0);
    const double g = wc;
    const double k = invQ / A;
    const double a1 = 1.0 / (1.0 + g * (g + k));
    a1_ = static_cast<float>(a1);
    a2_ = static_cast<float>(g * a1);
    a3_ = static_cast<float>(g * g * a1);
    m1_ = static_cast<float>(k * (A * A - 1.0));
}

void FxParamEq::process(float* stereo, int frames) noexcept {
    if (stereo == nullptr || frames <= 0) return;
    FxDenormalGuard guard;
    takeTargets(!sounded_);
    sounded_ = true;

    int done = 0;
    while (done < frames) {
        const bool gliding = centreOctaves_.ramping() || bandwidth_.ramping() || gainDb_.ramping();
        if (!gliding && gainDb_.value() == 0.0f) {
            // A flat band leaves the signal untouched; it restarts from rest when it is raised.
            if (!stateClear_) clearState();
            return;
        }
        const int n = std::min(kSubBlock, frames - done);
        if (gliding) {
            centreOctaves_.advance(n);
            bandwidth_.advance(n);
            gainDb_.advance(n);
            updateCoefficients();
        }
        stateClear_ = false;
        float* p = stereo + 2 * done;
        for (int c = 0; c < 2; ++c) {
            float ic1 = ic1_[c], ic2 = ic2_[c];
            for (int i = 0; i < n; ++i) {
                const float v0 = p[2 * i + c];
                const float v3 = v0 - ic2;
                const float v1 = a1_ * ic1 + a2_ * v3;
                const float v2 = ic2 + a2_ * ic1 + a3_ * v3;
                ic1 = 2.0f * v1 - ic1;
                ic2 = 2.0f * v2 - ic2;
                p[2 * i + c] = v0 + m1_ * v1;
            }
            ic1_[c] = ic1;
            ic2_[c] = ic2;
        }
        done += n;
    }
}

}  // namespace snd
