#pragma once
// The deck's transport state: a track loaded, play, the fast scans (fast forward and rewind, with
// the steps taken since the button went down), the waveform drag and the brake in progress. The
// fast scan steps 200 ms for its first 50 steps and 400 ms after that, and stands still within a
// step of the track's start or end. User-interface thread only.
#include <cstdint>
#include <optional>

#include "foundation/clsTimer.h"

struct DeckTransport {
    bool loaded = false;
    bool playing = false;
    bool fastForward = false;
    bool rewind = false;
    std::int32_t fastForwardSteps = 0;
    std::int32_t rewindSteps = 0;
    // The waveform picture is held by the pointer; its last screen x (0 = none yet).
    bool dragging = false;
    std::int32_t lastCursorX = 0;
    // The brake in progress: the rate it began at, its time in ms and its stopwatch.
    std::int32_t brakeStartHz = 0;
    double brakeMs = 0;
    clsTimer brakeWatch;

    // The fast scans and the drag jump through the track.
    bool scanning() const { return fastForward || rewind || dragging; }
    // A fast-scan button goes down or up: the scan starts counting its steps afresh.
    void setFastForward(bool on) {
        fastForward = on;
        fastForwardSteps = 0;
    }
    void setRewind(bool on) {
        rewind = on;
        rewindSteps = 0;
    }
    // The next step's position from the position t (ms) in a track of length ms, counted as a step
    // taken; nothing when the scan stands still there.
    std::optional<std::int32_t> rewindStep(std::int32_t t);
    std::optional<std::int32_t> fastForwardStep(std::int32_t t, std::int32_t length);
};
