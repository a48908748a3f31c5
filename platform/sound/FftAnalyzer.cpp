#include "platform/sound/FftAnalyzer.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>

#include "foundation/Realtime.h"

namespace snd {

namespace {
// The library's planner is not thread-safe (executing a plan is); spectra are made and ended on
// the user-interface thread, but engines of other threads (the benchmarks') may make theirs too.
rt::Mutex& plannerLock() {
    static rt::Mutex m;
    return m;
}
}  // namespace

Spectrum::Spectrum() : m_window(kSize), m_values(kBins, 0.0f) {
    const double pi = std::acos(-1.0);
    for (int i = 0; i < kSize; ++i)
        m_window[i] = static_cast<float>(0.5 - 0.5 * std::cos(2 * pi * i / kSize));
    std::lock_guard<rt::Mutex> lock(plannerLock());
    m_in = fftwf_alloc_real(kSize);
    m_out = reinterpret_cast<float*>(fftwf_alloc_complex(kSize / 2 + 1));
    // FFTW_ESTIMATE: the same plan on every machine and at any load, made without trial runs.
    if (m_in && m_out)
        m_plan = fftwf_plan_dft_r2c_1d(kSize, m_in, reinterpret_cast<fftwf_complex*>(m_out), FFTW_ESTIMATE);
    if (!m_plan) {
        fftwf_free(m_in);
        fftwf_free(m_out);
        throw std::bad_alloc();
    }
}

Spectrum::~Spectrum() {
    std::lock_guard<rt::Mutex> lock(plannerLock());
    fftwf_destroy_plan(m_plan);
    fftwf_free(m_in);
    fftwf_free(m_out);
}

void Spectrum::clear() {
    std::fill(m_values.begin(), m_values.end(), 0.0f);
}

void Spectrum::compute(const float* samples) {
    for (int i = 0; i < kSize; ++i) m_in[i] = samples[i] * m_window[i];
    fftwf_execute(m_plan);
    // The Hann window's coherent gain is 1/2: a sine of amplitude a gives a * N / 4 in its bin.
    const float scale = 4.0f / kSize;
    for (int k = 0; k < kBins; ++k)
        m_values[k] = std::min(1.0f, std::hypot(m_out[2 * k], m_out[2 * k + 1]) * scale);
}

}  // namespace snd
