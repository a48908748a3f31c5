/*
 * Windows each sample into two 1024-sample buffers offset by half a frame, so one buffer completes
 * every 512 samples. The completed buffer is transformed in place and squared into 512 power bins.
 * The bins are summed into 16 bands, each divided by a decaying peak held in the copy's shared
 * state, and everything goes with the frame time to the tracker.
 */
#include "beatgauge/TempoDetector.h"

#include <cmath>
#include <limits>

#include "beatgauge/SharedState.h"

namespace beatgauge {

namespace {
// First bin of each band, and the end of the last; bins 310..511 belong to no band.
constexpr int kBandStart[TempoDetector::kBands + 1] = {0,  2,  4,  7,   11,  16,  23,  32, 43,
                                                       57, 74, 95, 125, 160, 200, 250, 310};
constexpr double kNormaliserDecay = 0.9995;  // per frame
}  // namespace

TempoDetector::TempoDetector() {
    ensureWindowBuilt();
    m_tracker = std::make_unique<TempoTracker>();
}

TempoDetector::~TempoDetector() = default;

void TempoDetector::addSample(float fSample) {
    // The frame time derives from this counter, so a wrap makes time go backwards and the tracker
    // clears its state.
    if (++m_nSamples == std::numeric_limits<int32_t>::max()) m_nSamples = 0;

    m_nRing = (m_nRing + 1) % kFrameLength;
    // q runs half a frame ahead: m_nRing 0 gives q 512.
    const int q = (m_nRing + kFrameLength / 2) % kFrameLength;
    const float* w = sharedState().window;
    m_bufA[m_nRing] = static_cast<double>(fSample) * w[m_nRing];
    m_bufB[q] = static_cast<double>(fSample) * w[q];

    // Buffer A completes at m_nRing 1023 and buffer B at m_nRing 511, so the two frames alternate.
    if (m_nRing == kFrameLength - 1)
        processFrame(m_bufA);
    else if (q == kFrameLength - 1)
        processFrame(m_bufB);
}

void TempoDetector::processFrame(double* x) {
    // The transform runs in place: the buffer refills with fresh windowed samples anyway.
    forwardRealTransform(x, m_fftWork, sharedState().fftTable);
    for (int k = 0; k < kBins; ++k)
        m_power[k] = static_cast<float>(x[2 * k] * x[2 * k] + x[2 * k + 1] * x[2 * k + 1]);
    summariseBands();
    // 44100 samples give 1000 ms.
    m_dFrameTime = m_nSamples / kSamplesPerMs;
    m_tracker->processFrame(m_power, m_dFrameTime, m_bands);
}

void TempoDetector::summariseBands() {
    double* norm = sharedState().bandNormaliser;
    for (int b = 0; b < kBands; ++b) {
        // Decays every frame, even in silence, and the normaliser is shared by every detector of
        // the copy.
        norm[b] *= kNormaliserDecay;
        double sum = 0.0;
        for (int k = kBandStart[b]; k < kBandStart[b + 1]; ++k) sum += m_power[k];
        if (sum > 0.0) {
            const double m = std::sqrt(sum);
            if (m > norm[b]) norm[b] = m;
            // After the update m never exceeds the normaliser, so band values lie in (0, 1].
            m_bands[b] = static_cast<float>(m / norm[b]);
        } else {
            m_bands[b] = 0.0f;
        }
    }
}

}  // namespace beatgauge
