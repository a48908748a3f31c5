/*
 * Tests TempoTracker by feeding it synthetic frames, or onsets pushed straight into its
 * estimators, and reading results through getParameter: index 0 as tempo, 1 as confidence, 2 as
 * beat count, 3 as the time of the latest beat step, and 5 as a switch. The helpers build steady
 * onset trains and run silent frames, so after pushSteady only the pushed onsets drive a decision.
 * Each test makes a fresh tracker, because decisions, aging and resets depend on everything fed
 * before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "beatgauge/TempoTracker.h"

using beatgauge::TempoTracker;

namespace {

// Milliseconds spanned by 512 samples at 44.1 samples per millisecond, about 11.61 ms; this is
// run's default step.
constexpr double kFrameMs = 512 / 44.1;

// Zero-initialised, so an untouched Frame is silence: no bin or band ever crosses a picker's
// threshold.
struct Frame {
    float power[512] = {};
    float bands[16] = {};
};

// Onsets every `gap` ms, ending at `last`, pushed straight into estimator i.
void pushSteady(TempoTracker& t, int i, double gap, int count, double last) {
    // Pushes oldest first: gap 500, count 20, last 10000 gives 500, 1000, …, 10000.
    for (int k = count - 1; k >= 0; --k) t.estimator(i).pushOnset(last - k * gap, true);
}

// Silent frames from `from` up to `to` (the pickers never fire on silence); `seen` runs after each.
void run(TempoTracker& t, double from, double to, double step = kFrameMs,
         const std::function<void(double)>& seen = nullptr) {
    Frame f;
    for (long k = 0;; ++k) {
        // Each time is derived from k rather than accumulated, so rounding does not build up over
        // thousands of frames; `to` itself is included when hit exactly.
        const double time = from + k * step;
        if (time > to) break;
        t.processFrame(f.power, time, f.bands);
        if (seen) seen(time);
    }
}

double tempo(const TempoTracker& t) {
    return t.getParameter(0);
}
double confidence(const TempoTracker& t) {
    return t.getParameter(1);
}

}  // namespace

TEST(TempoTracker, SilenceNeverTakesATempoAndTheConfidenceReadsZero) {
    auto t = std::make_unique<TempoTracker>();
    run(*t, kFrameMs, 20000.0, kFrameMs, [&](double) {
        ASSERT_EQ(tempo(*t), 0.0);
        ASSERT_EQ(confidence(*t), 0.0);
        ASSERT_EQ(t->getParameter(2), 0.0);
    });
    // A newestOnset of 0.0 here means the estimator never recorded an onset.
    for (int i = 0; i < TempoTracker::kEstimators; ++i) EXPECT_EQ(t->estimator(i).newestOnset(), 0.0);
}

TEST(TempoTracker, PicksTheLoudestFrameOfEachStretchAboveTheThreshold) {
    auto t = std::make_unique<TempoTracker>();
    Frame f;
    // Bin 3 swells over three frames every 500 ms; its loudest frame is the middle one.
    std::vector<double> peaks;
    for (long k = 1; k < 1000; ++k) {
        const double time = k * 10.0;
        // 50 frames of 10 ms make one 500 ms beat (120 BPM); the frames at 0, 1 and 2 give 400,
        // 1000, 600, so only the middle one is a peak.
        const long inBeat = k % 50;
        f.power[3] = inBeat == 0 ? 400.0f : inBeat == 1 ? 1000.0f : inBeat == 2 ? 600.0f : 0.0f;
        if (inBeat == 1) peaks.push_back(time);
        t->processFrame(f.power, time, f.bands);
    }
    const std::vector<double>& h = t->estimator(3).history();
    ASSERT_GT(h.back(), 0.0);
    // Checks the ten newest onsets in the history; each must be a recorded peak time, not a rising
    // or falling frame.
    for (size_t k = h.size() - 10; k < h.size(); ++k)
        EXPECT_NE(std::find(peaks.begin(), peaks.end(), h[k]), peaks.end()) << h[k];
    EXPECT_FLOAT_EQ(t->estimator(3).tempo(), 120.0f);
    // Only bin 3 changes, and estimator 0 must stay untouched by it.
    EXPECT_EQ(t->estimator(0).newestOnset(), 0.0);
    EXPECT_FLOAT_EQ(tempo(*t), 120.0f);
}

TEST(TempoTracker, FirstDecisionNeverTakesATempoTheSecondDoes) {
    auto t = std::make_unique<TempoTracker>();
    for (int i = 0; i < TempoTracker::kEstimators; ++i) pushSteady(*t, i, 500.0, 20, 10000.0);
    // All estimators got the same train, so they share this score.
    const int score = t->estimator(0).score();
    ASSERT_GT(score, 0);
    const double start = 10010.0;
    run(*t, start, start + 2000.0, 10.0, [&](double now) {
        if (now <= start + 500.0) {
            ASSERT_EQ(tempo(*t), 0.0) << now;
        } else {
            ASSERT_FLOAT_EQ(tempo(*t), 120.0f) << now;
        }
    });
    // Integer halving: score 7 gives 7 + 5 * 3 = 22; the result is capped at 99.
    EXPECT_EQ(confidence(*t), std::min(99, score + 5 * (score / 2)));
}

TEST(TempoTracker, TiedWinnersAreAveragedOnlyWhenLessThan2BpmApart) {
    struct Case {
        float other;
        float taken;
    };
    // Pairs are just inside and exactly at 2 BPM on each side: 121.9 averages to 120.95, while
    // 122.0 leaves 120.
    for (Case c : {Case{121.9f, (120.0f + 121.9f) / 2}, Case{122.0f, 120.0f},
                   Case{118.1f, (120.0f + 118.1f) / 2}, Case{118.0f, 120.0f}}) {
        SCOPED_TRACE(c.other);
        auto t = std::make_unique<TempoTracker>();
        pushSteady(*t, 0, 500.0, 11, 30000.0);
        pushSteady(*t, 1, 60000.0 / c.other, 11, 30000.0);
        // A tie needs equal scores; otherwise the test would not reach the averaging rule.
        ASSERT_EQ(t->estimator(0).score(), t->estimator(1).score());
        run(*t, 30010.0, 31100.0);
        EXPECT_NEAR(tempo(*t), c.taken, 1e-4);
        // Averaging does not add the tied votes: confidence is a single estimator's score.
        EXPECT_EQ(confidence(*t), t->estimator(0).score());
    }
}

TEST(TempoTracker, AnEstimatorAtTheRangeBoundGetsNoVotesOfItsOwn) {
    auto t = std::make_unique<TempoTracker>();
    // Estimator 0 at exactly 190 BPM (19 beats over 6000 ms), estimator 1 just inside.
    std::vector<double> times{20000.0, 20320.0};
    // 18 evenly spaced points from 20320 that reach 26000, giving 20 onsets and 19 gaps over 6000
    // ms from 20000: 19 * 60000 / 6000 = 190.
    for (int k = 1; k <= 18; ++k) times.push_back(20320.0 + k * (5680.0 / 18));
    // Set exactly so rounding in k * (5680 / 18) cannot leave the span a hair off 6000 ms.
    times.back() = 26000.0;
    times.push_back(26300.0);
    for (double x : times) t->estimator(0).pushOnset(x, true);
    ASSERT_EQ(t->estimator(0).tempo(), 190.0f);
    pushSteady(*t, 1, 60000.0 / 189.9, 11, 26300.0);
    run(*t, 26310.0, 27400.0);
    EXPECT_NEAR(tempo(*t), 189.9, 1e-3);  // the winner is estimator 1, not the tie
    // Estimator 0 adds only half its score (integer division) to the winner and casts none of its
    // own.
    EXPECT_EQ(confidence(*t), t->estimator(1).score() + t->estimator(0).score() / 2);
}

TEST(TempoTracker, EstimatesAgeThirtySecondsAfterTheirNewestOnset) {
    auto t = std::make_unique<TempoTracker>();
    // Onsets at 1500 through 5000; aging is measured from the newest, 5000, so it falls due at
    // 35000.
    pushSteady(*t, 0, 500.0, 8, 5000.0);
    const int score = t->estimator(0).score();
    ASSERT_EQ(score, 6);
    run(*t, 5010.0, 34990.0, 10.0);
    EXPECT_EQ(t->estimator(0).score(), score);  // not yet
    EXPECT_FLOAT_EQ(confidence(*t), score);

    run(*t, 35000.0, 35600.0, 10.0);
    EXPECT_EQ(t->estimator(0).score(), 0);
    EXPECT_EQ(t->estimator(0).newestOnset(), 0.0);
    EXPECT_FLOAT_EQ(t->estimator(0).tempo(), 120.0f);

    // With all votes 0 the confidence decays by 0.12 per decision until the winner is taken again.
    double lowest = 100.0;
    // Tracks the minimum confidence over every frame while it decays back toward the re-taken
    // winner.
    run(*t, 35610.0, 70000.0, 10.0, [&](double) { lowest = std::min(lowest, confidence(*t)); });
    EXPECT_LT(lowest, 0.12);
    EXPECT_GT(lowest, -0.13);
    EXPECT_EQ(confidence(*t), 0.0);
    EXPECT_FLOAT_EQ(tempo(*t), 120.0f);  // estimator 0's last tempo, alone
}

TEST(TempoTracker, BeatCounterStepsOnThe120BpmGridThroughPhase1000) {
    for (double step : {10.0, kFrameMs}) {
        SCOPED_TRACE(step);
        auto t = std::make_unique<TempoTracker>();
        // The best chain runs 500, 1000, 1500 ms and ends on a long gap: tempo 120, phase 1000.
        for (double x : {500.0, 1000.0, 1500.0, 2240.0, 2980.0, 3720.0}) t->estimator(0).pushOnset(x, true);
        ASSERT_FLOAT_EQ(t->estimator(0).tempo(), 120.0f);
        ASSERT_EQ(t->estimator(0).phase(), 1000.0);

        std::vector<double> steps;
        std::vector<int> counts;
        // The two steps check that beat timing does not depend on landing exactly on grid points.
        run(*t, 3730.0, 8000.0, step, [&](double now) {
            const int count = static_cast<int>(t->getParameter(2));
            ASSERT_GE(count, 0);
            ASSERT_LE(count, 4);
            // Records a step when the count first leaves 0, then whenever parameter 3 changes.
            if (steps.empty() ? count != 0 : t->getParameter(3) != steps.back()) {
                steps.push_back(t->getParameter(3));
                counts.push_back(count);
                EXPECT_EQ(steps.back(), now);
            }
        });
        ASSERT_EQ(t->phase(), 1000.0);
        ASSERT_GE(steps.size(), 8u);
        // After the first step each one falls on the first frame at or after a grid point.
        for (size_t k = 1; k < steps.size(); ++k) {
            // The nearest grid point at or below the step; the 1e-9 keeps an exact 4000 from
            // flooring to 3500. Example: a step at 4005 gives floor(6.01) = 6, so 4000, and 4005 -
            // 10 < 4000 holds.
            const double grid = 1000.0 + 500.0 * std::floor((steps[k] - 1000.0) / 500.0 + 1e-9);
            EXPECT_GE(steps[k], grid);
            EXPECT_LT(steps[k] - step, grid);
            // Counts cycle 1 to 4 after the first: if counts[0] is 2, then 3, 4, 1, 2 follow.
            EXPECT_EQ(counts[k], static_cast<int>(counts[0] + k - 1) % 4 + 1);
        }
    }
}

TEST(TempoTracker, FrameTimeThatDoesNotAdvanceResetsFirst) {
    auto t = std::make_unique<TempoTracker>();
    pushSteady(*t, 2, 500.0, 20, 10000.0);
    run(*t, 10010.0, 12000.0, 10.0);
    ASSERT_GT(tempo(*t), 0.0);
    // Set before the repeated time to show that the reset keeps this parameter.
    t->setParameter(5, 1.0);
    Frame f;
    t->processFrame(f.power, 12000.0, f.bands);  // the same time again
    EXPECT_EQ(tempo(*t), 0.0);
    EXPECT_EQ(t->getParameter(2), 0.0);
    EXPECT_EQ(t->estimator(2).score(), 0);
    EXPECT_EQ(t->getParameter(5), 1.0);
}

TEST(TempoTracker, RefinementTakesAWeakTempoOnlyWhenSwitchedOn) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        auto t = std::make_unique<TempoTracker>();
        t->setParameter(5, on ? 1.0 : 0.0);
        Frame f;
        // Every band repeats each 1920 ms: four beats at 125 BPM, lag 160 steps. The edges
        // fall between steps, so frames land on either side of them and the sums are not 0.
        for (long k = 1; k * kFrameMs < 31000.0; ++k) {
            const double time = k * kFrameMs;
            // The + 5 moves every edge off the 10 ms grid; each band is high for 250 ms of every
            // 1920 ms.
            for (float& b : f.bands) b = std::fmod(time + 5.0, 1920.0) < 250.0 ? 1.0f : 0.1f;
            t->processFrame(f.power, time, f.bands);
            // Whether switched on or not, no tempo may be taken before 30 s of frames.
            if (time < 30000.0) {
                ASSERT_EQ(tempo(*t), 0.0) << time;
            }
        }
        if (on) {
            EXPECT_NEAR(tempo(*t), 125.0, 0.01);
            EXPECT_FLOAT_EQ(confidence(*t), 12.0f);
            EXPECT_GT(t->amdf(0).score(), 0);
        } else {
            EXPECT_EQ(tempo(*t), 0.0);
            // A score of -1 marks the analysis as never run while the switch is off.
            EXPECT_EQ(t->amdf(0).score(), -1);
        }
    }
}
