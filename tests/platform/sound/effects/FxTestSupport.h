#pragma once
// Signals and measurements shared by the effect tests. Everything is interleaved stereo float.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "platform/sound/ChannelEffect.h"

namespace fxtest {

inline constexpr int kRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

using Stereo = std::vector<float>;

inline Stereo silence(int frames) {
    return Stereo(2 * static_cast<std::size_t>(frames), 0.0f);
}

inline Stereo sine(double hz, int frames, float amp = 0.5f, double rightPhase = 0.0) {
    Stereo s = silence(frames);
    for (int i = 0; i < frames; ++i) {
        const double t = 2.0 * kPi * hz * i / kRate;
        s[2 * i] = amp * static_cast<float>(std::sin(t));
        s[2 * i + 1] = amp * static_cast<float>(std::sin(t + rightPhase));
    }
    return s;
}

// Reproducible white noise in -amp..amp.
inline Stereo noise(int frames, float amp = 0.5f, unsigned seed = 12345u) {
    Stereo s = silence(frames);
    unsigned x = seed;
    for (float& v : s) {
        x = x * 1664525u + 1013904223u;
        v = amp * (static_cast<float>(x >> 8) / 8388608.0f - 1.0f);
    }
    return s;
}

// Runs the effect over the whole buffer in odd block sizes (1024..1028 frames), as a mixer would.
inline void render(snd::ChannelEffect& fx, Stereo& buf, int from = 0) {
    const int frames = static_cast<int>(buf.size() / 2);
    int pos = from, k = 0;
    while (pos < frames) {
        const int n = std::min(1024 + (k++ % 5), frames - pos);
        fx.process(buf.data() + 2 * pos, n);
        pos += n;
    }
}

// Renders the buffer in odd blocks and applies each change (frame, parameter values) at its frame.
struct Change {
    int frame;
    std::vector<float> values;
};
inline void renderWithChanges(snd::ChannelEffect& fx, Stereo& buf, const std::vector<Change>& changes) {
    const int frames = static_cast<int>(buf.size() / 2);
    int pos = 0, k = 0;
    std::size_t next = 0;
    while (pos < frames) {
        while (next < changes.size() && changes[next].frame <= pos) {
            fx.setParams(changes[next].values.data(), static_cast<int>(changes[next].values.size()));
            ++next;
        }
        int n = std::min(1024 + (k++ % 5), frames - pos);
        if (next < changes.size()) n = std::min(n, changes[next].frame - pos);
        fx.process(buf.data() + 2 * pos, n);
        pos += n;
    }
}

// Amplitude of the hz component of one channel over [start, start + count) frames (Hann window).
inline double amplitudeAt(const Stereo& buf, int channel, double hz, int start, int count) {
    std::complex<double> acc = 0.0;
    double wsum = 0.0;
    for (int i = 0; i < count; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2.0 * kPi * i / (count - 1));
        const double t = 2.0 * kPi * hz * (start + i) / kRate;
        acc += w * buf[2 * (start + i) + channel] * std::complex<double>(std::cos(t), -std::sin(t));
        wsum += w;
    }
    return 2.0 * std::abs(acc) / wsum;
}

inline double dB(double ratio) {
    return 20.0 * std::log10(std::max(ratio, 1e-30));
}

inline double peak(const Stereo& buf, int channel, int start, int count) {
    double p = 0.0;
    for (int i = start; i < start + count; ++i) p = std::max(p, std::fabs(double(buf[2 * i + channel])));
    return p;
}

inline double rms(const Stereo& buf, int channel, int start, int count) {
    double e = 0.0;
    for (int i = start; i < start + count; ++i) e += double(buf[2 * i + channel]) * buf[2 * i + channel];
    return std::sqrt(e / std::max(count, 1));
}

// Largest sample-to-sample step of a channel, relative to the largest step a clean sine of the
// same frequency and the channel's peak level can make. A click shows as a ratio well above 1.
inline double stepRatio(const Stereo& buf, int channel, double hz, int start, int count) {
    double maxStep = 0.0;
    for (int i = start + 1; i < start + count; ++i)
        maxStep = std::max(maxStep, std::fabs(double(buf[2 * i + channel]) - buf[2 * (i - 1) + channel]));
    const double sineStep = 2.0 * std::sin(kPi * hz / kRate) * peak(buf, channel, start, count);
    return maxStep / sineStep;
}

// Largest difference between two buffers in dB below full scale (-inf as -600 when identical).
inline double nullDb(const Stereo& a, const Stereo& b) {
    double d = 0.0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        d = std::max(d, std::fabs(double(a[i]) - b[i]));
    return d == 0.0 ? -600.0 : dB(d);
}

inline void setParams(snd::ChannelEffect& fx, std::initializer_list<float> v) {
    std::vector<float> values(v);
    fx.setParams(values.data(), static_cast<int>(values.size()));
}

}  // namespace fxtest
