// The tap-tempo dialog's arithmetic on its own: the interval table, its mean, the tempo at pitch
// 0 and the time-out.
#include <gtest/gtest.h>

#include "deck/TapTempo.h"

using namespace taptempo;

TEST(TapTempo, TheMeanCountsOnlySlotsAboveZero) {
    Intervals slots{};
    EXPECT_EQ(meanInterval(slots), std::nullopt);
    slots[0] = 500;
    slots[7] = 700;
    slots[8] = -3;  // never written by a tap, and no interval either
    EXPECT_DOUBLE_EQ(*meanInterval(slots), 600);
}

TEST(TapTempo, TheTempoIsThatOfTheMeanAtPitchZero) {
    struct Case {
        double meanMs, pitch, bpm;
    };
    for (Case c : {Case{500, 0, 120}, Case{500, 4, 120 / 1.04}, Case{600, 0, 100}, Case{500, -8, 120 / 0.92}})
        EXPECT_DOUBLE_EQ(tempoAtPitchZero(c.meanMs, c.pitch), c.bpm)
            << c.meanMs << " ms at " << c.pitch << " %";
}

TEST(TapTempo, IntervalsFillTheTableAndAFullTableGoesOnAsOneBlockOfItsMean) {
    Intervals slots{};
    std::int16_t index = 0;
    // Two taps within half a millisecond: an interval of 0, no mean yet.
    EXPECT_EQ(addInterval(slots, index, 0), std::nullopt);
    EXPECT_EQ(index, 1);
    EXPECT_DOUBLE_EQ(*addInterval(slots, index, 500), 500);
    EXPECT_DOUBLE_EQ(*addInterval(slots, index, 520), 510);
    EXPECT_EQ(index, 3);
    while (index != 59) addInterval(slots, index, 501);
    // The 60th interval: the mean is taken with it, then every slot holds it and writing starts
    // again at slot 0.
    const double mean = (500 + 520 + 501.0 * 56 + 499) / 59;
    EXPECT_DOUBLE_EQ(*addInterval(slots, index, 499), mean);
    EXPECT_EQ(index, 0);
    for (std::int32_t v : slots) EXPECT_EQ(v, 501);
    EXPECT_DOUBLE_EQ(*addInterval(slots, index, 561), 502);
    EXPECT_EQ(index, 1);
}

TEST(TapTempo, ASequenceTimesOutAfterMoreThanTwoBeatsWithoutATap) {
    EXPECT_FALSE(timedOut(1500, 500, 500));
    EXPECT_FALSE(timedOut(1000, 0, 500));
    EXPECT_TRUE(timedOut(1000.5, 0, 500));
    EXPECT_TRUE(timedOut(1501, 500, 500));
    // After a time-out the stopwatch stands and the last tap is 0: it stays timed out.
    EXPECT_TRUE(timedOut(1700, 0, 500));
}
