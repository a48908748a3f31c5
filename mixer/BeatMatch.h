#pragma once
// The beat match as a plain rule (frmMixerSync.cpp shows its result and sets the slider): the
// pitch-slider position that brings one deck's tempo to the other deck's playing tempo, in the
// first-order form. The percentage is (1 - b / target) x 100, not target / b - 1: deck 1 at 120
// BPM against deck 2 at 125 BPM with pitch 0 needs 4.0 %, slider 50 of range 8, and so plays at
// 124.8 BPM.
#include <optional>

namespace beatmatch {

struct Match {
    enum class Outcome {
        NoTempo,     // either deck has no tempo: "Cannot match beats when BPM is 0."
        NoReading,   // the other deck's pitch or this deck's range is no usable number: nothing said
        NeedsRange,  // beyond the slider's end: the range to ask for is `percent`
        Matched,     // the slider goes to `slider`
    };
    Outcome outcome = Outcome::NoReading;
    int slider = 0;   // Matched: -100..100
    int percent = 0;  // NeedsRange: the pitch range (%) that would do
};

// bpm: this deck's tempo at pitch 0; otherBpm and otherPitch: the other deck's tempo at pitch 0
// and its pitch in percent; range: this deck's pitch range in percent, as its label reads (taken
// to the nearest whole number, halves to even). A tempo of 0 means none; nothing for a text that
// is no number.
Match match(double bpm, double otherBpm, std::optional<double> otherPitch, std::optional<double> range);

}  // namespace beatmatch
