/*
 * Turns the brake slider into a duration and gives the linearly falling rate for any time since
 * the brake began.
 */
#include "deck/BrakeRule.h"

#include "platform/toolkit/Round.h"

namespace brake {

double durationMs(int sliderValue) {
    return sliderValue * 100.0;
}

std::optional<std::int32_t> rateAt(std::int32_t startHz, double durationMs, double elapsedMs) {
    // A zero duration ends the brake at once. For example, startHz 44100, duration 2000 and
    // elapsed 1000 give fallen 0.5 and a rate of 22250.
    if (startHz <= kEndHz || !(elapsedMs < durationMs)) return std::nullopt;
    const double fallen = elapsedMs <= 0 ? 0 : elapsedMs / durationMs;
    return tk::R(startHz - (startHz - kEndHz) * fallen);
}

}  // namespace brake
