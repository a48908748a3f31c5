#include <gtest/gtest.h>

#include "beatgauge/AmdfEstimator.h"

using beatgauge::AmdfEstimator;

TEST(AmdfEstimator, LagsSpanFourBeatsFrom190To90Bpm) {
    AmdfEstimator a(12, 30, 80.0f, 190.0f);
    EXPECT_EQ(a.lastPosition(), 2500);
    EXPECT_EQ(a.minLag(), 105);
    EXPECT_EQ(a.maxLag(), 222);
    EXPECT_EQ(a.tempo(), 0.0f);
    EXPECT_EQ(a.score(), -1);
}

TEST(AmdfEstimator, ConstantOrSilentBandsPublishAZeroScoreAfterOneRun) {
    for (float value : {0.7f, 0.0f}) {
        SCOPED_TRACE(value);
        AmdfEstimator a(12, 30, 80.0f, 190.0f);
        const double start = 100.0;
        double t = start;
        for (; t < start + 30000.0; t += 11.61) {
            a.update(t, value);
            ASSERT_EQ(a.score(), -1) << t;
        }
        a.update(start + 30000.0, value);
        EXPECT_EQ(a.score(), 0);
        EXPECT_FLOAT_EQ(a.tempo(), 20000.0f / 105);  // the shortest of the equal lags
    }
}

TEST(AmdfEstimator, ALateUpdateFillsEveryDueStep) {
    AmdfEstimator a(12, 30, 80.0f, 190.0f);
    a.update(0.0, 0.5f);
    a.update(45000.0, 0.5f);  // all 2500 remaining steps at once, and no further
    EXPECT_EQ(a.score(), 0);
    EXPECT_FLOAT_EQ(a.tempo(), 20000.0f / 105);
}

TEST(AmdfEstimator, ClearingKeepsTheOpenRunGoing) {
    AmdfEstimator a(12, 30, 80.0f, 190.0f);
    a.update(0.0, 0.5f);
    a.update(6000.0, 0.5f);
    a.update(29000.0, 0.0f);
    a.clearResults();
    EXPECT_EQ(a.tempo(), 0.0f);
    a.update(100.0, 1.0f);  // the frame time went back: nothing to write
    a.update(29999.0, 0.5f);
    EXPECT_EQ(a.score(), -1);
    a.update(30000.0, 0.5f);  // the run still ends 30 s after it opened
    EXPECT_GT(a.score(), 0);
    EXPECT_GT(a.tempo(), 90.0f);
}
