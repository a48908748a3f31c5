// Recent onset times of one power-spectrum bin, and the tempo, score and phase of the longest
// chain of consistently spaced onsets among them. Also carries that bin's onset-picker state.
#pragma once

#include <vector>

namespace beatgauge {

// The picker's per-bin averages and threshold, driven by the tempo tracker.
struct OnsetPickerState {
    float fSlowAverage = 0.0f;
    float fPeakAverage = 0.0f;
    float fMixFactor = 0.6f;
    float fThreshold = 0.0f;
    double dLastThresholdUpdate = 0.0;
    double dLastAboveThreshold = 0.0;
};

class IntervalEstimator {
  public:
    // The history holds nHistoryLength + 1 onset times; allocated here and never again.
    IntervalEstimator(float fMinTempo, float fMaxTempo, int nHistoryLength, float fThreshold, bool bAdaptive);
    virtual ~IntervalEstimator();

    IntervalEstimator(const IntervalEstimator&) = delete;
    IntervalEstimator& operator=(const IntervalEstimator&) = delete;

    // Drops the oldest onset, appends t and, when bAnalyse, runs analyseIntervals.
    void pushOnset(double t, bool bAnalyse);
    void analyseIntervals();
    // Forgets every onset and the score; tempo and phase stay.
    void age();
    // History, results, averages and picker times to 0; threshold, mix factor and range stay.
    void reset();

    float tempo() const { return m_fTempo; }
    double phase() const { return m_dPhase; }
    int score() const { return m_nScore; }
    float minTempo() const { return m_fMinTempo; }
    float maxTempo() const { return m_fMaxTempo; }
    bool adaptive() const { return m_bAdaptive; }
    double newestOnset() const { return m_history.back(); }
    const std::vector<double>& history() const { return m_history; }

    OnsetPickerState picker;

  private:
    std::vector<double> m_history;  // oldest first; 0 = no onset yet
    float m_fMinTempo;
    float m_fMaxTempo;
    bool m_bAdaptive;
    float m_fTempo = 0.0f;
    int m_nScore = 0;
    double m_dPhase = 0.0;
};

}  // namespace beatgauge
