#pragma once
// The echo's delay on the deck's Delay page: 150 ms at first, set by two clicks of TAP (the time
// between them, at most 2 s; the echo runs at 0 ms meanwhile) or to one beat of the deck's tempo.
#include <cstdint>
#include <optional>

#include "foundation/clsTimer.h"

class DelayTap {
  public:
    std::int32_t delayMs() const { return delay; }
    bool tapping() const { return running; }
    // A click of TAP. True when it was the second, which set the delay.
    bool click();
    // One beat at bpm; false (the delay as it was) without a tempo.
    bool oneBeat(double bpm);
    // Times the two clicks; made at the first.
    std::optional<clsTimer>& watch() { return stopwatch; }

  private:
    std::int32_t delay = 150;
    bool running = false;
    std::optional<clsTimer> stopwatch;
};
