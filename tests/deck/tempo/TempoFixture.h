#pragma once
// The deck windows of tests/deck with both copies of the tempo library in the program's
// application folder, and a generated click track.
#include <string>

#include "deck/DeckFixture.h"

// A stereo kick on every beat at `bpm` for `seconds`.
std::string writeClickTrack(const std::string& name, double bpm, double seconds);

class TempoDeckTest : public DeckTest {
  protected:
    void SetUp() override;
    // Renders `ms` milliseconds of the manual device in 20 ms blocks (a deck's tempo tick each).
    void play(int ms);
};
