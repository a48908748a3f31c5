// The beat match on its own: the first-order form, its refusals and its rounding.
#include <gtest/gtest.h>

#include "mixer/BeatMatch.h"

using beatmatch::Match;
using Outcome = beatmatch::Match::Outcome;

TEST(BeatMatch, TheSliderPositionOfTheFirstOrderPercentage) {
    struct Case {
        double bpm, other, otherPitch, range;
        int slider;
    };
    const Case cases[] = {
        {120, 125, 0, 8, 50},    // need 4.0 %: deck 1 then plays at 124.8 BPM
        {125, 120, 0, 8, -52},   // -4.1666 %: -52.08
        {120, 125, 2.0, 8, 74},  // against 127.5: 73.53
        {120, 126, 0, 16, 30},   // 29.76
        {128, 128, 0, 8, 0},     // equal tempos
        {100, 108, 0, 8, 93},    // 92.59
    };
    for (const Case& c : cases) {
        const Match m = beatmatch::match(c.bpm, c.other, c.otherPitch, c.range);
        ASSERT_EQ(m.outcome, Outcome::Matched) << c.bpm << " to " << c.other;
        EXPECT_EQ(m.slider, c.slider)
            << c.bpm << " to " << c.other << " at " << c.otherPitch << " %, range " << c.range;
    }
}

// The slider's ends themselves are accepted; beyond them the range to ask for comes from |s|.
TEST(BeatMatch, BeyondTheSlidersEndsTheRangeToAskFor) {
    struct Case {
        double bpm, other, range;
        Outcome outcome;
        int value;  // the slider, or the range asked for
    };
    const Case cases[] = {
        {92, 100, 8, Outcome::Matched, 100},      // s exactly 100
        {108, 100, 8, Outcome::Matched, -100},    // s exactly -100
        {100, 120, 8, Outcome::NeedsRange, 18},   // 16.67 %: R(16.67) + 1
        {140, 120, 8, Outcome::NeedsRange, 18},   // -16.67 %: slowing down, still a positive number
        {100, 200, 8, Outcome::NeedsRange, 51},   // 50 %
        {120, 130.5, 8, Outcome::NeedsRange, 9},  // s 100.57: R(8.05) + 1
        {100, 108.7, 8, Outcome::NeedsRange, 9},  // s 100.05, which would round onto the slider
    };
    for (const Case& c : cases) {
        const Match m = beatmatch::match(c.bpm, c.other, 0, c.range);
        ASSERT_EQ(m.outcome, c.outcome) << c.bpm << " to " << c.other;
        EXPECT_EQ(c.outcome == Outcome::Matched ? m.slider : m.percent, c.value)
            << c.bpm << " to " << c.other;
    }
}

TEST(BeatMatch, RefusesWithoutATempoOnEitherDeckAndWithoutNumbers) {
    EXPECT_EQ(beatmatch::match(0, 120, 0, 8).outcome, Outcome::NoTempo);
    EXPECT_EQ(beatmatch::match(120, 0, 0, 8).outcome, Outcome::NoTempo);
    EXPECT_EQ(beatmatch::match(0, 0, std::nullopt, std::nullopt).outcome, Outcome::NoTempo);
    EXPECT_EQ(beatmatch::match(120, 125, std::nullopt, 8).outcome, Outcome::NoReading);
    EXPECT_EQ(beatmatch::match(120, 125, 0, std::nullopt).outcome, Outcome::NoReading);
    EXPECT_EQ(beatmatch::match(120, 125, 0, 0.4).outcome, Outcome::NoReading);   // a range of 0
    EXPECT_EQ(beatmatch::match(120, 125, -100, 8).outcome, Outcome::NoReading);  // the other deck stands
}

// The range reads as the nearest whole number, halves to even; the slider likewise.
TEST(BeatMatch, TheRangeAndTheSliderRoundHalvesToEven) {
    // 120 to 125: need 4 %; range 8.5 reads as 8 (slider 50), 9.5 as 10 (slider 40).
    EXPECT_EQ(beatmatch::match(120, 125, 0, 8.5).slider, 50);
    EXPECT_EQ(beatmatch::match(120, 125, 0, 9.5).slider, 40);
    // 0.5 % and 1.5 % of range 4: s 12.5 and 37.5.
    EXPECT_EQ(beatmatch::match(99.5, 100, 0, 4).slider, 12);  // 12.5 goes to 12
    EXPECT_EQ(beatmatch::match(98.5, 100, 0, 4).slider, 38);  // 37.5 goes to 38
}
