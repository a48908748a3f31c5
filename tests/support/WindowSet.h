#pragma once
// The program's four windows built for a test, offscreen, wired as the program wires them
// (app/WindowWiring.h), on the manual backend in a temporary application folder
// (support/TestApp.h) and, where the test runs the main window's start-up, the start-up's screen
// and recorders (support/StartupRecorders.h). For tests of several windows together; a test of one
// window builds that window with fakes of the others' ports (support/DeckSet.h,
// support/MainWindowSet.h).
//
// Two ways to use it, by their options:
// - the main-window tests (WindowSetTest): a folder per test and the start-up's conditions; they
//   build the windows and run the start-up themselves (buildWindows, startUp);
// - the deck tests: one folder for the whole program (the tempo modules keep the path they were
//   made with), no recorders (a message box would stay open and the program's end would end the
//   test program, so a deck test that reaches either fails), and the windows loaded without the
//   main window's start-up (loadWindows).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mainwindow/frmMain.h"
#include "mixer/frmMixer.h"
#include "platform/toolkit/Dialogs.h"
#include "support/DeckView.h"
#include "support/StartupRecorders.h"
#include "support/TestApp.h"

namespace testwin {

class TestWindowSet {
  public:
    explicit TestWindowSet(WindowSetOptions options = {});
    ~TestWindowSet();

    // Before and after each test: the folder, the devices, the screen and the recorders; after
    // it also the windows and every engine.
    void setUp();
    void tearDown();

    // Builds the windows (their constructors only; nothing is loaded).
    void buildWindows();
    // Runs the main window's load sequence, as the program's start does.
    void startUp();
    // Builds the windows and loads the decks and the mixer without the main window's start-up:
    // only the monitor engine it owns is set up (and the scan engine if asked).
    void loadWindows(bool withScanEngine = false);

    std::string appDir() const { return m_app.appDir(); }

    // Answer for message boxes with Yes and No buttons.
    int yesNoAnswer = tk::vbYes;

    std::unique_ptr<frmMain> main;
    std::unique_ptr<frmMixer> mixer;
    std::unique_ptr<frmPlayer> player1;
    std::unique_ptr<frmPlayer> player2;
    DeckView deck1() const { return *player1; }
    DeckView deck2() const { return *player2; }
    Journal journal;

  private:
    WindowSetOptions m_options;
    TestApp m_app;
};

// The main-window tests' fixture of several windows: a folder per test, the start-up's conditions.
class WindowSetTest : public WindowTestOn<TestWindowSet> {};

}  // namespace testwin
