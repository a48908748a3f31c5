#pragma once
// The deck windows of tests/deck with a track loaded into deck 1 and playing through its effects
// rack; helpers to hear what the rack makes of it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "deck/DeckFixture.h"

// A 16-bit stereo WAV at 44100 Hz of `seconds`; both sides take signal(t) for t in seconds.
std::string writeTrack(const std::string& name, double seconds, const std::function<double(double)>& signal);

// Left side of interleaved stereo, as -1..1.
std::vector<double> leftSide(const std::vector<int16_t>& s);
double rms(const std::vector<double>& v);
// RMS of a - b over their common length.
double rmsDiff(const std::vector<double>& a, const std::vector<double>& b);
// Magnitude of the component at hz (Hann-windowed single-bin transform).
double toneLevel(const std::vector<double>& v, double hz);

class FxDeckTest : public DeckTest {
  protected:
    // Loads `path` into deck 1 with or without DirectX, silences its monitor copy and plays it.
    void loadAndPlay(const std::string& path, bool dx = true);
    // Lets parameter changes settle, puts the track at `ms` (which clears the effects' memory) and
    // returns the left side of the next `frames` frames the deck plays.
    std::vector<double> hear(int frames = 8192, int ms = 1000);
};
