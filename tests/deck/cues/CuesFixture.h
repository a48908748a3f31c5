#pragma once
// The deck windows of tests/deck with the scan engine set up for waveform builds and the cue,
// waveform and scan timers left to the tests' own ticks.
#include <string>
#include <utility>
#include <vector>

#include "deck/DeckFixture.h"

// A 16-bit stereo WAV at `rate` Hz: one (seconds, amplitude 0..1) section after the other, each a
// 440 Hz sine.
std::string writeSections(const std::string& name, const std::vector<std::pair<double, double>>& sections,
                          int rate = 44100);

class CuesTest : public DeckTest {
  protected:
    CuesTest() : DeckTest(/*withScanEngine=*/true) {}
    void SetUp() override;

    // Renders and ticks the waveform build until it ends (at most `limit` ticks).
    void buildWave(DeckView d, int limit = 5000);
};
