/*
 * Resets the fakes and folder before each test; when start-up is on, it installs recorders that
 * keep references to this set's journal, answer and window.
 */
#include "support/MainWindowSet.h"

namespace testwin {

void MainWindowSet::setUp() {
    journal = {};
    deck1Port = {};
    deck2Port = {};
    mixerPort = {};
    m_app.setUp();
    if (::testing::Test::HasFatalFailure() || !m_options.startUp) return;
    installStartupRecorders(journal, yesNoAnswer, main);
}

void MainWindowSet::tearDown() {
    // The window is destroyed before the recorders and the folder are taken away.
    main.reset();
    if (m_options.startUp) removeStartupRecorders();
    m_app.tearDown();
}

void MainWindowSet::buildWindows() {
    main = std::make_unique<frmMain>();
    main->connectPeers(&deck1Port, &deck2Port, &mixerPort);
}

void MainWindowSet::startUp() {
    if (!main) buildWindows();
    main->Show();
}

}  // namespace testwin
