#pragma once
// The FFT unit's spectrum: 512 magnitudes 0..1 from the latest 1024 samples of an instance's mix
// (Hann window; a full-scale sine gives 1 in its bin). Computed on the caller's thread.
#include <complex>
#include <vector>

namespace snd {

class Spectrum {
  public:
    static constexpr int kSize = 1024;
    static constexpr int kBins = 512;

    Spectrum();
    // `samples`: kSize mono samples, oldest first. Result in values().
    void compute(const float* samples);
    const float* values() const { return m_values.data(); }
    void clear();

  private:
    std::vector<float> m_window;
    std::vector<std::complex<float>> m_twiddle, m_buf;
    std::vector<int> m_bitrev;
    std::vector<float> m_values;
};

}  // namespace snd
