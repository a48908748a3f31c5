/*
 * Each scan picks its step size from its own count of steps taken, and the count grows only when a
 * step is actually taken.
 */
#include "deck/DeckTransport.h"

namespace {
// Fast scan: 200 ms per step for the first 50 steps, 400 ms after that.
constexpr int kScanSlowSteps = 50;
constexpr int kScanStepMs = 200;
constexpr int kScanFastStepMs = 400;
}  // namespace

std::optional<std::int32_t> DeckTransport::rewindStep(std::int32_t t) {
    const int s = rewindSteps >= kScanSlowSteps ? kScanFastStepMs : kScanStepMs;
    // At 150 ms a 200 ms rewind step would pass 0, so the rewind stands still.
    if (t <= s) return std::nullopt;
    ++rewindSteps;
    return t - s;
}

std::optional<std::int32_t> DeckTransport::fastForwardStep(std::int32_t t, std::int32_t length) {
    const int s = fastForwardSteps < kScanSlowSteps ? kScanStepMs : kScanFastStepMs;
    if (t >= length - s) return std::nullopt;
    ++fastForwardSteps;
    return t + s;
}
