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

FxReverb::FxReverb() noexcept : params_(kRanges) {}

void FxReverb::prepare(int sampleRate, int) {
    sampleRate_ = static_cast<float>(sampleRate > 0 ? sampleRate : 44100);
    rampFrames_ = std::max(1, static_cast<int>(sampleRate_ * kFxRampSeconds));
    const double scale = sampleRate_ / 44100.0;
    int total = 0;
    auto place = [&](Line& line, int base) {
        line.start = total;
        line.length = std::max(1, static_cast<int>(std::lround(base * scale)));
        line.pos = 0;
        total += line.length;
    };
    for (int i = 0; i < kLines; ++i) place(lines_[i], kLineLengths[i]);
    for (int i = 0; i < kDiffusers; ++i) {
        place(diffuseL_[i], kDiffuseLengthsL[i]);
        place(diffuseR_[i], kDiffuseLengthsR[i]);
    }
    memory_.assign(static_cast<std::size_t>(total), 0.0f);
    damp_.fill(0.0f);
    stateClear_ = true;
    sounded_ = false;
    updateDecay();
}

void FxReverb::setParams(const float* values, int count) noexcept {
    params_.store(values, count);
}

void FxReverb::reset() noexcept {
    clearState();
    feed_.jump(0.0f);
    sounded_ = false;
}

void FxReverb::clearState() noexcept {
    if (!memory_.empty()) std::memset(memory_.data(), 0, memory_.size() * sizeof(float));
    damp_.fill(0.0f);
    stateClear_ = true;
}

void FxReverb::takeTargets(bool immediate) noexcept {
    if (!params_.fetch(targets_, seen_) && !immediate) return;
    const int frames = immediate ? 0 : rampFrames_;
    inGain_.setTarget(gainOf(targets_[0]), frames);
    mixGain_.setTarget(gainOf(targets_[1]), frames);
    // Turned off, the tail dies away as it is while the mix fades; turned on from silence, the
    // network starts at its new time at once. Only a change while it sounds glides.
    if (gainOf(targets_[1]) == 0.0f && !immediate) return;
    const int decayFrames = stateClear_ ? 0 : frames;
    logTime_.setTarget(std::log(targets_[2] * 0.001f), decayFrames);
    hfRatio_.setTarget(targets_[3], decayFrames);
    if (immediate || decayFrames == 0) updateDecay();
}

void FxReverb::updateDecay() noexcept {
    // Each trip round a line loses its share of 60 dB per reverb time; a one-pole filter in the
    // loop loses more at the top, where the time is shorter by the ratio.
    const double seconds = std::exp(static_cast<double>(logTime_.value()));
    const double ratio = hfRatio_.value();
    double energy = 0.0;
    double lowEnergy = 0.0;
    for (int i = 0; i < kLines; ++i) {
        const double trip = lines_[i].length / static_cast<double>(sampleRate_);
        const double low = std::pow(10.0, -3.0 * trip / seconds);
        const double high = std::pow(10.0, -3.0 * trip / (seconds * ratio));
        const double pole = low > 1e-30 ? (low - high) / (low + high) : 0.0;
        lowGain_[i] = static_cast<float>(low);
        pole_[i] = static_cast<float>(pole);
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
    if (scale < wetScale_ && !stateClear_) {
        const float r = scale / wetScale_;
        for (float& v : memory_) v *= r;
        for (float& v : damp_) v *= r;
    }
    wetScale_ = scale;
}

float FxReverb::diffuse(const Line* chain, float x) noexcept {
    for (int i = 0; i < kDiffusers; ++i) {
        const Line& d = chain[i];
        float& cell = memory_[static_cast<std::size_t>(d.start + d.pos)];
        const float delayed = cell;
        const float v = x + kDiffuseGain * delayed;
        cell = v;
        x = delayed - kDiffuseGain * v;
    }
    return x;
}

void FxReverb::process(float* stereo, int frames) noexcept {
    if (stereo == nullptr || frames <= 0 || memory_.empty()) return;
    FxDenormalGuard guard;
    const bool first = !sounded_;
    takeTargets(first);
    sounded_ = true;

    if (!mixGain_.ramping() && mixGain_.value() == 0.0f) {
        // No reverb in the mix: the deck stays dry, and the tail starts afresh when it is turned up.
        if (!stateClear_) clearState();
        inGain_.advance(frames);
        if (logTime_.ramping() || hfRatio_.ramping()) {
            logTime_.advance(frames);
            hfRatio_.advance(frames);
            updateDecay();
        }
        feed_.jump(0.0f);
        return;
    }
    stateClear_ = false;
    // Cut into the empty network mid-wave, the input would ring out with a click.
    feed_.setTarget(1.0f, first && !soft_ ? 0 : rampFrames_);

    float* mem = memory_.data();
    const float norm = 0.35355339059327373f;  // 1 / sqrt(8): keeps the mixing matrix lossless
    int done = 0;
    while (done < frames) {
        const int n = std::min(kSubBlock, frames - done);
        if (logTime_.ramping() || hfRatio_.ramping()) {
            logTime_.advance(n);
            hfRatio_.advance(n);
            updateDecay();
        }
        float* p = stereo + 2 * done;
        for (int i = 0; i < n; ++i) {
            // The level is set on what enters the network, never on the tail already in it: a tail
            // built at a long reverb time, rescaled for the short time the neutral setting glides to,
            // would come out many times too loud.
            const float gIn = inGain_.next() * feed_.next() * wetScale_;
            const float gMix = mixGain_.next();
            const float xL = p[2 * i];
            const float xR = p[2 * i + 1];
            const float inL = diffuse(diffuseL_.data(), gIn * xL);
            const float inR = diffuse(diffuseR_.data(), gIn * xR);

            float y[kLines];
            for (int k = 0; k < kLines; ++k) {
                const float out = mem[lines_[k].start + lines_[k].pos];
                const float damped = lowGain_[k] * (1.0f - pole_[k]) * out + pole_[k] * damp_[k];
                damp_[k] = damped;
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
                Line& line = lines_[k];
                mem[line.start + line.pos] = norm * y[k] + kFeedL[k] * inL + kFeedR[k] * inR;
                if (++line.pos == line.length) line.pos = 0;
            }
            for (int d = 0; d < kDiffusers; ++d) {
                if (++diffuseL_[d].pos == diffuseL_[d].length) diffuseL_[d].pos = 0;
                if (++diffuseR_[d].pos == diffuseR_[d].length) diffuseR_[d].pos = 0;
            }
            p[2 * i] = xL + gMix * outL;
            p[2 * i + 1] = xR + gMix * outR;
        }
        done += n;
    }
}

}  // namespace snd
