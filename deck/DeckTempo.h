#pragma once
// The deck's tempo state beside its feed (BPMMod): the tempo at pitch 0 that sync, the tap dialog
// and the track's record use (0 = none), whether the feed waits for a fast scan to end, and
// whether an unusable tempo library was said already. User-interface thread only.
struct DeckTempo {
    double bpm = 0;
    bool feedAfterScan = false;
    bool libraryReported = false;

    // A load takes the track's stored tempo; one without a record takes 0: the previous track's
    // tempo is not this track's, and sync or a save would use it as if it were.
    void take(double stored) { bpm = stored; }
    // A detector reading (at pitch 0): a fresh detector reads 0 until it decides, and the track's
    // own tempo (stored, tapped or detected before) stays meanwhile, so that it is not saved as 0.
    void read(double measured) {
        if (measured != 0) bpm = measured;
    }
};
