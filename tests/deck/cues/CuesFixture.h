#pragma once
// Both decks, the mixer and the main window built offscreen on the sound engine's manual backend,
// in a temporary application folder, with the scan engine set up for waveform builds.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "deck/DeckTracks.h"
#include "deck/frmPlayer.h"
#include "mainwindow/frmMain.h"
#include "mixer/frmMixer.h"
#include "platform/sound/Engines.h"
#include "support/DeckAccess.h"
#include "support/WindowSet.h"

using Access = frmPlayerTestAccess;

// A 16-bit stereo WAV at `rate` Hz: one (seconds, amplitude 0..1) section after the other, each a
// 440 Hz sine.
std::string writeSections(const std::string& name, const std::vector<std::pair<double, double>>& sections,
                          int rate = 44100);

class CuesTest : public ::testing::Test, protected testwin::TestWindowSet {
  protected:
    CuesTest() : TestWindowSet(testwin::kDeckWindows) {}
    void SetUp() override;
    void TearDown() override;

    frmPlayer& deck1() { return *player1; }
    frmPlayer& deck2() { return *player2; }
    snd::SoundEngine& out1() { return snd::engine(snd::EngineId::Deck1Out); }
    snd::SoundEngine& out2() { return snd::engine(snd::EngineId::Deck2Out); }

    // The three stream times of a deck: output, analysis, monitor.
    std::array<int, 3> times(frmPlayer& d);
    // Puts a deck's three streams at ms.
    void seek(frmPlayer& d, int ms);
    // Renders and ticks the waveform build until it ends (at most `limit` ticks).
    void buildWave(frmPlayer& d, int limit = 5000);
    // A picture-button picture from the application folder.
    static tk::Picture image(const std::string& name);
};
