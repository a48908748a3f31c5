#pragma once
// The deck's tempo state beside its feed (BPMMod): the tempo at pitch 0 that sync, the tap dialog
// and the track's record use (0 = none), one a record-less load carried over from the previous
// track, whether the feed waits for a fast scan to end, and whether an unusable tempo library was
// said already. User-interface thread only.
struct DeckTempo {
    double bpm = 0;
    // The tempo a record-less load carried over (0 = none): the first reading replaces it, where
    // the track's own tempo stays until the detector decides.
    double carried = 0;
    bool feedAfterScan = false;
    bool libraryReported = false;

    // A load without a record keeps the tempo it had, as carried over.
    void carryOver() { carried = bpm; }
    // A load with a record takes its tempo.
    void take(double stored) {
        bpm = stored;
        carried = 0;
    }
    // A detector reading (at pitch 0): a fresh detector reads 0 until it decides, and the track's
    // own tempo (stored, tapped or detected before) stays meanwhile, so that it is not saved as 0;
    // only one carried over goes.
    void read(double measured) {
        if (measured != 0 || (carried != 0 && bpm == carried)) bpm = measured;
        carried = 0;
    }
};
