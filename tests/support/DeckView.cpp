/*
 * Each member forwards to the deck the view was made from, through frmPlayer's friendship, and
 * reads or writes the deck's own fields and procedures. The view keeps no state of its own, so two
 * views of one deck see the same changes.
 */
#include "support/DeckView.h"

#include "deck/frmPlayer.h"

DeckPort& DeckView::port() const {
    return d->port();
}

// The conversions from frmPlayer to its tk::Form and frmPlayerControls bases need frmPlayer's full
// definition, which only this file includes.
tk::Form& DeckView::window() const {
    return *d;
}

frmPlayerControls& DeckView::ui() const {
    return *d;
}

int DeckView::number() const {
    return d->number();
}

const DeckStreams& DeckView::streams() const {
    return d->streams();
}

// Reads the deck's field directly rather than through a procedure, so it shows whatever the deck
// last stored.
std::int32_t DeckView::trackLength() const {
    return d->nTrackLength;
}

void DeckView::loadFile(const std::string& path, bool withWave) const {
    d->loadFile(path, withWave);
}

bool DeckView::savesettings() const {
    return d->savesettings();
}

void DeckView::initSoundA() const {
    d->initSoundA();
}

void DeckView::initSoundB() const {
    d->initSoundB();
}

void DeckView::pauseMusic() const {
    d->pauseMusic();
}

void DeckView::sldPitch_valueChanged() const {
    d->sldPitch_valueChanged();
}

int DeckView::getFrequncy() const {
    return d->getFrequncy();
}

void DeckView::cueUp() const {
    d->cueUp();
}

void DeckView::stopBpmDsp() const {
    d->stopBpmDsp();
}

void DeckView::initFX() const {
    d->initFX();
}

void DeckView::disposeFX() const {
    d->disposeFX();
}

void DeckView::knobPan(std::int16_t value) const {
    d->knobPan_valueChanged(value);
}

bool DeckView::fastForwarding() const {
    return d->transport.fastForward;
}

bool DeckView::rewinding() const {
    return d->transport.rewind;
}

std::int32_t DeckView::fastForwardSteps() const {
    return d->transport.fastForwardSteps;
}

std::int32_t DeckView::rewindSteps() const {
    return d->transport.rewindSteps;
}

bool DeckView::effectsOn() const {
    return d->fxOn;
}

std::int32_t DeckView::trackRate() const {
    return d->pitch.trackRate;
}

double DeckView::pitchRange() const {
    return d->pitch.range;
}

std::int16_t DeckView::pitchAnchor() const {
    return d->pitch.anchor;
}

bool DeckView::pitchReturning() const {
    return d->pitch.returnPending;
}

void DeckView::setPlaying(bool on) const {
    d->transport.playing = on;
}

void DeckView::setBpm(double bpm) const {
    d->tempo.bpm = bpm;
}

void DeckView::setPitchRange(double range) const {
    d->pitch.range = range;
}

void DeckView::setPitchAnchor(int anchor) const {
    // The anchor is narrowed to 16 bits: -1 for no anchor passes through unchanged, but values
    // outside -32768..32767 do not survive the cast.
    d->pitch.anchor = static_cast<std::int16_t>(anchor);
}

void DeckView::setPitchReturning(bool on) const {
    d->pitch.returnPending = on;
}

void DeckView::setEffectsOn(bool on) const {
    d->fxOn = on;
}

// Returns the deck's own array, not a copy, so a test's write to a cue time changes the deck;
// cueOut does the same with the out times.
std::array<std::int32_t, 10>& DeckView::cueIn() const {
    return d->cues.times(false);
}

std::array<std::int32_t, 10>& DeckView::cueOut() const {
    return d->cues.times(true);
}

void DeckView::cueOutTick() const {
    d->tmrCueOut_Timer();
}

int DeckView::automationQuiet() const {
    return d->automationQuietMs();
}

void DeckView::waveTick() const {
    d->tmrWaveForm_Timer();
}

void DeckView::waveUpdateTick() const {
    d->tmrWaveUpdate_Timer();
}

double DeckView::waveLeft() const {
    return d->waveLeft();
}

double DeckView::waveWidth() const {
    return d->waveWidth();
}

double DeckView::msPerPixel() const {
    return d->wave.msPerPixel();
}

const std::array<std::int32_t, 10>& DeckView::eqHandles() const {
    return d->fxRack.eqIds();
}

std::int32_t DeckView::flanger() const {
    return d->fxRack.flangerId();
}

std::int32_t DeckView::echo() const {
    return d->fxRack.echoId();
}

std::int32_t DeckView::reverb() const {
    return d->fxRack.reverbId();
}

std::int32_t DeckView::delayTime() const {
    return d->delayTap.delayMs();
}

bool DeckView::isTapping() const {
    return d->delayTap.tapping();
}

// The optional itself is returned, so a test can empty it or emplace a timer in it.
std::optional<clsTimer>& DeckView::tapWatch() const {
    return d->delayTap.watch();
}

// Returned by reference, so a test can set up the deck's brake stopwatch in place.
clsTimer& DeckView::brakeWatch() const {
    return d->transport.brakeWatch;
}
