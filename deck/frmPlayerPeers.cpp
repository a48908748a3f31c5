// Everything the deck asks of the mixer and the main window, in one place. The windows are built
// one after the other at start-up, so a window that does not exist yet is simply not asked.
#include "deck/frmPlayer.h"
#include "mainwindow/Windows.h"
#include "mainwindow/frmMain.h"
#include "mixer/frmMixer.h"

int frmPlayer::deviceIndex() const {
    if (!windows().main) return 0;
    const tk::ComboBox& list = nPlayerNo == 1 ? frmMainWnd().cboPlayer1Device : frmMainWnd().cboPlayer2Device;
    return list.ListIndex() < 0 ? 0 : list.ListIndex();
}

bool frmPlayer::directXOK() const {
    return windows().main && frmMainWnd().bDXOK;
}

void frmPlayer::mixerSetVolume() {
    if (windows().mixer) frmMixerWnd().setVolume();
}

void frmPlayer::mixerMonitorVolume() {
    if (windows().mixer) frmMixerWnd().knbMonVol_valueChanged(frmMixerWnd().knbMonVol.value());
}

bool frmPlayer::mixerAutoMix() const {
    return windows().mixer && frmMixerWnd().chkAutoMix.Value() != 0;
}

bool frmPlayer::bothLocksTicked() const {
    return windows().mixer && frmMixerWnd().chkLockBPM1.Value() != 0 &&
           frmMixerWnd().chkLockBPM2.Value() != 0;
}

tk::CheckBox* frmPlayer::lockBox() const {
    if (!windows().mixer) return nullptr;
    return nPlayerNo == 1 ? &frmMixerWnd().chkLockBPM1 : &frmMixerWnd().chkLockBPM2;
}

void frmPlayer::lockBoxClick() {
    if (!windows().mixer) return;
    if (nPlayerNo == 1)
        frmMixerWnd().chkLockBPM1_Click();
    else
        frmMixerWnd().chkLockBPM2_Click();
}

void frmPlayer::mixerBeatSync() {
    if (!windows().mixer) return;
    if (nPlayerNo == 1)
        frmMixerWnd().sync1to2();
    else
        frmMixerWnd().sync2to1();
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
