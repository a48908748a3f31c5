// The crossfade's and the channel fade-outs' steps on their own.
#include <gtest/gtest.h>

#include "mixer/FadeSteps.h"

using namespace fades;

TEST(FadeSteps, TheCrossfadeStartsAtTheHandingDecksEndAndTakes200Steps) {
    EXPECT_EQ(crossfadeStart(true), -100);
    EXPECT_EQ(crossfadeStart(false), 100);
    struct Case {
        std::int32_t fadeMs, interval;
    };
    // 5 s: 25 ms steps; 100 s: 500 ms; 0: no sweep; 8 s: 40 ms; halves go to even.
    for (Case c : {Case{5000, 25}, Case{100000, 500}, Case{0, 0}, Case{8000, 40}, Case{1000, 5}, Case{500, 2},
                   Case{700, 4}, Case{900, 4}})
        EXPECT_EQ(crossfadeInterval(c.fadeMs), c.interval) << c.fadeMs;
}

TEST(FadeSteps, TheCrossfaderStepsOnFromWhereItStandsUntilTheFarEnd) {
    EXPECT_EQ(crossfadeStep(-100, true), -99);
    EXPECT_EQ(crossfadeStep(37, true), 38);  // moved by hand: carried on from there
    EXPECT_EQ(crossfadeStep(99, true), 100);
    EXPECT_EQ(crossfadeStep(100, true), std::nullopt);
    EXPECT_EQ(crossfadeStep(100, false), 99);
    EXPECT_EQ(crossfadeStep(-99, false), -100);
    EXPECT_EQ(crossfadeStep(-100, false), std::nullopt);
    // From one end to the other: 200 steps, and one more ends the sweep.
    int x = crossfadeStart(true), steps = 0;
    while (const auto next = crossfadeStep(x, true)) {
        x = *next;
        ++steps;
    }
    EXPECT_EQ(steps, 200);
}

TEST(FadeSteps, AFadeOutReachesZeroInTheFadeSpeedTimeFromAnyFader) {
    struct Case {
        int fader, speed;
        std::optional<std::int32_t> interval;
    };
    // 10 s from 200: 50 ms steps; from 255: 39 ms; 25 s from 1: one step of 25 s; 0: nothing.
    for (Case c : {Case{200, 10, 50}, Case{255, 10, 39}, Case{1, 25, 25000}, Case{0, 10, std::nullopt},
                   Case{80, 5, 62}, Case{16, 10, 625}, Case{400, 1, 2}})
        EXPECT_EQ(fadeOutInterval(c.fader, c.speed), c.interval) << c.fader << " at " << c.speed;
    EXPECT_EQ(fadeOutStep(255), 254);
    EXPECT_EQ(fadeOutStep(1), 0);
    EXPECT_EQ(fadeOutStep(0), std::nullopt);
}
