#pragma once
// The steps of the mixer's crossfade and channel fade-outs as plain rules (frmMixerFades.cpp
// moves the sliders and runs the timers). The crossfade sweeps the crossfader from the handing
// deck's end (-100 deck 1, +100 deck 2) to the other's in 200 steps of one over the crossfade time;
// a fade-out lowers a channel fader by one per step so that it reaches 0 in about the deck's
// fade-speed time from wherever it stands.
#include <cstdint>
#include <optional>

namespace fades {

inline constexpr int kXFaderDeck1 = -100;
inline constexpr int kXFaderDeck2 = 100;
inline constexpr int kCrossfadeSteps = 200;

// Where a crossfade starts: the end of the deck it hands over from, wherever the crossfader stood.
int crossfadeStart(bool toDeck2);
// The crossfade timer's interval: the crossfade time over 200 steps, to the nearest ms (halves to
// even). A time of 0 gives 0: a timer that does not run, so the crossfader stays at its start.
std::int32_t crossfadeInterval(std::int32_t fadeTimeMs);
// The crossfader's next value from where it stands now (a hand may have moved it), or nothing once
// it has reached the far end: the sweep is over.
std::optional<int> crossfadeStep(int xfader, bool toDeck2);

// A channel fade-out's step interval: fade speed (s) x 1000 / the fader's value, to the nearest ms;
// nothing for a fader already at 0 (there is nothing to fade).
std::optional<std::int32_t> fadeOutInterval(int fader, int fadeSpeedSeconds);
// The fader's next value, or nothing once it is at 0: the fade-out is over.
std::optional<int> fadeOutStep(int fader);

}  // namespace fades
