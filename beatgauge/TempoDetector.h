// One tempo detector: frames the sample stream every 512 samples into a windowed 1024-point
// power spectrum and a 16-band summary, and hands each frame to its tempo tracker.
#pragma once

#include <cstdint>
#include <memory>

#include "beatgauge/RealFft.h"
#include "beatgauge/TempoTracker.h"

namespace beatgauge {

class TempoDetector {
  public:
    static constexpr int kFrameLength = 1024;
    static constexpr int kBins = 512;
    static constexpr int kBands = 16;
    static constexpr double kSamplesPerMs = 44.1;

    // Builds the copy's window on first use and allocates the tracker; throws std::bad_alloc
    // when memory runs out, leaving nothing behind.
    TempoDetector();
    virtual ~TempoDetector();

    TempoDetector(const TempoDetector&) = delete;
    TempoDetector& operator=(const TempoDetector&) = delete;

    // Feeding thread only; never allocates, locks or blocks.
    void addSample(float fSample);

    TempoTracker& tracker() { return *m_tracker; }
    const TempoTracker& tracker() const { return *m_tracker; }

    // The current frame's results (feeding thread, or after feeding stopped).
    const float* power() const { return m_power; }
    const float* bands() const { return m_bands; }
    double frameTime() const { return m_dFrameTime; }
    int32_t sampleCount() const { return m_nSamples; }

  protected:
    int32_t m_nSamples = 0;  // wraps to 0 on reaching 2^31 - 1

  private:
    void processFrame(double* x);
    void summariseBands();

    int m_nRing = 0;
    double m_bufA[kFrameLength] = {};
    double m_bufB[kFrameLength] = {};
    int m_fftWork[kFftWorkAreaSize] = {};  // element 0 = 0: the first transform builds the tables
    float m_power[kBins] = {};
    float m_bands[kBands] = {};
    double m_dFrameTime = 0.0;
    std::unique_ptr<TempoTracker> m_tracker;
};

}  // namespace beatgauge
