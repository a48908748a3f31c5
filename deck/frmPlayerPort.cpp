// The deck's port: what the mixer, the main window and the other deck ask of it, done with the
// deck's own controls and procedures.
#include "deck/frmPlayerPort.h"

#include "deck/BPMMod.h"
#include "deck/frmPlayer.h"
#include "platform/toolkit/Error.h"

namespace {

// The background colour set on skinPlayer before its skin is loaded.
constexpr tk::Color kSkinBack = 0xCECECE;

}  // namespace

bool frmPlayerPort::loaded() const {
    return d.transport.loaded;
}

std::string frmPlayerPort::trackPath() const {
    return d.strTrackPath;
}

bool frmPlayerPort::playing() const {
    return d.transport.playing;
}

void frmPlayerPort::loadTrack(const std::string& path) {
    d.loadFile(path, true);
}

void frmPlayerPort::playPause() {
    d.playPause();
}

// An empty deck has nothing to save and counts as a success; a loaded one reports what
// savesettings reports.
bool frmPlayerPort::saveTrackData() {
    return !d.transport.loaded || d.savesettings();
}

void frmPlayerPort::setVolume(std::int16_t volume) {
    d.setVolume(volume);
}

void frmPlayerPort::setMonitorVolume(std::int16_t volume) {
    d.setMonVolume(volume);
}

float frmPlayerPort::leftLevel() {
    return d.getLeftLevel();
}

float frmPlayerPort::rightLevel() {
    return d.getRightLevel();
}

int frmPlayerPort::fadeSpeed() const {
    return d.sldFadeSpeed.value();
}

// With auto-mix on, the box is cleared and greyed out; with it off, the box is enabled and always
// ticked, whatever it held before.
void frmPlayerPort::setAutoFadeCueOut(bool autoMix) {
    d.chkAutoFadeCueOut.setEnabled(!autoMix);
    d.chkAutoFadeCueOut.setValue(autoMix ? 0 : 1);
}

// The pitch and range go out as the label texts, so the asker reads the same numbers the deck
// shows; bpm is the tempo at pitch 0.
DeckPort::Tempo frmPlayerPort::tempo() const {
    return {d.tempo.bpm, d.lblPitch.Caption(), d.lblPitchRange.Caption()};
}

// The slider is set first so that anchorPitch records the matched value as the anchor and switches
// the anchor on.
void frmPlayerPort::matchPitch(int sliderValue) {
    d.sldPitch.setValue(sliderValue);
    d.anchorPitch();
}

void frmPlayerPort::startLockLamp(std::int32_t intervalMs) {
    d.tmrFlashLock.setInterval(intervalMs);
    d.tmrFlashLock.setEnabled(true);
}

// The lamp is hidden as well, since the flashing may have stopped while it was showing.
void frmPlayerPort::stopLockLamp() {
    d.tmrFlashLock.setEnabled(false);
    d.imgLockOn.setVisible(false);
    d.tmrBPM.wake();  // the tempo display reads the detector again
}

std::string frmPlayerPort::tempoLibraryFile() const {
    return ::tempoLibraryFile(d.nPlayerNo);
}

// The deck is loaded before its two sound set-ups run.
void frmPlayerPort::reopenEngines() {
    d.Load();
    d.initSoundA();
    d.initSoundB();
}

void frmPlayerPort::closeEngines() {
    d.closeFMod();
}

void frmPlayerPort::stopForExit() {
    d.stopForExit();
}

// For each of the four effects the disabled label shows and its box is cleared and greyed out.
void frmPlayerPort::disableEffects() {
    d.lblReverbDisabled.setVisible(true);
    d.lblDelayDisabled.setVisible(true);
    d.lblEQDisabled.setVisible(true);
    d.lblFlangeDisabled.setVisible(true);
    for (tk::CheckBox* box : {&d.chkApplyReverb, &d.chkApplyEQ, &d.chkApplyFlange, &d.chkApplyDelay}) {
        box->setValue(tk::vbUnchecked);
        box->setEnabled(false);
    }
}

// A skin file that is missing or unreadable stops that part; the rest of the window is still
// dressed, and the first error goes to the caller.
void frmPlayerPort::laySkin(const std::string& folder, std::unique_ptr<tk::Error>& firstError) {
    // Only the first error is kept; later ones are dropped.
    auto keep = [&](const tk::Error& e) {
        if (!firstError) firstError = std::make_unique<tk::Error>(e);
    };
    // The deck is loaded before any of its controls are dressed.
    d.Load();
    d.skinPlayer.setCaption("Player " + std::to_string(d.nPlayerNo));
    d.skinPlayer.setSkinPath(folder);
    d.skinPlayer.setBackColor(kSkinBack);
    d.skinPlayer.setCaptionTop(300);
    d.skinPlayer.setCaptionColor(0);
    for (ctrl_Panel* p : {&d.panelPlayer, &d.panelXtra}) {
        p->setSkinPath(folder);
        p->Refresh();
    }
    // Each button loads its skin inside its own try, so one failure still lets the remaining
    // buttons and the player skin load.
    for (ctrl_SkinableButton* b : {&d.butEQ, &d.butDelay, &d.butReverb, &d.butOptions, &d.butFlange}) {
        b->setSkinPath(folder);
        b->setForeColor(0);
        b->Refresh();
        try {
            b->LoadSkin();
        } catch (const tk::Error& e) {
            keep(e);
        }
    }
    try {
        // The player skin is loaded last, over the whole deck window.
        d.skinPlayer.LoadSkin(d);
    } catch (const tk::Error& e) {
        keep(e);
    }
}

void frmPlayerPort::show() {
    d.Show();
}

double frmPlayerPort::left() const {
    return d.Left();
}

double frmPlayerPort::width() const {
    return d.Width();
}

double frmPlayerPort::height() const {
    return d.Height();
}

void frmPlayerPort::moveTo(double left, double top) {
    d.Move(left, top);
}
