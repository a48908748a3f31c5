#pragma once
// The deck windows built offscreen on the sound engine's manual backend, in the program's
// temporary application folder (support/WindowSet.h).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "deck/DeckTracks.h"
#include "deck/frmPlayer.h"
#include "mainwindow/frmMain.h"
#include "mixer/frmMixer.h"
#include "platform/sound/Engines.h"
#include "support/DeckAccess.h"
#include "support/WindowSet.h"

using Access = frmPlayerTestAccess;

class DeckTest : public ::testing::Test, protected testwin::TestWindowSet {
  protected:
    DeckTest() : TestWindowSet(testwin::kDeckWindows) {}
    void SetUp() override;
    void TearDown() override;

    frmPlayer& deck1() { return *player1; }
    frmPlayer& deck2() { return *player2; }

    snd::SoundEngine& out1() { return snd::engine(snd::EngineId::Deck1Out); }
    snd::SoundEngine& ana1() { return snd::engine(snd::EngineId::Deck1Analysis); }
    snd::SoundEngine& mon() { return snd::engine(snd::EngineId::Monitor); }

    // The three rates of deck 1's open track: output, monitor, analysis.
    std::array<int, 3> rates1();
    // The three stream times of deck 1's open track: output, monitor, analysis.
    std::array<int, 3> times1();
    // Puts deck 1's three streams at ms.
    void seek1(int ms);
};
