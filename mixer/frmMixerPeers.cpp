// Everything the mixer asks of the decks and the main window, in one place, through the ports the
// start-up hands the mixer (connectPeers). A window not handed over (yet) is simply not asked.
#include <utility>

#include "deck/DeckPort.h"
#include "mainwindow/MainPort.h"
#include "mixer/frmMixer.h"

// Any of the three ports may be null; the calls below then do nothing or give an empty answer, so
// they are asked again at each call rather than copied elsewhere.
void frmMixer::connectPeers(DeckPort* deck1, DeckPort* deck2, MainPort* main) {
    m_deck1 = deck1;
    m_deck2 = deck2;
    m_main = main;
}

DeckPort* frmMixer::deckPort(int n) const {
    // Deck numbers other than 1 and 2 give nullptr and so are treated like a deck not handed over.
    return n == 1 ? m_deck1 : n == 2 ? m_deck2 : nullptr;
}

bool frmMixer::hasDeck(int n) const {
    return deckPort(n) != nullptr;
}

void frmMixer::deckSetVolume(int n, std::int16_t volume) {
    if (DeckPort* d = deckPort(n)) d->setVolume(volume);
}

void frmMixer::deckSetMonVolume(int n, std::int16_t volume) {
    if (DeckPort* d = deckPort(n)) d->setMonitorVolume(volume);
}

std::optional<int> frmMixer::deckFadeSpeed(int n) const {
    const DeckPort* d = deckPort(n);
    // No value at all when the deck is missing, so a caller can tell that apart from any speed.
    return d ? std::optional<int>(d->fadeSpeed()) : std::nullopt;
}

void frmMixer::deckAutoFadeCueOut(int n, bool automix) {
    if (DeckPort* d = deckPort(n)) d->setAutoFadeCueOut(automix);
}

void frmMixer::deckLoadNextTrack(int n) {
    DeckPort* d = deckPort(n);
    // A track is asked of the main window only when the deck has nothing loaded and the main
    // window is connected; otherwise nothing changes.
    if (d && !d->loaded() && m_main) d->loadTrack(m_main->nextTrack());
}

void frmMixer::deckLevels(int n, double& left, double& right) {
    DeckPort* d = deckPort(n);
    // Without the deck, left and right keep what the caller put in, which the meter timer starts
    // at 0.
    if (!d) return;
    left = d->leftLevel();
    right = d->rightLevel();
}

bool frmMixer::deckPlays(int n) const {
    const DeckPort* d = deckPort(n);
    return d && d->playing();
}

frmMixer::DeckTempo frmMixer::deckTempo(int n) const {
    const DeckPort* d = deckPort(n);
    // A missing deck gives a default-built DeckTempo.
    if (!d) return {};
    DeckPort::Tempo t = d->tempo();
    // The texts are moved out of the local copy t, which is dropped right after.
    return {t.bpm, std::move(t.pitch), std::move(t.pitchRange)};
}

void frmMixer::deckMatchPitch(int n, int sliderValue) {
    if (DeckPort* d = deckPort(n)) d->matchPitch(sliderValue);
}

void frmMixer::deckStartLockLamp(int n, std::int32_t interval) {
    if (DeckPort* d = deckPort(n)) d->startLockLamp(interval);
}

void frmMixer::deckStopLockLamp(int n) {
    if (DeckPort* d = deckPort(n)) d->stopLockLamp();
}

bool frmMixer::hasMain() const {
    return m_main != nullptr;
}

bool frmMixer::mainMonitorOff() const {
    // False when no main window is connected, as for mainMonitorDual.
    return m_main && m_main->monitorOff();
}

bool frmMixer::mainMonitorDual() const {
    return m_main && m_main->monitorDual();
}

void frmMixer::mainExit() {
    if (m_main) m_main->exitProgram();
}
