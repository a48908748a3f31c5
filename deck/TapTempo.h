#pragma once
// The tap-tempo dialog's arithmetic as plain rules (frmBPM.cpp keeps the stopwatch, the timer and
// the labels): the table of the last 60 intervals between taps, their mean, the tempo at pitch 0
// it gives, and when a sequence has timed out.
#include <array>
#include <cstdint>
#include <optional>

namespace taptempo {

inline constexpr int kSlots = 60;
// Milliseconds between taps; 0 = empty.
using Intervals = std::array<std::int32_t, kSlots>;

// The mean of the slots that hold a value above 0; nothing while none does (two taps within half a
// millisecond give an interval of 0).
std::optional<double> meanInterval(const Intervals& slots);

// One interval between two taps: written to slot `index`, which moves on; the mean is taken with
// it. After the 60th slot every slot takes the mean (to the nearest ms) and writing starts again at
// slot 0, so the average goes on over the last full table, weighted as one block.
std::optional<double> addInterval(Intervals& slots, std::int16_t& index, std::int32_t intervalMs);

// The tempo at pitch 0 of a mean interval on a deck pitched `pitchPercent`: the tempo as tapped,
// divided by (1 + pitch / 100), the measure the deck keeps its tempo in.
double tempoAtPitchZero(double meanMs, double pitchPercent);

// A sequence has timed out once no tap came for more than two beats (the beat timer's interval).
bool timedOut(double elapsedMs, double lastTapMs, int beatMs);

}  // namespace taptempo
