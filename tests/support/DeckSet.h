#pragma once
// The two decks built for a test of the deck window alone, offscreen on the manual backend in a
// temporary application folder (support/TestApp.h): each is handed the other's port and fakes of
// the mixer's and the main window's (support/FakePorts.h), which answer what the test sets. No
// start-up recorders: a message box would stay open and the program's end would end the test
// program, so a test that reaches either fails.
#include <memory>
#include <string>

#include "support/DeckView.h"
#include "support/FakePorts.h"
#include "support/TestApp.h"

namespace testwin {

class DeckSet {
  public:
    // The options' folder is used; a deck set never runs the main window's start-up.
    explicit DeckSet(WindowSetOptions options = kDeckWindows);
    ~DeckSet();

    void setUp();
    void tearDown();

    // Builds the decks (their constructors only) and hands them the ports.
    void buildWindows();
    // Builds the decks and loads them, with the monitor engine set up as the main window sets it
    // up before any device is chosen (and the scan engine if asked).
    void loadWindows(bool withScanEngine = false);

    std::string appDir() const { return m_app.appDir(); }

    FakeMixer mixerPort;
    FakeMain mainPort;
    std::unique_ptr<frmPlayer> player1;
    std::unique_ptr<frmPlayer> player2;
    DeckView deck1() const { return *player1; }
    DeckView deck2() const { return *player2; }

  private:
    TestApp m_app;
};

}  // namespace testwin
