// Everything the main window asks of the decks and the mixer, in one place, through the ports the
// start-up hands the main window (connectPeers), with the laying of the skin on all four windows.
// The start-up hands every port over before it asks anything; a window test may leave one out,
// and a window not handed over is simply not asked.
#include <memory>
#include <string>
#include <vector>

#include "deck/DeckPort.h"
#include "foundation/modHelpers.h"
#include "mainwindow/GUIMod.h"
#include "mainwindow/Windows.h"
#include "mainwindow/frmMain.h"
#include "mixer/MixerPort.h"
#include "platform/toolkit/Error.h"
#include "platform/toolkit/Screen.h"

namespace {

constexpr tk::Color kSkinBack = 0xCECECE;

}  // namespace

void frmMain::connectPeers(DeckPort* deck1, DeckPort* deck2, MixerPort* mixer) {
    m_deck1 = deck1;
    m_deck2 = deck2;
    m_mixer = mixer;
}

DeckPort* frmMain::deckPort(int n) const {
    return n == 1 ? m_deck1 : n == 2 ? m_deck2 : nullptr;
}

// A frame whose skin file is missing or unreadable stops there; the other windows are still
// dressed, and the first error goes to the caller once all have been tried.
void skinAllWindows() {
    std::unique_ptr<tk::Error> firstError;
    frmMain& main = frmMainWnd();
    if (main.m_mixer) main.m_mixer->laySkin(skinFolder(), firstError);
    for (int n : {1, 2})
        if (DeckPort* d = main.deckPort(n)) d->laySkin(skinFolder(), firstError);

    main.ctrl_SkinableForm.setSkinPath(skinFolder());
    main.ctrl_SkinableForm.setBackColor(kSkinBack);
    main.ctrl_SkinableForm.setCaptionTop(300);
    main.ctrl_SkinableForm.setCaptionColor(0);
    try {
        main.ctrl_SkinableForm.LoadSkin(main);
    } catch (const tk::Error& e) {
        if (!firstError) firstError = std::make_unique<tk::Error>(e);
    }
    main.ctrl_PanelMain.setSkinPath(skinFolder());
    main.ctrl_PanelMain.Refresh();
    if (firstError) throw *firstError;
}

void frmMain::showDecksAndMixer() {
    for (int n : {1, 2})
        if (DeckPort* d = deckPort(n)) d->show();
    if (m_mixer) m_mixer->show();
}

// The decks stand on either side of the mixer, all three above the main window.
void frmMain::placeWindows() {
    if (!m_deck1 || !m_deck2 || !m_mixer) return;
    const double H = tk::Screen::Height();
    const double W = tk::Screen::Width();
    DeckPort& deck1 = *m_deck1;
    DeckPort& deck2 = *m_deck2;
    MixerPort& mixer = *m_mixer;
    setTop((H - (Height() + deck1.height())) / 2 + deck1.height() - 200);
    setLeft((W - Width()) / 2);
    deck1.moveTo(Left(), Top() - deck1.height());
    mixer.moveTo(deck1.left() + deck1.width(), Top() - mixer.height());
    deck2.moveTo(mixer.left() + mixer.width(), Top() - deck1.height());
}

void frmMain::stopDecks() {
    for (int n : {1, 2})
        if (DeckPort* d = deckPort(n)) d->stopForExit();
}

std::vector<std::string> frmMain::saveDecks() {
    std::vector<std::string> failed;
    for (int n : {1, 2})
        if (DeckPort* d = deckPort(n); d && !d->saveTrackData())
            failed.push_back(getFileName(d->trackPath()));
    return failed;
}

void frmMain::closeDeckEngines() {
    for (int n : {1, 2})
        if (DeckPort* d = deckPort(n)) d->closeEngines();
}

void frmMain::reopenDeck(int deck) {
    if (DeckPort* d = deckPort(deck)) d->reopenEngines();
}

void frmMain::mixerAdjustMixMode() {
    if (m_mixer) m_mixer->applyMonitorMode();
}

std::string frmMain::deckTempoLibraryFile(int deck) const {
    const DeckPort* d = deckPort(deck);
    return d ? d->tempoLibraryFile() : std::string();
}

bool frmMain::deckLoaded(int deck) const {
    const DeckPort* d = deckPort(deck);
    return d && d->loaded();
}

bool frmMain::deckPlaying(int deck) const {
    const DeckPort* d = deckPort(deck);
    return d && d->playing();
}

void frmMain::loadToDeck(int deck, const std::string& path) {
    if (DeckPort* d = deckPort(deck)) d->loadTrack(path);
}

// Without the effects library the decks' effects are unticked, greyed and marked disabled.
void frmMain::prepareNonDXMode() {
    for (int n : {1, 2})
        if (DeckPort* d = deckPort(n)) d->disableEffects();
}
