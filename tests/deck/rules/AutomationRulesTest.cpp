// The automation tick's decisions on their own: the cue-out trigger, the effects near the end, the
// end of the track and the overlap hand-over.
#include <gtest/gtest.h>

#include "deck/AutomationRules.h"

using namespace automation;

namespace {

// A 12 s track playing at 6 s, trigger armed on 4 s, the other deck idle with a track.
DeckMoment playingAt(std::int32_t positionMs) {
    DeckMoment m;
    m.playing = true;
    m.triggerArmed = true;
    m.cueOutMs = 4000;
    m.positionMs = positionMs;
    m.lengthMs = 12000;
    m.otherIdle = true;
    m.otherHasTrack = true;
    m.overlapMs = 5000;
    return m;
}

}  // namespace

TEST(AutomationRules, CueOutTriggerFiresOnlyStrictlyPastAnArmedPointWithTheOtherDeckIdle) {
    struct Case {
        const char* what;
        void (*change)(DeckMoment&);
        bool fires;
    };
    const Case cases[] = {
        {"past the point", [](DeckMoment&) {}, true},
        {"at the point", [](DeckMoment& m) { m.positionMs = 4000; }, false},
        {"one ms past", [](DeckMoment& m) { m.positionMs = 4001; }, true},
        {"slot empty", [](DeckMoment& m) { m.cueOutMs = 0; }, false},
        {"not armed", [](DeckMoment& m) { m.triggerArmed = false; }, false},
        {"not playing", [](DeckMoment& m) { m.playing = false; }, false},
        {"other deck plays", [](DeckMoment& m) { m.otherIdle = false; }, false},
        {"other deck empty", [](DeckMoment& m) { m.otherHasTrack = false; }, true},
    };
    for (const Case& c : cases) {
        DeckMoment m = playingAt(6000);
        c.change(m);
        EXPECT_EQ(cueOutFires(m), c.fires) << c.what;
    }
}

TEST(AutomationRules, AFiringTriggerCrossfadesInAutomaticMixingElseFadesOutWhenAsked) {
    struct Case {
        bool autoMix, autoFade, crossfade, fadeOut;
    };
    for (Case c : {Case{true, true, true, false}, Case{true, false, true, false},
                   Case{false, true, false, true}, Case{false, false, false, false}}) {
        DeckMoment m = playingAt(6000);
        m.autoMix = c.autoMix;
        m.autoFadeCueOut = c.autoFade;
        const CueOutRequest r = cueOutRequest(m);
        EXPECT_EQ(r.crossfade, c.crossfade) << c.autoMix << c.autoFade;
        EXPECT_EQ(r.fadeOut, c.fadeOut) << c.autoMix << c.autoFade;
    }
}

TEST(AutomationRules, EffectsGoInsideTheLast3000MsAndComeBackOutsideThem) {
    struct Case {
        std::int32_t remaining;
        bool fxOn, playing, remove, restore;
    };
    const Case cases[] = {
        {2999, true, true, true, false},   {3000, true, true, false, false},
        {3000, false, true, false, false}, {3001, false, true, false, true},
        {3001, true, true, false, false},  {2999, false, true, false, false},
        {2999, true, false, false, false}, {9000, false, false, false, false},
    };
    for (const Case& c : cases) {
        DeckMoment m = playingAt(12000 - c.remaining);
        m.fxOn = c.fxOn;
        m.playing = c.playing;
        EXPECT_EQ(removeEffects(m), c.remove) << c.remaining << " fx " << c.fxOn << " play " << c.playing;
        EXPECT_EQ(restoreEffects(m), c.restore) << c.remaining << " fx " << c.fxOn << " play " << c.playing;
    }
}

TEST(AutomationRules, TheTrackEnds50MsBeforeItsEndAndLoadsByTheMixingMode) {
    EXPECT_FALSE(endOfTrack(playingAt(11950)));
    EXPECT_TRUE(endOfTrack(playingAt(11951)));
    DeckMoment stopped = playingAt(11999);
    stopped.playing = false;
    EXPECT_FALSE(endOfTrack(stopped));
    // A stream that failed to open reports length 0: a playing deck is at its end.
    DeckMoment empty = playingAt(0);
    empty.lengthMs = 0;
    EXPECT_TRUE(endOfTrack(empty));

    DeckMoment m = playingAt(11999);
    EXPECT_EQ(endLoad(m), EndLoad::SameTrack);
    m.autoMix = true;
    EXPECT_EQ(endLoad(m), EndLoad::NextPlaylistTrack);
}

// The deck passes every point up to 50 ms before its end; a trigger there or later, or one that is
// not armed, will not fire.
TEST(AutomationRules, ATriggerWillFireOnlyArmedOnAPointTheDeckStillPasses) {
    struct Case {
        bool armed;
        std::int32_t cueOut;
        bool willFire;
    };
    const Case cases[] = {
        {true, 4000, true},    // behind the position: fires once the other deck is idle
        {true, 9000, true},    // ahead
        {true, 11950, true},   // the last point the deck surely passes
        {true, 11951, false},  // within the last 50 ms
        {true, 12000, false},  // at the end
        {true, 20000, false},  // beyond it (a file cut shorter)
        {false, 9000, false},  // not armed (unticked, or fired once)
        {true, 0, false},      // no point
    };
    for (const Case& c : cases) {
        DeckMoment m = playingAt(6000);
        m.triggerArmed = c.armed;
        m.cueOutMs = c.cueOut;
        EXPECT_EQ(cueOutWillFire(m), c.willFire) << c.armed << " " << c.cueOut;
    }
}

// In automatic mixing a deck whose trigger will not fire hands over once less than the overlap time
// remains, as one without a cue-out point does; one whose armed point lies ahead waits for it.
TEST(AutomationRules, OverlapHandOverWhenNoTriggerWillFire) {
    struct Case {
        const char* what;
        void (*change)(DeckMoment&);
        bool handsOver;
    };
    const Case cases[] = {
        {"no cue-out point", [](DeckMoment& m) { m.cueOutMs = 0; }, true},
        {"no cue-out point, exactly the overlap left",
         [](DeckMoment& m) {
             m.cueOutMs = 0;
             m.positionMs = 7000;
         },
         false},
        {"a point whose trigger is unticked", [](DeckMoment& m) { m.triggerArmed = false; }, true},
        {"armed on a point beyond the end", [](DeckMoment& m) { m.cueOutMs = 15000; }, true},
        {"armed on a point within the last 50 ms", [](DeckMoment& m) { m.cueOutMs = 11990; }, true},
        {"armed on a point ahead", [](DeckMoment& m) { m.cueOutMs = 10000; }, false},
        {"armed on a point passed: the trigger hands over", [](DeckMoment&) {}, false},
        {"not armed, the other deck playing",
         [](DeckMoment& m) {
             m.triggerArmed = false;
             m.otherIdle = false;
         },
         false},
        {"not armed, the other deck empty",
         [](DeckMoment& m) {
             m.triggerArmed = false;
             m.otherHasTrack = false;
         },
         false},
        {"not armed, no automatic mixing",
         [](DeckMoment& m) {
             m.triggerArmed = false;
             m.autoMix = false;
         },
         false},
    };
    for (const Case& c : cases) {
        DeckMoment m = playingAt(7001);
        m.autoMix = true;
        c.change(m);
        EXPECT_EQ(overlapHandOver(m), c.handsOver) << c.what;
    }
}
