#include "platform/sound/FftAnalyzer.h"

#include <algorithm>
#include <cmath>

namespace snd {

Spectrum::Spectrum()
    : m_window(kSize), m_twiddle(kSize / 2), m_buf(kSize), m_bitrev(kSize), m_values(kBins, 0.0f) {
    const double pi = std::acos(-1.0);
    for (int i = 0; i < kSize; ++i)
        m_window[i] = static_cast<float>(0.5 - 0.5 * std::cos(2 * pi * i / kSize));
    for (int i = 0; i < kSize / 2; ++i)
        m_twiddle[i] = std::polar(1.0f, static_cast<float>(-2 * pi * i / kSize));
    int bits = 0;
    while ((1 << bits) < kSize) ++bits;
    for (int i = 0; i < kSize; ++i) {
        int r = 0;
        for (int b = 0; b < bits; ++b)
            if (i & (1 << b)) r |= 1 << (bits - 1 - b);
        m_bitrev[i] = r;
    }
}

void Spectrum::clear() {
    std::fill(m_values.begin(), m_values.end(), 0.0f);
}

void Spectrum::compute(const float* samples) {
    for (int i = 0; i < kSize; ++i) m_buf[m_bitrev[i]] = {samples[i] * m_window[i], 0.0f};
    for (int len = 2; len <= kSize; len <<= 1) {
        const int half = len / 2, step = kSize / len;
        for (int i = 0; i < kSize; i += len) {
            for (int k = 0; k < half; ++k) {
                std::complex<float> t = m_twiddle[k * step] * m_buf[i + k + half];
                m_buf[i + k + half] = m_buf[i + k] - t;
                m_buf[i + k] += t;
            }
        }
    }
    // The Hann window's coherent gain is 1/2: a sine of amplitude a gives a * N / 4 in its bin.
    const float scale = 4.0f / kSize;
    for (int k = 0; k < kBins; ++k) m_values[k] = std::min(1.0f, std::abs(m_buf[k]) * scale);
}

}  // namespace snd
