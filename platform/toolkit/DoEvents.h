#pragma once
// Yields to the event loop once: pending input, paints and due timer ticks run, then control
// comes back. Loads and scans call it so timers and user events can interleave with them.
namespace tk {
void doEvents();
// Waits ms milliseconds while the event loop runs on: windows paint and answer the window system
// and timers tick, but the user's input waits until the pause is over.
void pauseWithEvents(int ms);
}  // namespace tk
