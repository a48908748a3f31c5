#pragma once
// The decisions of the deck's automation tick (frmPlayerAutomation.cpp), as plain functions of
// what the tick reads: the cue-out trigger, the effects near the end of the track, the end of the
// track and the hand-over in automatic mixing. The tick reads the deck afresh before each step (an
// earlier step may have changed the effects or loaded a track) and hands each step what it read.
#include <cstdint>

namespace automation {

// Effects are off for the last 3000 ms of a track; the track stops 50 ms before its end.
inline constexpr std::int32_t kEffectsMarginMs = 3000;
inline constexpr std::int32_t kEndMarginMs = 50;

// What one step of the tick looks at. Times in ms of the deck's output stream.
struct DeckMoment {
    bool playing = false;
    bool triggerArmed = false;  // "Enable Cue Out Trigger" ticked
    std::int32_t cueOutMs = 0;  // the selected cue-out slot; 0 = not set
    std::int32_t positionMs = 0;
    std::int32_t lengthMs = 0;
    bool otherIdle = true;       // the other deck does not play (or there is none)
    bool otherHasTrack = false;  // the other deck holds a track to start
    bool autoMix = false;
    bool autoFadeCueOut = false;  // "Auto Fade On Cue Out" ticked
    std::int32_t overlapMs = 0;   // the mixer's overlap time
    bool fxOn = false;

    std::int32_t remainingMs() const { return lengthMs - positionMs; }
};

// The cue-out trigger fires: armed, on a set point strictly passed, while the deck plays and the
// other deck is idle. An armed trigger whose other deck plays waits for it to stop.
bool cueOutFires(const DeckMoment& m);

// What a trigger that fires asks of the mixer besides starting the other deck.
struct CueOutRequest {
    bool crossfade = false;  // automatic mixing: sweep the crossfader to the other deck
    bool fadeOut = false;    // otherwise, with "Auto Fade On Cue Out": fade this deck's channel
};
CueOutRequest cueOutRequest(const DeckMoment& m);

// Effects come off once less than 3000 ms remain and back once more than that remain; exactly 3000
// changes nothing.
bool removeEffects(const DeckMoment& m);
bool restoreEffects(const DeckMoment& m);

// The track ends 50 ms before its end: the deck stops and loads again.
bool endOfTrack(const DeckMoment& m);
// What that load opens: the same track again, or in automatic mixing the playlist's next.
enum class EndLoad { SameTrack, NextPlaylistTrack };
EndLoad endLoad(const DeckMoment& m);

// Whether the armed trigger will still fire before the track ends: its point lies before the place
// where the deck stops (it may already be passed while the other deck plays). A trigger that is not
// armed, or armed on a point at or beyond that place, never fires.
bool cueOutWillFire(const DeckMoment& m);

// The overlap hand-over of automatic mixing: a deck whose trigger will not fire starts the other
// deck and the crossfade once less than the overlap time remains, as a deck without a cue-out point
// does, so the music does not stop at the end of the track. Only to an idle deck that holds a track
// (two empty decks would start each other for ever). The tick asks it inside its test of play for
// the end of the track, so also right after the end of the track has loaded the next one.
bool overlapHandOver(const DeckMoment& m);

}  // namespace automation
