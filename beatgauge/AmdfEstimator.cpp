/*
 * Finds a tempo by average magnitude difference. A run records the band value every step, then
 * compares the recording with itself at every lag from m_nMinLag to m_nMaxLag, each lag spanning
 * four beats. At the run's last position update publishes the best tempo and score and closes the
 * run, so the next call opens a new one.
 */
#include "beatgauge/AmdfEstimator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace beatgauge {

namespace {
constexpr float kLowestTempo = 90.0f;  // longer lags would not fit the run often enough
constexpr int kBeatsPerLag = 4;
}  // namespace

// For a 10 ms step, a 6 s run and 90–180 BPM: the last position is 600, the min lag is 60000 / 180
// / 10 × 4 = 133, the max lag is 266, giving 134 sums.
AmdfEstimator::AmdfEstimator(int nStepMs, int nRunSeconds, float fMinTempo, float fMaxTempo)
    : m_nStepMs(nStepMs),
      m_nLastPos(1000 * nRunSeconds / nStepMs),
      m_nMinLag(static_cast<int>(60000.0 / fMaxTempo / nStepMs * kBeatsPerLag)),
      m_nMaxLag(static_cast<int>(60000.0 / std::max(fMinTempo, kLowestTempo) / nStepMs * kBeatsPerLag)),
      m_history(static_cast<size_t>(m_nLastPos) + 1, 0),
      m_sums(static_cast<size_t>(m_nMaxLag - m_nMinLag) + 1, 0) {}

AmdfEstimator::~AmdfEstimator() = default;

void AmdfEstimator::update(double t, float fValue) {
    if (m_nPos == -1) {
        m_dStart = t;
        std::fill(m_sums.begin(), m_sums.end(), 0);
        m_dMean = 0.0;
        m_nBestSum = -1;
    }
    // Every step up to t receives the current value; the cap stops a late call from running past
    // the history.
    const int target = std::min(static_cast<int>((t - m_dStart) / m_nStepMs), m_nLastPos);
    while (m_nPos < target) {
        ++m_nPos;
        const int16_t sample = static_cast<int16_t>(fValue * 256.0f);
        m_history[m_nPos] = sample;
        m_dMean += static_cast<double>(sample) / m_nLastPos;
        // Only past the longest lag does every lag have a sample to compare with, so all sums
        // cover the same steps.
        if (m_nPos > m_nMaxLag) {
            for (int lag = m_nMinLag; lag <= m_nMaxLag; ++lag)
                m_sums[lag - m_nMinLag] += std::abs(sample - m_history[m_nPos - lag]);
            if (m_nPos == m_nLastPos) {
                // Increasing lags with a strict comparison: the shortest of equal lags wins.
                for (int lag = m_nMinLag; lag <= m_nMaxLag; ++lag) {
                    const int32_t sum = m_sums[lag - m_nMinLag];
                    if (m_nBestSum < 0 || sum < m_nBestSum) {
                        m_nBestSum = sum;
                        // Lag 133 at 10 ms is 332.5 ms per beat, which gives 180.45 BPM.
                        m_dBestTempo = 60000.0 / (m_nStepMs * lag / static_cast<double>(kBeatsPerLag));
                    }
                }
            }
        }
    }
    if (m_nPos == m_nLastPos) {
        m_fTempo = static_cast<float>(m_dBestTempo);
        m_nScore = static_cast<int>(m_dMean / 256.0 * m_nBestSum);
        m_nPos = -1;
    }
}

void AmdfEstimator::clearResults() {
    m_fTempo = 0.0f;
    m_dMean = 0.0;
    std::fill(m_history.begin(), m_history.end(), 0);
}

}  // namespace beatgauge
