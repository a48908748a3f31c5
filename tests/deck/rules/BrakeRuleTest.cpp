// The brake's rate steps on their own: a straight fall from the starting rate to 400 Hz over the
// time the brake slider's label gives, taken from the time since the brake began.
#include <gtest/gtest.h>

#include "deck/BrakeRule.h"

using brake::rateAt;

TEST(BrakeRule, TheLabelsTimeIsTheSlidersValueInTenthsOfASecond) {
    EXPECT_DOUBLE_EQ(brake::durationMs(5), 500);
    EXPECT_DOUBLE_EQ(brake::durationMs(25), 2500);
    EXPECT_DOUBLE_EQ(brake::durationMs(41), 4100);
    EXPECT_DOUBLE_EQ(brake::durationMs(100), 10000);
}

TEST(BrakeRule, TheRateFallsInAStraightLineAndTheBrakeEndsWhenItsTimeIsUp) {
    struct Case {
        int startHz;
        double durationMs, elapsedMs;
        std::optional<std::int32_t> rate;
    };
    const Case cases[] = {
        {44100, 2500, 0, 44100},
        {44100, 2500, 1250, 22250},         // half way, half way down to 400 Hz
        {44100, 2500, 2499, 417},           // 44100 - 43700 x 0.9996 = 417.48
        {44100, 2500, 2500, std::nullopt},  // its time is up
        {44100, 2500, 9000, std::nullopt},
        {45864, 1000, 500, 23132},  // from a pitched rate
        {1764, 10000, 5000, 1082},
        {400, 2500, 0, std::nullopt},  // already at the end rate
        {300, 2500, 0, std::nullopt},
        {44100, 0, 0, std::nullopt},  // no brake time
        {44100, 2500, -5, 44100},     // a clock read before the start
        {44101, 2, 1, 22250},         // 22250.5: halves to even
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rateAt(c.startHz, c.durationMs, c.elapsedMs), c.rate)
            << c.startHz << " Hz, " << c.durationMs << " ms, at " << c.elapsedMs;
    }
}

// However the ticks fall, the time until the brake ends is the brake's time, to the tick.
TEST(BrakeRule, TicksAtAnyRateEndTheBrakeAtItsTime) {
    for (double duration : {500.0, 2500.0, 4100.0, 10000.0}) {
        for (double every : {5.0, 10.0, 37.0}) {
            double t = 0;
            int last = 44100;
            while (const auto r = rateAt(44100, duration, t)) {
                ASSERT_LE(*r, last);
                last = *r;
                t += every;
            }
            EXPECT_GE(t, duration);
            EXPECT_LT(t, duration + every) << duration << " every " << every;
        }
    }
}
