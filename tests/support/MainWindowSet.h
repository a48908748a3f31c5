#pragma once
// The main window built for a test of it alone, offscreen on the manual backend in a temporary
// application folder (support/TestApp.h), handed fakes of the decks' and the mixer's ports
// (support/FakePorts.h), which answer what the test sets; where the test runs the start-up, its
// screen and recorders (support/StartupRecorders.h). The fixture MainWindowTest has the
// members and the use of WindowSetTest (support/WindowSet.h) without the other three windows.
#include <memory>
#include <string>

#include "mainwindow/frmMain.h"
#include "support/FakePorts.h"
#include "support/StartupRecorders.h"
#include "support/TestApp.h"

namespace testwin {

class MainWindowSet {
  public:
    explicit MainWindowSet(WindowSetOptions options = {}) : m_options(options), m_app(options.folder) {}

    void setUp();
    void tearDown();

    // Builds the main window (its constructor only) and hands it the fakes.
    void buildWindows();
    // Runs the main window's load sequence, as the program's start does.
    void startUp();

    std::string appDir() const { return m_app.appDir(); }

    int yesNoAnswer = tk::vbYes;
    FakeDeck deck1Port;
    FakeDeck deck2Port;
    FakeMixer mixerPort;
    std::unique_ptr<frmMain> main;
    Journal journal;

  private:
    WindowSetOptions m_options;
    TestApp m_app;
};

class MainWindowTest : public WindowTestOn<MainWindowSet> {};

}  // namespace testwin
