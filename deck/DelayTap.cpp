/*
 * The first click makes the stopwatch if there is none yet and restarts it; the second click reads
 * it, rounded and capped.
 */
#include "deck/DelayTap.h"

#include <algorithm>

#include "platform/toolkit/Round.h"

namespace {
constexpr std::int32_t kMaxTapMs = 2000;
}  // namespace

bool DelayTap::click() {
    if (!running) {
        if (!stopwatch) stopwatch.emplace();
        stopwatch->StartTimer();
        delay = 0;
        running = true;
        return false;
    }
    delay = std::min(tk::R(stopwatch->Elapsed()), kMaxTapMs);
    running = false;
    stopwatch->EndTimer();
    return true;
}

bool DelayTap::oneBeat(double bpm) {
    if (bpm == 0) return false;
    // At 120 BPM one beat is 60 / 120 * 1000 = 500 ms.
    delay = tk::R(60.0 / bpm * 1000.0);
    return true;
}
