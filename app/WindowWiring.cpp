/*
 * Resolves the port of each window present, then hands every present window the ports of the other
 * three, with null in place of any absent one; no window is handed its own port.
 */
#include "app/WindowWiring.h"

#include "deck/frmPlayer.h"
#include "mainwindow/frmMain.h"
#include "mixer/frmMixer.h"

void wireWindows(const ProgramWindows& w) {
    DeckPort* deck1 = w.deck1 ? &w.deck1->port() : nullptr;
    DeckPort* deck2 = w.deck2 ? &w.deck2->port() : nullptr;
    MixerPort* mixer = w.mixer ? &w.mixer->port() : nullptr;
    MainPort* main = w.main ? &w.main->port() : nullptr;
    if (w.main) w.main->connectPeers(deck1, deck2, mixer);
    if (w.mixer) w.mixer->connectPeers(deck1, deck2, main);
    if (w.deck1) w.deck1->connectPeers(deck2, mixer, main);
    if (w.deck2) w.deck2->connectPeers(deck1, mixer, main);
}
