// The mixer's port: what the decks and the main window ask of it, done with the mixer's own
// controls and procedures.
#include "mixer/frmMixerPort.h"

#include "mixer/frmMixer.h"
#include "platform/toolkit/Error.h"

namespace {

// The mixer skin's background colour, set before the skin is loaded.
constexpr tk::Color kSkinBack = 0xCECECE;

}  // namespace

void frmMixerPort::applyVolumes() {
    m.setVolume();
}

void frmMixerPort::applyMonitorVolume() {
    // Runs the monitor knob's own change handler with its current value, so the monitor volume is
    // applied as if the knob had moved.
    m.knbMonVol_valueChanged(m.knbMonVol.value());
}

void frmMixerPort::applyMonitorMode() {
    m.Load();
    m.adjustMixMode();
}

void frmMixerPort::wakeMeters() {
    // Restarts the level timer, which rests once the meters are down and neither deck plays.
    m.tmrLevels.wake();
}

bool frmMixerPort::autoMix() const {
    return m.chkAutoMix.Value() != 0;
}

std::int32_t frmMixerPort::overlapTime() const {
    return m.getOverlapTime();
}

void frmMixerPort::crossfadeFrom(int deck) {
    m.crossfadeFrom(deck);
}

void frmMixerPort::fadeOut(int deck) {
    m.fadeOutDeck(deck);
}

bool frmMixerPort::locked(int deck) const {
    // Any nonzero box value counts as locked.
    return m.lockBox(deck).Value() != 0;
}

void frmMixerPort::setLocked(int deck, bool on) {
    // Only the box changes here; lockClick is what applies its state to the deck through
    // applyLock.
    m.lockBox(deck).setValue(on ? 1 : 0);
}

void frmMixerPort::lockClick(int deck) {
    m.lockBoxClick(deck);
}

void frmMixerPort::beatSync(int deck) {
    m.syncDeck(deck);
}

void frmMixerPort::beatLampsOff(int deck) {
    // Every lamp of the deck gets the off picture.
    for (tk::Image& lamp : m.beatLamps(deck)) lamp.setPicture(m.imgBPMOff.Picture());
}

void frmMixerPort::showBeat(int deck, int beat) {
    // Beats outside 1 to 4 leave the circle as it is; the beat number indexes imgCirc directly.
    if (beat >= 1 && beat <= 4) m.beatCircle(deck).setPicture(m.imgCirc[beat].Picture());
}

// A frame whose skin file is missing or unreadable stays bare; the first error goes to the caller.
void frmMixerPort::laySkin(const std::string& folder, std::unique_ptr<tk::Error>& firstError) {
    m.Load();
    // The folder goes to the frame and both panels; each panel is refreshed right after its path
    // is set.
    m.skinMixer.setSkinPath(folder);
    m.skinMixer.setBackColor(kSkinBack);
    m.skinMixer.setCaptionTop(300);
    m.panelMixerTop.setSkinPath(folder);
    m.panelMixerTop.Refresh();
    m.panLevels.setSkinPath(folder);
    m.panLevels.Refresh();
    m.skinMixer.setCaptionColor(0);
    try {
        m.skinMixer.LoadSkin(m);
    } catch (const tk::Error& e) {
        // Only the first error is kept, so a caller passing the same holder for several frames
        // sees the earliest failure.
        if (!firstError) firstError = std::make_unique<tk::Error>(e);
    }
}

void frmMixerPort::show() {
    m.Show();
}

double frmMixerPort::left() const {
    return m.Left();
}

double frmMixerPort::width() const {
    return m.Width();
}

double frmMixerPort::height() const {
    return m.Height();
}

void frmMixerPort::moveTo(double left, double top) {
    m.Move(left, top);
}
