/*
 * Maps a pitch percent to a playback rate around the track's rate and steps the slider range by
 * one percent within 1..96.
 */
#include "deck/DeckPitch.h"

#include "platform/toolkit/Round.h"

std::int32_t DeckPitch::rate(double percent) const {
    // For example, trackRate 44100 at 8 percent gives 47628.
    return tk::R(trackRate * (1 + percent / 100));
}

bool DeckPitch::widen() {
    if (range > kMaxRange - 1) return false;
    range += 1;
    return true;
}

bool DeckPitch::narrow() {
    if (range <= kMinRange) return false;
    range -= 1;
    return true;
}
