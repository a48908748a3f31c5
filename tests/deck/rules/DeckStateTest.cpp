// The deck's state parts on their own, without a window: the pitch's rate and range, the fast
// scans' steps, the tempo a load and the detector leave, the echo's tapped delay and the cue set.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "deck/CueSet.h"
#include "deck/DeckPitch.h"
#include "deck/DeckTempo.h"
#include "deck/DeckTransport.h"
#include "deck/DelayTap.h"

// The cases fit percent = slider / 100 × range and rate = 44100 × (1 + percent / 100): 9 at 50
// gives 4.5 %, and 44100 × 1.045 = 46084.5 rounds to the even 46084, as 44320.5 goes to 44320.
TEST(DeckPitch, TheSlidersPitchIsItsShareOfTheRangeAndTheRateRoundsHalvesToEven) {
    struct Case {
        double range;
        int slider;
        double percent;
        std::int32_t hz;
    };
    const Case cases[] = {
        {8, 100, 8, 47628},    {8, -100, -8, 40572}, {8, 1, 0.08, 44135}, {8, 0, 0, 44100},
        {96, -100, -96, 1764}, {1, 50, 0.5, 44320},  {9, 50, 4.5, 46084},  // 46084.5 goes to even
    };
    for (const Case& c : cases) {
        DeckPitch p;
        p.trackRate = 44100;
        p.range = c.range;
        EXPECT_DOUBLE_EQ(p.percent(c.slider), c.percent) << c.range << " / " << c.slider;
        EXPECT_EQ(p.rate(p.percent(c.slider)), c.hz) << c.range << " / " << c.slider;
    }
    // With trackRate left at its default the rate is 0 for any percent.
    EXPECT_EQ(DeckPitch{}.rate(8), 0);  // no track: no rate
}

TEST(DeckPitch, TheRangeStepsByOnePercentAndStaysAtItsLimits) {
    struct Case {
        double from;
        bool widen, moves;
        double to;
    };
    // The range moves one step within 1..96; at either limit the call returns false and leaves it
    // where it is.
    const Case cases[] = {
        {8, true, true, 9},  {95, true, true, 96}, {96, true, false, 96},
        {8, false, true, 7}, {2, false, true, 1},  {1, false, false, 1},
    };
    for (const Case& c : cases) {
        DeckPitch p;
        p.range = c.from;
        EXPECT_EQ(c.widen ? p.widen() : p.narrow(), c.moves) << c.from << (c.widen ? " wider" : " narrower");
        EXPECT_DOUBLE_EQ(p.range, c.to) << c.from << (c.widen ? " wider" : " narrower");
    }
}

TEST(DeckTransport, FastScansStep200MsThen400MsAfter50StepsAndStandStillNearTheEnds) {
    struct Case {
        bool forward;
        std::int32_t stepsTaken, t;
        std::optional<std::int32_t> next;
    };
    // Steps are 200 ms while fewer than 50 were taken and 400 ms from the 50th on. Forward needs
    // the new time below the length (9799 goes to 9999, but 9800 would reach 10000); rewind needs
    // it above 0 (201 goes to 1, but 200 would reach 0).
    const Case cases[] = {
        {true, 0, 1000, 1200}, {true, 49, 1000, 1200},        {true, 50, 1000, 1400},
        {true, 0, 9799, 9999}, {true, 0, 9800, std::nullopt}, {true, 50, 9600, std::nullopt},
        {false, 0, 1000, 800}, {false, 49, 1000, 800},        {false, 50, 1000, 600},
        {false, 0, 201, 1},    {false, 0, 200, std::nullopt}, {false, 50, 400, std::nullopt},
    };
    for (const Case& c : cases) {
        DeckTransport tr;
        (c.forward ? tr.fastForwardSteps : tr.rewindSteps) = c.stepsTaken;
        const std::optional<std::int32_t> next =
            c.forward ? tr.fastForwardStep(c.t, 10000) : tr.rewindStep(c.t);
        const std::string what = std::string(c.forward ? "forward" : "rewind") + " after " +
                                 std::to_string(c.stepsTaken) + " steps at " + std::to_string(c.t);
        EXPECT_EQ(next, c.next) << what;
        // A step is counted only when one is taken.
        EXPECT_EQ(c.forward ? tr.fastForwardSteps : tr.rewindSteps, c.stepsTaken + (c.next ? 1 : 0)) << what;
    }

    // Turning either scan on resets its count from 70 to 0, so the 200 ms steps start over;
    // scanning() is true while a scan is on or dragging is set.
    DeckTransport tr;
    tr.fastForwardSteps = tr.rewindSteps = 70;
    tr.setFastForward(true);
    tr.setRewind(true);
    EXPECT_EQ(tr.fastForwardSteps, 0);
    EXPECT_EQ(tr.rewindSteps, 0);
    EXPECT_TRUE(tr.scanning());
    tr.setFastForward(false);
    tr.setRewind(false);
    EXPECT_FALSE(tr.scanning());
    tr.dragging = true;
    EXPECT_TRUE(tr.scanning());
}

// What the tempo reads after a load and the detector's readings, from a deck at 120.
TEST(DeckTempo, ALoadsTempoStaysUntilTheDetectorDecides) {
    struct Case {
        const char* what;
        double stored, reading, bpm;
    };
    // take replaces the 120 even with a stored 0, while read replaces it only with a nonzero
    // reading, so 0 means undecided.
    const Case cases[] = {
        {"record, detector undecided", 128, 0, 128},
        {"record, detector decided", 128, 131.5, 131.5},
        {"no record (or one without a tempo), detector undecided", 0, 0, 0},
        {"no record, detector decided", 0, 97, 97},
    };
    for (const Case& c : cases) {
        DeckTempo t;
        t.bpm = 120;
        t.take(c.stored);
        t.read(c.reading);
        EXPECT_DOUBLE_EQ(t.bpm, c.bpm) << c.what;
        // Once read, only a decided detector changes it.
        t.read(0);
        EXPECT_DOUBLE_EQ(t.bpm, c.bpm) << c.what;
    }
}

TEST(DelayTap, TwoClicksSetTheDelayUpTo2sAndOneBeatFollowsTheTempo) {
    struct Case {
        std::int64_t gapMs;
        std::int32_t delay;
    };
    // Gaps up to 2000 ms become the delay as they are, 2600 is cut to 2000, and a 0 gap gives 0.
    for (const Case c : {Case{480, 480}, Case{0, 0}, Case{2000, 2000}, Case{2600, 2000}}) {
        std::int64_t now = 0;
        DelayTap tap;
        EXPECT_EQ(tap.delayMs(), 150);
        // With 1000 where the rack test's tenth-of-a-millisecond watch has 10000, now counts
        // milliseconds.
        tap.watch().emplace(clsTimer::Source{1000, [&now] { return now; }, {}});
        // The first click only starts tapping and reports no delay set; the second ends it and
        // reports one.
        EXPECT_FALSE(tap.click());
        EXPECT_TRUE(tap.tapping());
        EXPECT_EQ(tap.delayMs(), 0);  // the echo runs at 0 ms meanwhile
        now += c.gapMs;
        EXPECT_TRUE(tap.click());
        EXPECT_FALSE(tap.tapping());
        EXPECT_EQ(tap.delayMs(), c.delay) << c.gapMs;
    }

    struct Beat {
        double bpm;
        bool set;
        std::int32_t delay;
    };
    // oneBeat sets 60000 / bpm rounded to the nearest ms: 128 gives 468.75, so 469, and 90 gives
    // 666.7, so 667; bpm 0 returns false and keeps the starting 150.
    for (const Beat b :
         {Beat{120, true, 500}, Beat{128, true, 469}, Beat{90, true, 667}, Beat{0, false, 150}}) {
        DelayTap tap;
        EXPECT_EQ(tap.oneBeat(b.bpm), b.set) << b.bpm;
        EXPECT_EQ(tap.delayMs(), b.delay) << b.bpm;
    }
}

TEST(CueSet, TheIndexCaptionNamesTheSlotAndTheButtonsStopAtSlots1And10) {
    struct Case {
        const char* caption;
        int slot;
        std::optional<int> up, down;
    };
    // slotOf rounds the caption to a whole number (2.5 gives 2), clamps it to 1..10 and reads a
    // non-number such as "x" as 1; stepped moves one slot from there and gives nothing past 1 or
    // 10.
    const Case cases[] = {
        {"1", 1, 2, std::nullopt},
        {"2", 2, 3, 1},
        {"10", 10, std::nullopt, 9},
        {"2.5", 2, 3, 1},
        {"3.5", 4, 5, 3},  // to the nearest, halves to even
        {"0", 1, 2, std::nullopt},
        {"11", 10, std::nullopt, 9},
        {"", 1, 2, std::nullopt},
        {"x", 1, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CueSet::slotOf(c.caption), c.slot) << '"' << c.caption << '"';
        EXPECT_EQ(CueSet::stepped(c.caption, 1), c.up) << '"' << c.caption << '"';
        EXPECT_EQ(CueSet::stepped(c.caption, -1), c.down) << '"' << c.caption << '"';
    }

    // Cues are kept per side and slot; times is indexed from 0, so slot 10 sits at [9].
    CueSet cues;
    cues.set(false, 1, 1500);
    cues.set(true, 10, 9000);
    EXPECT_EQ(cues.at(false, 1), 1500);
    EXPECT_EQ(cues.at(true, 10), 9000);
    EXPECT_EQ(cues.at(true, 1), 0);  // the sides are apart and start unset
    EXPECT_EQ(cues.times(true)[9], 9000);
}
