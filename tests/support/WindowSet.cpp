#include "support/WindowSet.h"

#include "app/WindowWiring.h"
#include "deck/frmPlayer.h"

namespace testwin {

TestWindowSet::TestWindowSet(WindowSetOptions options) : m_options(options), m_app(options.folder) {}

// Here, where a deck is a whole type.
TestWindowSet::~TestWindowSet() = default;

void TestWindowSet::setUp() {
    journal = {};
    m_app.setUp();
    if (::testing::Test::HasFatalFailure() || !m_options.startUp) return;
    installStartupRecorders(journal, yesNoAnswer, main);
}

void TestWindowSet::tearDown() {
    // Each window is taken out of the others' view before it goes.
    ProgramWindows w{main.get(), mixer.get(), player1.get(), player2.get()};
    w.deck2 = nullptr;
    wireWindows(w);
    player2.reset();
    w.deck1 = nullptr;
    wireWindows(w);
    player1.reset();
    w.mixer = nullptr;
    wireWindows(w);
    mixer.reset();
    main.reset();
    if (m_options.startUp) removeStartupRecorders();
    m_app.tearDown();
}

// Each window meets the others as it comes, in the program's order.
void TestWindowSet::buildWindows() {
    main = std::make_unique<frmMain>();
    wireWindows({main.get()});
    mixer = std::make_unique<frmMixer>();
    wireWindows({main.get(), mixer.get()});
    player1 = std::make_unique<frmPlayer>(1);
    wireWindows({main.get(), mixer.get(), player1.get()});
    player2 = std::make_unique<frmPlayer>(2);
    wireWindows({main.get(), mixer.get(), player1.get(), player2.get()});
}

void TestWindowSet::startUp() {
    if (!main) buildWindows();
    main->Show();
}

void TestWindowSet::loadWindows(bool withScanEngine) {
    buildWindows();
    main->initMonSound();
    if (withScanEngine) openScanEngine();
    player1->Load();
    player2->Load();
    mixer->Load();
}

}  // namespace testwin
