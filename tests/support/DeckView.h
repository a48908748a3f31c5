#pragma once
// The test programs' one view of a deck beside its port (frmPlayer names it its friend): the
// window and its controls as the user sees and touches them, the deck's procedures a test calls
// that no other window asks, and the state behind them that a test reads or sets up. It names the
// deck window by declaration only, so that a test does not build again when the deck's header
// changes; it is a handle, passed by value, and lives no longer than its deck.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "deck/DeckPort.h"
#include "deck/DeckStreams.h"
#include "deck/frmPlayerControls.h"
#include "foundation/clsTimer.h"

class frmPlayer;
namespace tk {
class Control;
class Form;
}  // namespace tk

class DeckView {
  public:
    // A deck stands for its view wherever a test hands it over.
    DeckView(frmPlayer& deck) : d(&deck) {}  // NOLINT(google-explicit-constructor)

    // What the other windows ask, and the window and its controls and timers.
    DeckPort& port() const;
    tk::Form& window() const;
    frmPlayerControls& ui() const;

    // The deck's number (1 or 2), the open track's three streams, its length (ms).
    int number() const;
    const DeckStreams& streams() const;
    std::int32_t trackLength() const;

    // Procedures a test calls directly: loading without the waveform, the record, the engines,
    // the transport's pause, the pitch's change event, the cue, the tempo feed and the effects.
    void loadFile(const std::string& path, bool withWave) const;
    bool savesettings() const;
    void initSoundA() const;
    void initSoundB() const;
    void pauseMusic() const;
    void sldPitch_valueChanged() const;
    int getFrequncy() const;
    void cueUp() const;
    void stopBpmDsp() const;
    void initFX() const;
    void disposeFX() const;
    void knobPan(std::int16_t value) const;

    // The deck's state: the fast scans and their steps, the effects on the output channel, the
    // open track's own rate, the pitch range, the slider's anchor (-1 = none) and a pending return
    // to it; and the same as a test sets it up.
    bool fastForwarding() const;
    bool rewinding() const;
    std::int32_t fastForwardSteps() const;
    std::int32_t rewindSteps() const;
    bool effectsOn() const;
    std::int32_t trackRate() const;
    double pitchRange() const;
    std::int16_t pitchAnchor() const;
    bool pitchReturning() const;
    void setPlaying(bool on) const;
    void setBpm(double bpm) const;
    void setPitchRange(double range) const;
    void setPitchAnchor(int anchor) const;
    void setPitchReturning(bool on) const;
    void setEffectsOn(bool on) const;

    // The cue set, the automation and the waveform.
    std::array<std::int32_t, 10>& cueIn() const;
    std::array<std::int32_t, 10>& cueOut() const;
    void cueOutTick() const;
    int automationQuiet() const;
    void waveTick() const;
    void waveUpdateTick() const;
    double waveLeft() const;
    double waveWidth() const;
    double msPerPixel() const;

    // The effects rack and the delay page.
    const std::array<std::int32_t, 10>& eqHandles() const;
    std::int32_t flanger() const;
    std::int32_t echo() const;
    std::int32_t reverb() const;
    std::int32_t delayTime() const;
    bool isTapping() const;
    std::optional<clsTimer>& tapWatch() const;
    // The brake's stopwatch (a test hands in its own clock).
    clsTimer& brakeWatch() const;

  private:
    frmPlayer* d;
};
