// Everything the deck and its tap-tempo dialog ask of the other deck, the mixer and the main
// window, in one place, through the ports the start-up hands the deck (connectPeers). A window not
// handed over (yet) is simply not asked.
#include <array>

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
    m_otherDeck = otherDeck;
    m_mixer = mixer;
    m_main = main;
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

DeckPort* frmPlayer::otherDeck() const {
    return m_otherDeck;
}

int frmPlayer::deviceIndex() const {
    return m_main ? m_main->deviceIndex(nPlayerNo) : 0;
}

bool frmPlayer::directXOK() const {
    return m_main && m_main->effectsAvailable();
}

void frmPlayer::mixerSetVolume() {
    if (m_mixer) m_mixer->applyVolumes();
}

void frmPlayer::mixerWakeMeters() {
    if (m_mixer) m_mixer->wakeMeters();
}

void frmPlayer::mixerMonitorVolume() {
    if (m_mixer) m_mixer->applyMonitorVolume();
}

bool frmPlayer::mixerAutoMix() const {
    return m_mixer && m_mixer->autoMix();
}

bool frmPlayer::bothLocksTicked() const {
    return m_mixer && m_mixer->locked(1) && m_mixer->locked(2);
}

bool frmPlayer::mixerLocked() const {
    return m_mixer && m_mixer->locked(nPlayerNo);
}

void frmPlayer::mixerSetLock(bool on) {
    if (m_mixer) m_mixer->setLocked(nPlayerNo, on);
}

void frmPlayer::lockBoxClick() {
    if (m_mixer) m_mixer->lockClick(nPlayerNo);
}

void frmPlayer::mixerBeatSync() {
    if (m_mixer) m_mixer->beatSync(nPlayerNo);
}

void frmPlayer::mixerCrossfade() {
    if (m_mixer) m_mixer->crossfadeFrom(nPlayerNo);
}

void frmPlayer::mixerFadeOut() {
    if (m_mixer) m_mixer->fadeOut(nPlayerNo);
}

std::int32_t frmPlayer::mixerOverlapTime() const {
    return m_mixer ? m_mixer->overlapTime() : 0;
}

// The lamps go dark at every tick.
void frmPlayer::mixerBeatLampsOff() {
    if (m_mixer) m_mixer->beatLampsOff(nPlayerNo);
}

void frmPlayer::mixerBeatPicture(int nCount) {
    if (m_mixer && nCount >= 1 && nCount <= 4) m_mixer->showBeat(nPlayerNo, nCount);
}

std::string frmPlayer::nextPlaylistTrack() {
    return m_main ? m_main->nextTrack() : std::string();
}

// The playlist's list view is the only source the deck takes drops from.
bool frmPlayer::isPlaylistView(const tk::Control& source) const {
    return m_main && m_main->isPlaylist(source);
}

std::string frmPlayer::playlistSelectedPath() {
    return m_main ? m_main->selectedTrack() : std::string();
}

void frmPlayer::exitProgram() {
    if (m_main) m_main->exitProgram();
}

frmPlayer* frmBPM::targetDeck() const {
    return frmPlayer::numbered(nPlayer);
}

void frmBPM::tickMixerLock() {
    if (frmPlayer* deck = targetDeck()) deck->mixerSetLock(true);
}
