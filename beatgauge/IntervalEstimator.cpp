/*
 * Keeps a sliding window of onset times for one bin. After each analysed onset it searches the
 * window for the longest chain of onsets spaced by one reference interval. A doubled gap counts as
 * two beats, and extra onsets inside a beat are skipped. The winning chain's beat count becomes
 * the score, its average tempo the tempo, and the onset before its last one the phase. The tracker
 * reads and writes the picker state; reset() clears it, and age() clears only the history and the
 * score.
 */
#include "beatgauge/IntervalEstimator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace beatgauge {

namespace {
constexpr double kStepTolerance = 20.0;        // ms around the reference interval for a plain step
constexpr double kMergeUpperTolerance = 10.0;  // a merged group may run at most this much long
constexpr double kChainTempoTolerance = 10.0;  // BPM between a chain and its first interval
}  // namespace

IntervalEstimator::IntervalEstimator(float fMinTempo, float fMaxTempo, int nHistoryLength, float fThreshold,
                                     bool bAdaptive)
    : m_history(static_cast<size_t>(nHistoryLength) + 1, 0.0),
      m_fMinTempo(fMinTempo),
      m_fMaxTempo(fMaxTempo),
      m_bAdaptive(bAdaptive) {
    picker.fThreshold = fThreshold;
    reset();
}

IntervalEstimator::~IntervalEstimator() = default;

void IntervalEstimator::pushOnset(double t, bool bAnalyse) {
    // The history has a fixed size: the oldest time shifts out and no memory is allocated.
    std::memmove(m_history.data(), m_history.data() + 1, (m_history.size() - 1) * sizeof(double));
    m_history.back() = t;
    if (bAnalyse) analyseIntervals();
}

void IntervalEstimator::analyseIntervals() {
    const double* h = m_history.data();
    const int n = static_cast<int>(m_history.size());
    // With an 80 to 190 BPM range, iMin is about 315.8 ms and iMax is 750 ms.
    const double iMin = 60000.0 / m_fMaxTempo;
    const double iMax = 60000.0 / m_fMinTempo;

    int bestBeats = 0;
    double bestTempo = 0.0;
    // Each start s takes h[s+1] - h[s] as the reference interval d. Unfilled zero entries give d =
    // 0 or a gap too long even when halved, so those starts are skipped.
    for (int s = 0; s <= n - 6; ++s) {
        double d = h[s + 1] - h[s];
        int beats = 1;
        // A 1000 ms gap becomes 500 ms counted as 2 beats; a 1600 ms gap halves to 800 and is
        // still rejected.
        if (d > iMax) {  // a missed beat
            d *= 0.5;
            beats = 2;
        }
        if (!(d > iMin && d < iMax)) continue;

        int c = s + 1;
        // c is the chain's last onset and only grows, so the loop ends with c at most n - 2.
        while (c < n - 2) {
            double e = h[c + 1] - h[c];
            if (e > iMax) {
                e *= 0.5;
                // A halved long gap must match d within 20 ms; it adds two beats.
                if (std::fabs(e - d) > kStepTolerance) break;
                c += 1;
                beats += 2;
            } else if (e - d > kStepTolerance) {
                break;
            } else if (e - d >= -kStepTolerance) {
                c += 1;
                beats += 1;
            } else {
                // Extra onsets inside the beat: look ahead for the onset that closes it.
                bool bMerged = false;
                // m is the time from h[c] to a later onset. It is accepted when it is between 20
                // ms short of d and 10 ms over. With d = 500 and gaps of 200 then 295, m = 495
                // closes the beat.
                for (int k = 0; c + 2 + k < n - 1; ++k) {
                    const double m = h[c + 2 + k] - h[c];
                    if (m > iMax || m - d > kMergeUpperTolerance) break;
                    if (m - d >= -kStepTolerance) {
                        c = c + 2 + k;
                        beats += 1;
                        bMerged = true;
                        break;
                    }
                }
                if (!bMerged) break;
            }
        }

        // The strict comparison keeps the earliest start among chains with equal beat counts.
        if (beats > bestBeats) {
            const double span = h[c] - h[s];
            if (span > 0.0) {
                // Example: 8 beats over 4000 ms give 120 BPM. This must lie in range and within 10
                // BPM of 60000 / d.
                const double chainTempo = 60000.0 * beats / span;
                if (chainTempo >= m_fMinTempo && chainTempo <= m_fMaxTempo &&
                    std::fabs(60000.0 / d - chainTempo) < kChainTempoTolerance) {
                    bestBeats = beats;
                    bestTempo = chainTempo;
                    m_dPhase = h[c - 1];
                }
            }
        }
    }
    // When no chain qualifies, tempo and score become 0 while the phase keeps its last value.
    m_nScore = bestBeats;
    m_fTempo = static_cast<float>(bestTempo);
}

void IntervalEstimator::age() {
    std::fill(m_history.begin(), m_history.end(), 0.0);
    m_nScore = 0;
}

void IntervalEstimator::reset() {
    std::fill(m_history.begin(), m_history.end(), 0.0);
    m_fTempo = 0.0f;
    m_dPhase = 0.0;
    m_nScore = 0;
    picker.fSlowAverage = 0.0f;
    picker.fPeakAverage = 0.0f;
    picker.dLastThresholdUpdate = 0.0;
    picker.dLastAboveThreshold = 0.0;
}

}  // namespace beatgauge
