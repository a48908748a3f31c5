#pragma once
// The deck programs' fixtures: the decks built offscreen on the sound engine's manual backend and
// loaded without the main window's start-up, in the program's temporary application folder
// (testwin::kDeckWindows); a deck's engines, streams and pictures. DeckTest builds the four windows
// wired together (support/WindowSet.h), for tests of the deck with the mixer and the main window;
// DeckAloneTest builds the two decks with fakes of the mixer's and the main window's ports
// (support/DeckSet.h), for tests of the deck window alone.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "deck/DeckTracks.h"
#include "platform/sound/Engines.h"
#include "platform/toolkit/Picture.h"
#include "support/DeckSet.h"
#include "support/DeckView.h"
#include "support/WindowSet.h"

// What the deck fixtures offer, whichever windows stand around the decks.
struct DeckTools {
    // A deck's output and analysis engines (deck 1 or 2), and the monitor's.
    static snd::SoundEngine& out(int deck);
    static snd::SoundEngine& ana(int deck);
    static snd::SoundEngine& mon();

    // The three rates of a deck's open track: output, monitor, analysis.
    static std::array<int, 3> rates(DeckView d);
    // The three stream times of a deck's open track: output, monitor, analysis.
    static std::array<int, 3> times(DeckView d);
    // Puts a deck's three streams at ms.
    static void seek(DeckView d, int ms);

    // A picture-button picture from the application folder.
    static tk::Picture image(const std::string& name);
    // A press and a release on a control, as the mouse gives them.
    static void press(tk::Control& c, int button = tk::vbLeftButton);
    static void release(tk::Control& c, int button = tk::vbLeftButton);
};

template <class Windows>
class DeckTestOn : public ::testing::Test, protected Windows, protected DeckTools {
  protected:
    explicit DeckTestOn(bool withScanEngine = false)
        : Windows(testwin::kDeckWindows), m_withScanEngine(withScanEngine) {}
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(this->setUp());
        this->loadWindows(m_withScanEngine);
    }
    void TearDown() override { this->tearDown(); }

  private:
    bool m_withScanEngine;
};

class DeckTest : public DeckTestOn<testwin::TestWindowSet> {
  protected:
    using DeckTestOn::DeckTestOn;
};

class DeckAloneTest : public DeckTestOn<testwin::DeckSet> {
  protected:
    using DeckTestOn::DeckTestOn;
};
