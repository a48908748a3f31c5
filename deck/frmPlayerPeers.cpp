// Everything the deck and its tap-tempo dialog ask of the other deck, the mixer and the main
// window, in one place (DeckPeers), through the ports the start-up hands the deck (connectPeers).
// A window not handed over (yet) is simply not asked.
#include <array>

#include "deck/DeckPeers.h"
#include "deck/DeckPort.h"
#include "deck/frmBPM.h"
#include "deck/frmPlayer.h"
#include "mainwindow/MainPort.h"
#include "mixer/MixerPort.h"

namespace {

// The decks that exist, by number (element 0 unused).
std::array<frmPlayer*, 3>& numberedDecks() {
    static std::array<frmPlayer*, 3> decks{};
    return decks;
}

}  // namespace

void frmPlayer::connectPeers(DeckPort* otherDeck, MixerPort* mixer, MainPort* main) {
    peers.connect(otherDeck, mixer, main);
}

frmPlayer* frmPlayer::numbered(int n) {
    return n == 1 || n == 2 ? numberedDecks()[n] : nullptr;
}

void frmPlayer::registerNumber(bool on) {
    if (nPlayerNo != 1 && nPlayerNo != 2) return;
    frmPlayer*& slot = numberedDecks()[nPlayerNo];
    if (on)
        slot = this;
    else if (slot == this)
        slot = nullptr;
}

void DeckPeers::connect(DeckPort* otherDeck, MixerPort* mixerPort, MainPort* mainPort) {
    other = otherDeck;
    mixer = mixerPort;
    main = mainPort;
}

int DeckPeers::deviceIndex() const {
    return main ? main->deviceIndex(n) : 0;
}

bool DeckPeers::effectsAvailable() const {
    return main && main->effectsAvailable();
}

std::string DeckPeers::nextTrack() {
    return main ? main->nextTrack() : std::string();
}

std::string DeckPeers::selectedTrack() {
    return main ? main->selectedTrack() : std::string();
}

// The playlist's list view is the only source the deck takes drops from.
bool DeckPeers::isPlaylist(const tk::Control& source) const {
    return main && main->isPlaylist(source);
}

void DeckPeers::exitProgram() {
    if (main) main->exitProgram();
}

void DeckPeers::applyVolumes() {
    if (mixer) mixer->applyVolumes();
}

void DeckPeers::applyMonitorVolume() {
    if (mixer) mixer->applyMonitorVolume();
}

void DeckPeers::wakeMeters() {
    if (mixer) mixer->wakeMeters();
}

bool DeckPeers::autoMix() const {
    return mixer && mixer->autoMix();
}

std::int32_t DeckPeers::overlapTime() const {
    return mixer ? mixer->overlapTime() : 0;
}

void DeckPeers::crossfade() {
    if (mixer) mixer->crossfadeFrom(n);
}

void DeckPeers::fadeOut() {
    if (mixer) mixer->fadeOut(n);
}

void DeckPeers::beatSync() {
    if (mixer) mixer->beatSync(n);
}

bool DeckPeers::bothLocked() const {
    return mixer && mixer->locked(1) && mixer->locked(2);
}

bool DeckPeers::locked() const {
    return mixer && mixer->locked(n);
}

void DeckPeers::setLocked(bool on) {
    if (mixer) mixer->setLocked(n, on);
}

void DeckPeers::lockClick() {
    if (mixer) mixer->lockClick(n);
}

// The lamps go dark at every tick.
void DeckPeers::beatLampsOff() {
    if (mixer) mixer->beatLampsOff(n);
}

void DeckPeers::showBeat(int beat) {
    if (mixer && beat >= 1 && beat <= 4) mixer->showBeat(n, beat);
}

frmPlayer* frmBPM::targetDeck() const {
    return frmPlayer::numbered(nPlayer);
}

void frmBPM::tickMixerLock() {
    if (frmPlayer* deck = targetDeck()) deck->peers.setLocked(true);
}
