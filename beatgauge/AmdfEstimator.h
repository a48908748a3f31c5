// Slow tempo estimate of one band of the band summary: records the band every step for one run
// and finds the four-beat lag at which the recording differs least from itself.
#pragma once

#include <cstdint>
#include <vector>

namespace beatgauge {

class AmdfEstimator {
  public:
    // Step in ms, run length in s, tempo range in BPM (the minimum is raised to 90).
    // Every buffer is allocated here.
    AmdfEstimator(int nStepMs, int nRunSeconds, float fMinTempo, float fMaxTempo);
    virtual ~AmdfEstimator();

    AmdfEstimator(const AmdfEstimator&) = delete;
    AmdfEstimator& operator=(const AmdfEstimator&) = delete;

    // t the frame time in ms, fValue the band value 0..1. Feeding thread; never allocates.
    void update(double t, float fValue);
    // The tracker's reset: published tempo and mean to 0, history cleared; the open run goes on.
    void clearResults();

    // Published once per completed run.
    float tempo() const { return m_fTempo; }
    int score() const { return m_nScore; }
    int minLag() const { return m_nMinLag; }
    int maxLag() const { return m_nMaxLag; }
    int lastPosition() const { return m_nLastPos; }

  private:
    int m_nStepMs;
    int m_nLastPos;  // the run's last position: run length / step
    int m_nMinLag;
    int m_nMaxLag;
    std::vector<int16_t> m_history;
    std::vector<int32_t> m_sums;  // one per lag, index lag - m_nMinLag

    double m_dStart = 0.0;
    int m_nPos = -1;  // -1: no run open
    int32_t m_nBestSum = -1;
    double m_dBestTempo = 0.0;
    double m_dMean = 0.0;

    float m_fTempo = 0.0f;
    int m_nScore = -1;  // never chosen before the first run completes
};

}  // namespace beatgauge
