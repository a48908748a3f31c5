/*
 * Turns each frame's six lowest power bins into onsets, one picker and interval estimator per bin.
 * Every 500 ms of frame time the estimators vote on a tempo. A decision needs votes that reach a
 * confidence decaying each round, and a best tempo that stayed stable since the previous round.
 * The decided tempo and phase drive a counter cycling 1 to 4 on the beat grid, and with refinement
 * on, AMDF estimators fed with band values may replace a weak tempo. Frame work changes plain
 * members only; publish() copies four of them into atomics that getParameter reads from any
 * thread.
 */
#include "beatgauge/TempoTracker.h"

#include <cmath>

namespace beatgauge {

namespace {
constexpr float kMinTempo = 80.0f;
constexpr float kMaxTempo = 190.0f;
constexpr int kHistoryLength = 100;
constexpr float kInitialThreshold = 0.9f;
constexpr double kDecisionInterval = 500.0;   // ms
constexpr double kThresholdInterval = 100.0;  // ms between threshold updates
constexpr double kQuietTime = 1000.0;         // ms without a frame above the threshold
constexpr double kAgeingTime = 30000.0;       // ms after the newest onset
constexpr double kMinStepGap = 200.0;         // ms between two counter steps
constexpr float kMaxConfidence = 99.0f;
constexpr float kRefinedConfidence = 12.0f;
constexpr float kRefineBelowConfidence = 20.0f;
constexpr int kAmdfStepMs = 12;
constexpr int kAmdfRunSeconds = 30;
}  // namespace

TempoTracker::TempoTracker() {
    for (auto& e : m_estimators)
        e = std::make_unique<IntervalEstimator>(kMinTempo, kMaxTempo, kHistoryLength, kInitialThreshold,
                                                true);
    for (auto& a : m_amdf)
        a = std::make_unique<AmdfEstimator>(kAmdfStepMs, kAmdfRunSeconds, kMinTempo, kMaxTempo);
    reset();
}

TempoTracker::~TempoTracker() = default;

void TempoTracker::reset() {
    clearState();
    publish();
}

void TempoTracker::clearState() {
    for (auto& e : m_estimators) e->reset();
    for (auto& a : m_amdf) a->clearResults();
    m_fTempo = 0.0f;
    m_fConfidence = 0.0f;
    m_nCounter = 0;
    m_dLastStep = 0.0;
    m_dPhase = 0.0;
    m_fPrevBestTempo = 0.0f;
    m_dLastDecision = 0.0;
    m_dLastFrame = 0.0;
    m_dLastGrid = 0.0;
    for (int i = 0; i < kEstimators; ++i) {
        m_heldMax[i] = 0.0f;
        m_heldTime[i] = 0.0;
    }
}

void TempoTracker::processFrame(const float* power, double t, const float* bands) {
    // Equal times also clear. The clear happens before this frame's picking, so the frame starts
    // from empty state.
    if (!(t > m_dLastFrame)) clearState();  // the sample counter wrapped; published below
    m_dLastFrame = t;

    for (int i = 0; i < kEstimators; ++i) pickOnset(i, power[i], t);

    // Read once so the refinement choice and the AMDF feeding agree within one frame.
    const bool bRefine = m_bRefine.load(std::memory_order_relaxed);
    if (t - m_dLastDecision > kDecisionInterval) {
        decide(t);
        m_dLastDecision = t;
        if (bRefine) chooseRefinement();
    }

    stepBeatCounter(t);

    // AMDF estimators are fed only while confidence is below 20; band 15 is never passed.
    if (bRefine && m_fConfidence < kRefineBelowConfidence)
        for (int k = 0; k < kAmdfBands; ++k) m_amdf[k]->update(t, bands[k]);

    publish();
}

void TempoTracker::pickOnset(int i, float v, double t) {
    IntervalEstimator& est = *m_estimators[i];
    OnsetPickerState& p = est.picker;

    // Slow average keeps 99% of the old value: from 0, an input of 100 gives 1.
    p.fSlowAverage = static_cast<float>((p.fSlowAverage * 99.0 + v) * 0.01);
    if (v > p.fPeakAverage) {
        // A value above twice the peak average restores a lowered mix factor to 0.6.
        if (2.0f * p.fPeakAverage < v && p.fMixFactor < 0.6f) p.fMixFactor = 0.6f;
        p.fPeakAverage = static_cast<float>((p.fPeakAverage * 9.0 + v) * 0.1);
    }
    // The peak average rises 10% toward louder values only, and every frame it decays by 0.1%.
    p.fPeakAverage = static_cast<float>(p.fPeakAverage * 0.999);

    if (est.adaptive() && t - p.dLastThresholdUpdate > kThresholdInterval) {
        p.dLastThresholdUpdate = t;
        // At mix 0.6 the threshold is 0.4 times the slow average plus 0.6 times the peak average.
        p.fThreshold = (1.0f - p.fMixFactor) * p.fSlowAverage + p.fMixFactor * p.fPeakAverage;
        // Long quiet stretches lower the threshold toward the slow average.
        p.fMixFactor =
            static_cast<float>(p.fMixFactor * (t - p.dLastAboveThreshold > kQuietTime ? 0.95 : 1.0005));
    }

    if (v > p.fThreshold) {
        p.dLastAboveThreshold = t;
        // With >=, a later frame of equal loudness moves the onset time forward.
        if (v >= m_heldMax[i]) {
            m_heldMax[i] = v;
            m_heldTime[i] = t;
        }
    } else if (m_heldMax[i] > p.fThreshold) {
        // The stretch above the threshold ended: its loudest frame is the onset.
        est.pushOnset(m_heldTime[i], true);
        m_heldMax[i] = 0.0f;
    }
}

void TempoTracker::decide(double t) {
    for (int i = 0; i < kEstimators; ++i) {
        m_votes[i] = 0;
        const IntervalEstimator& ei = *m_estimators[i];
        const float ti = ei.tempo();
        // Estimators whose tempo is outside the open range, including 0, get no votes.
        if (!(ti > ei.minTempo() && ti < ei.maxTempo())) continue;
        for (int j = 0; j < kEstimators; ++j) {
            const IntervalEstimator& ej = *m_estimators[j];
            // Each estimator gets its own score plus half of each agreeing one's score, using
            // integer division. Scores 10, 7 and 4 within 0.2 BPM give 10 + 3 + 2 = 15.
            if (std::fabs(ti - ej.tempo()) < 0.2f) m_votes[i] += (j == i) ? ej.score() : ej.score() / 2;
        }
    }

    for (auto& e : m_estimators) {
        const double newest = e->newestOnset();
        // Ageing comes after counting, so this round's votes still use the old scores.
        if (newest > 0.0 && t - newest > kAgeingTime) e->age();
    }

    // tie holds the last index matching the best's votes; with all votes 0, best stays 0 and tie
    // ends at 5.
    int best = 0, bestVotes = 0, tie = -1;
    for (int i = 0; i < kEstimators; ++i) {
        if (m_votes[i] > bestVotes) {
            best = i;
            bestVotes = m_votes[i];
            tie = -1;
        } else if (m_votes[i] == bestVotes) {
            tie = i;
        }
    }

    float confidence = m_fConfidence;
    // Each round lowers confidence by 0.3 above 30, otherwise by 0.12.
    confidence -= (confidence > 30.0f) ? 0.3f : 0.12f;

    const float bestTempo = m_estimators[best]->tempo();
    // Example: confidence 40 decays to 39.7; 42 votes at 120.3 BPM after 120.0 last round are
    // accepted, and confidence becomes 42.
    if (bestVotes >= confidence && std::fabs(bestTempo - m_fPrevBestTempo) < 1.0f) {
        const float tieTempo = tie >= 0 ? m_estimators[tie]->tempo() : 0.0f;
        if (tie >= 0 && std::fabs(bestTempo - tieTempo) < 2.0f)
            m_fTempo = static_cast<float>((bestTempo + tieTempo) * 0.5);
        else
            m_fTempo = bestTempo;
        m_dPhase = m_estimators[best]->phase();
        confidence = static_cast<float>(bestVotes);
    }
    // Stored either way, so a tempo must hold across two consecutive rounds to be accepted.
    m_fPrevBestTempo = bestTempo;
    if (confidence > kMaxConfidence) confidence = kMaxConfidence;
    m_fConfidence = confidence;
}

void TempoTracker::chooseRefinement() {
    int chosen = -1;
    for (int k = 0; k < kAmdfBands; ++k) {
        const int score = m_amdf[k]->score();
        // The chosen AMDF estimator has the lowest positive score.
        if (score > 0 && (chosen < 0 || score < m_amdf[chosen]->score())) chosen = k;
    }
    if (chosen < 0) return;
    // The refined confidence of 12 stays below 20, so the AMDF estimators keep being fed.
    if (m_fConfidence <= kRefinedConfidence && m_amdf[chosen]->tempo() > 0.0f) {
        m_fTempo = m_amdf[chosen]->tempo();
        m_fConfidence = kRefinedConfidence;
    }
}

void TempoTracker::stepBeatCounter(double t) {
    if (!(m_fTempo > 0.0f)) return;
    const double beat = 60000.0 / m_fTempo;
    // At 120 BPM the beat is 500 ms; with phase 1000 and t 2730, n = 3 and the grid point is 2500.
    const double n = std::trunc((t - m_dPhase) / beat);
    const double grid = m_dPhase + n * beat;
    // A step needs a new grid point and 200 ms since the last step.
    if (grid > m_dLastGrid && t - m_dLastStep > kMinStepGap) {
        m_dLastStep = t;
        m_nCounter = m_nCounter % 4 + 1;  // 4 goes straight to 1
    }
    m_dLastGrid = grid;
}

void TempoTracker::publish() {
    // Each value is atomic on its own, so a reader may combine values from different frames.
    m_pubTempo.store(m_fTempo, std::memory_order_relaxed);
    m_pubConfidence.store(m_fConfidence, std::memory_order_relaxed);
    m_pubCounter.store(m_nCounter, std::memory_order_relaxed);
    m_pubLastStep.store(m_dLastStep, std::memory_order_relaxed);
}

// Index 4 is write-only (reset), and unknown indices read as 0.
double TempoTracker::getParameter(int nIndex) const {
    switch (nIndex) {
        case 0:
            return m_pubTempo.load(std::memory_order_relaxed);
        case 1:
            return m_pubConfidence.load(std::memory_order_relaxed);
        case 2:
            return m_pubCounter.load(std::memory_order_relaxed);
        case 3:
            return m_pubLastStep.load(std::memory_order_relaxed);
        case 5:
            return m_bRefine.load(std::memory_order_relaxed) ? 1.0 : 0.0;
        default:
            return 0.0;
    }
}

void TempoTracker::setParameter(int nIndex, double dValue) {
    if (nIndex == 4)
        reset();
    else if (nIndex == 5)
        m_bRefine.store(dValue == 1.0, std::memory_order_relaxed);
}

}  // namespace beatgauge
