/*
 * Builds the two decks of a single-window test around a TestApp, clears both fake ports before
 * each test, and undoes the decks' wiring before they are destroyed.
 */
#include "support/DeckSet.h"

#include "deck/frmPlayer.h"
#include "platform/sound/Engines.h"
#include "platform/sound/SoundEngine.h"

namespace testwin {

DeckSet::DeckSet(WindowSetOptions options) : m_app(options.folder) {}

// Here, where a deck is a whole type.
DeckSet::~DeckSet() = default;

void DeckSet::setUp() {
    mixerPort = {};
    mainPort = {};
    m_app.setUp();
}

void DeckSet::tearDown() {
    // Deck 1 drops its pointer to deck 2's port first, because deck 2 is destroyed before it.
    if (player1) player1->connectPeers(nullptr, &mixerPort, &mainPort);
    player2.reset();
    player1.reset();
    m_app.tearDown();
}

void DeckSet::buildWindows() {
    player1 = std::make_unique<frmPlayer>(1);
    player1->connectPeers(nullptr, &mixerPort, &mainPort);
    player2 = std::make_unique<frmPlayer>(2);
    player2->connectPeers(&player1->port(), &mixerPort, &mainPort);
    // Deck 1 is wired a second time now that deck 2's port exists; its first wiring had no peer to
    // hand over.
    player1->connectPeers(&player2->port(), &mixerPort, &mainPort);
}

void DeckSet::loadWindows(bool withScanEngine) {
    buildWindows();
    snd::SoundEngine& mon = snd::engine(snd::EngineId::Monitor);
    mon.Close();
    mon.SetBufferSize(1);
    mon.SetDriver(-1);
    mon.Init(44100, 20, 10);
    if (withScanEngine) openScanEngine();
    player1->Load();
    player2->Load();
}

}  // namespace testwin
