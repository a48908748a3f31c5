#pragma once
// The deck programs' tracks, written into the shared application folder's music/.
#include <string>

#include "platform/sound/SoundFixtures.h"
#include "support/WindowSet.h"

// A tone as a 16-bit WAV, its steps rounded to the nearest from the exact value; its path.
inline std::string writeTrack(const std::string& name, soundtest::ToneShape tone) {
    tone.rounding = soundtest::Rounding::Nearest;
    return soundtest::writeTone(testAppFolder() + "/music/" + name, tone);
}
