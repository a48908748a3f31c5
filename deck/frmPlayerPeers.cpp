// Everything the deck and its tap-tempo dialog ask of the other deck, the mixer and the main
// window, in one place: no other file of the deck includes another window's header. The windows
// are built one after the other at start-up, so a window that does not exist yet is simply not
// asked.
#include "deck/frmBPM.h"
#include "deck/frmPlayer.h"
#include "mainwindow/Windows.h"
#include "mainwindow/frmMain.h"
#include "mixer/frmMixer.h"

frmPlayer* frmPlayer::otherDeck() const {
    return windows().otherDeck(nPlayerNo);
}

int frmPlayer::deviceIndex() const {
    if (!windows().main) return 0;
    const tk::ComboBox& list = frmMainWnd().deviceList(nPlayerNo);
    return list.ListIndex() < 0 ? 0 : list.ListIndex();
}

bool frmPlayer::directXOK() const {
    return windows().main && frmMainWnd().bDXOK;
}

void frmPlayer::mixerSetVolume() {
    if (windows().mixer) frmMixerWnd().setVolume();
}

void frmPlayer::mixerWakeMeters() {
    if (windows().mixer) frmMixerWnd().tmrLevels.wake();
}

void frmPlayer::mixerMonitorVolume() {
    if (windows().mixer) frmMixerWnd().knbMonVol_valueChanged(frmMixerWnd().knbMonVol.value());
}

bool frmPlayer::mixerAutoMix() const {
    return windows().mixer && frmMixerWnd().chkAutoMix.Value() != 0;
}

bool frmPlayer::bothLocksTicked() const {
    return windows().mixer && frmMixerWnd().lockBox(1).Value() != 0 && frmMixerWnd().lockBox(2).Value() != 0;
}

tk::CheckBox* frmPlayer::lockBox() const {
    return windows().mixer ? &frmMixerWnd().lockBox(nPlayerNo) : nullptr;
}

void frmPlayer::lockBoxClick() {
    if (windows().mixer) frmMixerWnd().lockBoxClick(nPlayerNo);
}

void frmPlayer::mixerBeatSync() {
    if (windows().mixer) frmMixerWnd().syncDeck(nPlayerNo);
}

void frmPlayer::mixerCrossfade() {
    if (windows().mixer) frmMixerWnd().crossfadeFrom(nPlayerNo);
}

void frmPlayer::mixerFadeOut() {
    if (windows().mixer) frmMixerWnd().fadeOutDeck(nPlayerNo);
}

std::int32_t frmPlayer::mixerOverlapTime() const {
    return windows().mixer ? frmMixerWnd().getOverlapTime() : 0;
}

// The lamps go dark at every tick.
void frmPlayer::mixerBeatLampsOff() {
    if (!windows().mixer) return;
    frmMixer& m = frmMixerWnd();
    for (tk::Image& lamp : m.beatLamps(nPlayerNo)) lamp.setPicture(m.imgBPMOff.Picture());
}

void frmPlayer::mixerBeatPicture(int nCount) {
    if (!windows().mixer || nCount < 1 || nCount > 4) return;
    frmMixer& m = frmMixerWnd();
    m.beatCircle(nPlayerNo).setPicture(m.imgCirc[nCount].Picture());
}

std::string frmPlayer::nextPlaylistTrack() {
    return windows().main ? frmMainWnd().getNextTrack() : std::string();
}

// The playlist's list view is the only source the deck takes drops from.
bool frmPlayer::isPlaylistView(const tk::Control& source) const {
    return windows().main && &source == &frmMainWnd().lvFiles;
}

std::string frmPlayer::playlistSelectedPath() {
    return windows().main ? frmMainWnd().selectedPlaylistPath() : std::string();
}

void frmPlayer::exitProgram() {
    if (windows().main) frmMainWnd().butExit_Click();
}

frmPlayer* frmBPM::targetDeck() const {
    return windows().deck(nPlayer);
}

void frmBPM::tickMixerLock() {
    if (windows().mixer) frmMixerWnd().lockBox(nPlayer).setValue(1);
}
