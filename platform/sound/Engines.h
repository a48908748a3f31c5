#pragma once
// The program's six sound-engine instances. Each is independent: closing or setting up one again
// leaves the others playing.
#include "platform/sound/SoundEngine.h"

namespace snd {

enum class EngineId {
    Deck1Out,       // deck 1 output ("1a")
    Deck2Out,       // deck 2 output ("2a")
    Deck1Analysis,  // deck 1 analysis ("1b")
    Deck2Analysis,  // deck 2 analysis ("2b")
    Monitor,        // headphone monitor ("mon")
    Scan            // device list, track lengths, waveform scan ("xx")
};

// User-interface thread. Created at first use; closed when the program ends.
SoundEngine& engine(EngineId id);

}  // namespace snd
