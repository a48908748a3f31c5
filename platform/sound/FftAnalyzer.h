#pragma once
// The FFT unit's spectrum: 512 magnitudes 0..1 from the latest 1024 samples of an instance's mix
// (Hann window; a full-scale sine gives 1 in its bin). Computed on the caller's thread, the
// user-interface thread, through a real-input transform of the FFTW library planned once when the
// spectrum is made.
#include <vector>

struct fftwf_plan_s;

namespace snd {

class Spectrum {
  public:
    static constexpr int kSize = 1024;
    static constexpr int kBins = 512;

    Spectrum();
    ~Spectrum();
    Spectrum(const Spectrum&) = delete;
    Spectrum& operator=(const Spectrum&) = delete;

    // `samples`: kSize mono samples, oldest first. Result in values().
    void compute(const float* samples);
    const float* values() const { return m_values.data(); }
    void clear();

  private:
    std::vector<float> m_window;
    float* m_in = nullptr;   // kSize windowed samples, the library's aligned memory
    float* m_out = nullptr;  // kSize / 2 + 1 complex bins, re and im interleaved
    fftwf_plan_s* m_plan = nullptr;
    std::vector<float> m_values;
};

}  // namespace snd
