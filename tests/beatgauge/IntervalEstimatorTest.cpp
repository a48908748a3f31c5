/*
 * Pushes onset times in milliseconds into an IntervalEstimator set up for 80 to 190 BPM, and
 * checks the tempo, score and phase it derives from chains of intervals. The score counts the
 * beats in the chosen chain. A long gap that halves into range counts as two beats, an onset
 * inside a beat merges away, and the newest onset never joins the chain. age() empties the history
 * but keeps tempo and phase; reset() also clears the phase and the picker's slow average, but
 * keeps its threshold and mix factor.
 */
#include <gtest/gtest.h>

#include <vector>

#include "beatgauge/IntervalEstimator.h"

using beatgauge::IntervalEstimator;

namespace {

IntervalEstimator makeEstimator() {
    return IntervalEstimator(80.0f, 190.0f, 100, 0.9f, true);
}

// Onset times from a start time and a list of gaps.
std::vector<double> fromGaps(double start, const std::vector<double>& gaps) {
    // Each gap is added to the previous time, so start 20000 with gaps {500, 500} gives 20000,
    // 20500 and 21000.
    std::vector<double> t{start};
    for (double g : gaps) t.push_back(t.back() + g);
    return t;
}

// count onsets need count - 1 gaps, so count must be at least 1.
std::vector<double> every(double gap, int count, double start = 20000.0) {
    return fromGaps(start, std::vector<double>(count - 1, gap));
}

void pushAll(IntervalEstimator& e, const std::vector<double>& times) {
    for (double t : times) e.pushOnset(t, true);
}

}  // namespace

TEST(IntervalEstimator, SteadyOnsetsGive120WithTheWholeChain) {
    IntervalEstimator e = makeEstimator();
    pushAll(e, every(500.0, 101));
    EXPECT_EQ(e.history().size(), 101u);
    EXPECT_FLOAT_EQ(e.tempo(), 120.0f);
    // 101 onsets fill entries 0 to 100. The chain runs over entries 0 to 99, giving 99 beats and
    // leaving the newest out, and the phase is entry 98.
    EXPECT_EQ(e.score(), 99);
    EXPECT_EQ(e.phase(), e.history()[98]);
}

TEST(IntervalEstimator, ChainsBridgeMissedBeatsAndMergeExtraOnsets) {
    struct Case {
        const char* name;
        std::vector<double> gaps;
        int beats;
    };
    // A 1000 ms gap halves and counts two beats; an onset 200 ms into a beat merges away.
    const Case cases[] = {
        {"every fourth missing", {500, 500, 1000, 500, 500, 1000, 500, 500, 1000, 500, 500}, 14},
        {"extra onsets", {500, 200, 300, 500, 500, 200, 300, 500, 200, 300, 500, 500}, 9},
        {"jitter within 20 ms", {500, 519, 481, 500, 520, 480, 500, 500}, 8},
    };
    // Every fourth missing has eight 500 ms gaps and three 1000 ms gaps, so 8 + 2 * 3 = 14 beats.
    // Extra onsets pair 200 and 300 ms into one beat, 9 beats in all. The jitter gaps sum to 4000
    // ms over 8 beats, which is exactly 120 BPM.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IntervalEstimator e = makeEstimator();
        std::vector<double> times = fromGaps(20000.0, c.gaps);
        times.push_back(times.back() + 500.0);  // the newest onset does not take part yet
        pushAll(e, times);
        EXPECT_NEAR(e.tempo(), 120.0f, 0.01f);
        EXPECT_EQ(e.score(), c.beats);
    }
}

TEST(IntervalEstimator, RangeBoundsOfTheFirstIntervalAndOfTheChain) {
    // The shortest beat is 60000/190 ms, about 315.8 ms, and the longest is 750 ms. A first
    // interval exactly at either end is refused, yet a chain averaging exactly 80 or 190 BPM is
    // taken.
    const double shortest = 60000.0 / 190.0f;
    struct Case {
        const char* name;
        std::vector<double> times;
        float tempo;
        int score;
    };
    const Case cases[] = {
        // 1600 ms halves to 800, still above 750: no chain from that start.
        {"first interval 1600 ms", fromGaps(20000.0, {1600, 500, 500, 500, 500}), 0.0f, 0},
        {"first interval exactly 750 ms", every(750.0, 6, 750.0), 0.0f, 0},
        // Times k * shortest keep the first difference exact.
        {"first interval exactly 60000/190 ms",
         {shortest, 2 * shortest, 3 * shortest, 4 * shortest, 5 * shortest, 6 * shortest},
         0.0f,
         0},
        // 748 ms, then 1502 ms halved to 751: three beats over 2250 ms is exactly 80 BPM.
        {"chain of exactly 80 BPM", fromGaps(20000.0, {748, 1502, 100, 1150, 500}), 80.0f, 3},
        // Nineteen beats over exactly 6000 ms are exactly 190 BPM.
        {"chain of exactly 190 BPM",
         [] {
             // 20000 then 20320 gives a 320 ms first interval, just inside the range. Eighteen
             // equal steps reach 26000, pinned exactly so that 19 beats span 6000 ms, and 26300 is
             // the newest onset, which is left out.
             std::vector<double> t = fromGaps(20000.0, {320});
             for (int k = 1; k <= 18; ++k) t.push_back(20320.0 + k * (5680.0 / 18));
             t.back() = 26000.0;
             t.push_back(26300.0);
             return t;
         }(),
         190.0f, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IntervalEstimator e = makeEstimator();
        pushAll(e, c.times);
        EXPECT_EQ(e.tempo(), c.tempo);
        EXPECT_EQ(e.score(), c.score);
    }
}

TEST(IntervalEstimator, NeedsSixOnsetsAndLeavesTheNewestOut) {
    IntervalEstimator e = makeEstimator();
    const std::vector<double> times = every(500.0, 6);
    for (int i = 0; i < 5; ++i) {
        e.pushOnset(times[i], true);
        EXPECT_EQ(e.score(), 0) << "after onset " << i + 1;
        EXPECT_EQ(e.tempo(), 0.0f);
    }
    e.pushOnset(times[5], true);
    EXPECT_EQ(e.score(), 4);  // entries 95 to 99
    EXPECT_FLOAT_EQ(e.tempo(), 120.0f);
    // The phase is entry 98, which is times[3] here, as it is with the full history.
    EXPECT_EQ(e.phase(), times[3]);
}

TEST(IntervalEstimator, PhaseStaysWhenNoChainQualifiesAndAgeingKeepsTempoAndPhase) {
    IntervalEstimator e = makeEstimator();
    pushAll(e, every(500.0, 8));
    const double phase = e.phase();
    e.age();
    EXPECT_EQ(e.score(), 0);
    EXPECT_FLOAT_EQ(e.tempo(), 120.0f);
    EXPECT_EQ(e.phase(), phase);
    for (double t : e.history()) EXPECT_EQ(t, 0.0);

    // After age() the history is zeroed, so this lone onset has no interval to form a chain from.
    e.pushOnset(90000.0, true);  // no chain: tempo and score 0, the phase stays
    EXPECT_EQ(e.tempo(), 0.0f);
    EXPECT_EQ(e.score(), 0);
    EXPECT_EQ(e.phase(), phase);

    e.picker.fThreshold = 5.0f;
    e.picker.fMixFactor = 0.3f;
    e.picker.fSlowAverage = 2.0f;
    e.reset();
    EXPECT_EQ(e.phase(), 0.0);
    EXPECT_EQ(e.picker.fSlowAverage, 0.0f);
    EXPECT_EQ(e.picker.fThreshold, 5.0f);
    EXPECT_EQ(e.picker.fMixFactor, 0.3f);
}
