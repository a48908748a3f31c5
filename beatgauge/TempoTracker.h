// Picks onsets in the six lowest power-spectrum bins, lets one interval estimator per bin vote
// on a tempo every 500 ms, keeps a confidence value and steps a four-beat counter on the grid
// of the decided tempo and phase. Optionally refines a weak tempo with AMDF estimators.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "beatgauge/AmdfEstimator.h"
#include "beatgauge/IntervalEstimator.h"

namespace beatgauge {

class TempoTracker {
  public:
    static constexpr int kEstimators = 6;  // bins 0..5, the bass region
    static constexpr int kAmdfBands = 15;  // bands 0..14; band 15 takes no part

    // Allocates every estimator; throws std::bad_alloc when memory runs out.
    TempoTracker();
    virtual ~TempoTracker();

    TempoTracker(const TempoTracker&) = delete;
    TempoTracker& operator=(const TempoTracker&) = delete;

    // Feeding thread only: 512 power values, the frame time in ms and the 16 band values.
    void processFrame(const float* power, double t, const float* bands);
    // Not while a frame is processed.
    void reset();

    // Any thread, also while processFrame runs: each published value is read whole.
    double getParameter(int nIndex) const;
    // Not while a frame is processed.
    void setParameter(int nIndex, double dValue);

    IntervalEstimator& estimator(int i) { return *m_estimators[i]; }
    AmdfEstimator& amdf(int k) { return *m_amdf[k]; }
    double phase() const { return m_dPhase; }

  private:
    void clearState();
    void pickOnset(int i, float v, double t);
    void decide(double t);
    void chooseRefinement();
    void stepBeatCounter(double t);
    void publish();

    std::unique_ptr<IntervalEstimator> m_estimators[kEstimators];
    std::unique_ptr<AmdfEstimator> m_amdf[kAmdfBands];

    float m_heldMax[kEstimators] = {};
    double m_heldTime[kEstimators] = {};
    int m_votes[kEstimators] = {};

    // Working values of the feeding thread; published once per frame with their final values.
    float m_fTempo = 0.0f;
    float m_fConfidence = 0.0f;
    int32_t m_nCounter = 0;
    double m_dLastStep = 0.0;

    double m_dPhase = 0.0;
    float m_fPrevBestTempo = 0.0f;
    double m_dLastDecision = 0.0;
    double m_dLastFrame = 0.0;
    double m_dLastGrid = 0.0;

    std::atomic<bool> m_bRefine{false};
    std::atomic<float> m_pubTempo{0.0f};
    std::atomic<float> m_pubConfidence{0.0f};
    std::atomic<int32_t> m_pubCounter{0};
    std::atomic<double> m_pubLastStep{0.0};
};

}  // namespace beatgauge
