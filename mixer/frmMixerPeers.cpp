// Everything the mixer asks of the decks and the main window, in one place: no other file of the
// mixer includes another window's header. The windows are built one after the other at start-up,
// so a window that does not exist yet is simply not asked.
#include "deck/frmPlayer.h"
#include "mainwindow/Windows.h"
#include "mainwindow/frmMain.h"
#include "mixer/frmMixer.h"

bool frmMixer::hasDeck(int deck) const {
    return windows().deck(deck) != nullptr;
}

void frmMixer::deckSetVolume(int deck, std::int16_t volume) {
    if (frmPlayer* d = windows().deck(deck)) d->setVolume(volume);
}

void frmMixer::deckSetMonVolume(int deck, std::int16_t volume) {
    if (frmPlayer* d = windows().deck(deck)) d->setMonVolume(volume);
}

const vexSlider* frmMixer::deckFadeSpeed(int deck) const {
    const frmPlayer* d = windows().deck(deck);
    return d ? &d->sldFadeSpeed : nullptr;
}

void frmMixer::deckAutoFadeCueOut(int deck, bool automix) {
    frmPlayer* d = windows().deck(deck);
    if (!d) return;
    d->chkAutoFadeCueOut.setEnabled(!automix);
    d->chkAutoFadeCueOut.setValue(automix ? 0 : 1);
}

void frmMixer::deckLoadNextTrack(int deck) {
    frmPlayer* d = windows().deck(deck);
    if (d && !d->isLoaded && windows().main) d->loadFile(frmMainWnd().getNextTrack(), true);
}

void frmMixer::deckLevels(int deck, double& left, double& right) {
    frmPlayer* d = windows().deck(deck);
    if (!d) return;
    left = d->getLeftLevel();
    right = d->getRightLevel();
}

bool frmMixer::deckPlays(int deck) const {
    const frmPlayer* d = windows().deck(deck);
    return d && d->isPlaying;
}

frmMixer::DeckTempo frmMixer::deckTempo(int deck) const {
    const frmPlayer* d = windows().deck(deck);
    if (!d) return {};
    return {d->nBPM, d->lblPitch.Caption(), d->lblPitchRange.Caption()};
}

void frmMixer::deckMatchPitch(int deck, int sliderValue) {
    frmPlayer* d = windows().deck(deck);
    if (!d) return;
    d->sldPitch.setValue(sliderValue);
    d->anchorPitch();
}

void frmMixer::deckStartLockLamp(int deck, std::int32_t interval) {
    frmPlayer* d = windows().deck(deck);
    if (!d) return;
    d->tmrFlashLock.setInterval(interval);
    d->tmrFlashLock.setEnabled(true);
}

void frmMixer::deckStopLockLamp(int deck) {
    frmPlayer* d = windows().deck(deck);
    if (!d) return;
    d->tmrFlashLock.setEnabled(false);
    d->imgLockOn.setVisible(false);
    d->tmrBPM.wake();  // the tempo display reads the detector again
}

bool frmMixer::hasMain() const {
    return windows().main != nullptr;
}

bool frmMixer::mainMonitorOff() const {
    return windows().main && frmMainWnd().optNoMon.Value();
}

bool frmMixer::mainMonitorDual() const {
    return windows().main && frmMainWnd().optMonDual.Value();
}

void frmMixer::mainExit() {
    if (windows().main) frmMainWnd().butExit_Click();
}
