#pragma once
// Yields to the event loop once: pending input, paints and due timer ticks run, then control
// comes back. Loads and scans call it so timers and user events can interleave with them.
namespace tk {

void doEvents();

}  // namespace tk
