#pragma once
// The deck programs' fixture: the four windows built offscreen on the sound engine's manual
// backend and loaded without the main window's start-up, in the program's temporary application
// folder (support/WindowSet.h, testwin::kDeckWindows); a deck's engines, streams and pictures.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "deck/DeckTracks.h"
#include "deck/frmPlayer.h"
#include "platform/sound/Engines.h"
#include "platform/toolkit/Picture.h"
#include "support/DeckAccess.h"
#include "support/WindowSet.h"

using Access = frmPlayerTestAccess;

class DeckTest : public ::testing::Test, protected testwin::TestWindowSet {
  protected:
    explicit DeckTest(bool withScanEngine = false)
        : TestWindowSet(testwin::kDeckWindows), m_withScanEngine(withScanEngine) {}
    void SetUp() override;
    void TearDown() override;

    frmPlayer& deck1() { return *player1; }
    frmPlayer& deck2() { return *player2; }

    // A deck's output and analysis engines (deck 1 or 2), and the monitor's.
    static snd::SoundEngine& out(int deck);
    static snd::SoundEngine& ana(int deck);
    static snd::SoundEngine& mon();

    // The three rates of a deck's open track: output, monitor, analysis.
    static std::array<int, 3> rates(const frmPlayer& d);
    // The three stream times of a deck's open track: output, monitor, analysis.
    static std::array<int, 3> times(const frmPlayer& d);
    // Puts a deck's three streams at ms.
    static void seek(const frmPlayer& d, int ms);

    // A picture-button picture from the application folder.
    static tk::Picture image(const std::string& name);
    // A press and a release on a control, as the mouse gives them.
    static void press(tk::Control& c, int button = tk::vbLeftButton);
    static void release(tk::Control& c, int button = tk::vbLeftButton);

  private:
    bool m_withScanEngine;
};
