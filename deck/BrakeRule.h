#pragma once
// The brake's rate steps as a plain rule: from the rate the deck plays at when the brake begins,
// the rate falls in a straight line to 400 Hz in the time the brake slider's label gives (the
// slider's value / 10 seconds). Each tick takes its rate from the time since the brake began, so a
// timer that ticks late or early changes how many steps there are, not how long the brake lasts.
#include <cstdint>
#include <optional>

namespace brake {

// The brake is over once the output channel is this slow.
inline constexpr int kEndHz = 400;

// The brake's time for a brake-slider value (0..100): value / 10 seconds, as its label says.
double durationMs(int sliderValue);

// The rate `elapsedMs` after the brake began from `startHz`, or nothing once the brake is over: its
// time is up, or the deck was already at or below the end rate.
std::optional<std::int32_t> rateAt(std::int32_t startHz, double durationMs, double elapsedMs);

}  // namespace brake
