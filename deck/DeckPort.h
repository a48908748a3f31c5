#pragma once
// What the mixer, the main window and the other deck may ask of a deck. The deck window implements
// it (deck/frmPlayerPort.cpp); the program's start-up hands each window the ports of the others
// (app/WindowWiring.h). A control set through the port runs its change event, as when the user
// sets it. User-interface thread only.
#include <cstdint>
#include <memory>
#include <string>

namespace tk {
class Error;
}

class DeckPort {
  public:
    // The deck's tempo as the mixer's beat match reads it: the tempo at pitch 0 (0 = none) and the
    // pitch and pitch range shown, in percent.
    struct Tempo {
        double bpm = 0;
        std::string pitch;
        std::string pitchRange;
    };

    virtual ~DeckPort() = default;

    // The track: one is loaded (the deck holds a file, or the empty path once the playlist ran
    // out), its path ("" with none), it plays.
    virtual bool loaded() const = 0;
    virtual std::string trackPath() const = 0;
    virtual bool playing() const = 0;
    // Loads path with its waveform; nothing starts playing.
    virtual void loadTrack(const std::string& path) = 0;
    virtual void playPause() = 0;
    // Saves the loaded track's cue points, tempo and EQ. False when they could not be written
    // (said on the status line); true when written or when there is nothing to write.
    virtual bool saveTrackData() = 0;

    // Volumes (0..255) and the levels the meters show (peak since the last reading, each side).
    virtual void setVolume(std::int16_t volume) = 0;
    virtual void setMonitorVolume(std::int16_t volume) = 0;
    virtual float leftLevel() = 0;
    virtual float rightLevel() = 0;
    // The deck's fade-out speed (its options page slider).
    virtual int fadeSpeed() const = 0;
    // Automatic mixing takes the deck's own fade at its cue-out point away (on) or gives it back.
    virtual void setAutoFadeCueOut(bool autoMix) = 0;

    // Tempo and pitch.
    virtual Tempo tempo() const = 0;
    // Sets the pitch slider and makes that value the one a release returns to.
    virtual void matchPitch(int sliderValue) = 0;
    // The lock lamp flashes every intervalMs; stopping it puts it out and the tempo display reads
    // the detector again.
    virtual void startLockLamp(std::int32_t intervalMs) = 0;
    virtual void stopLockLamp() = 0;
    // The tempo library file this deck loads, relative to the application folder.
    virtual std::string tempoLibraryFile() const = 0;

    // Engines and effects: loads the window and sets up its engines again on its device; closes
    // them; takes the effects away (ticks off, greyed, marked disabled).
    virtual void reopenEngines() = 0;
    virtual void closeEngines() = 0;
    // The exit has begun: nothing of the deck runs on its own from here on (its timers stop for
    // good); its track data can still be saved and its engines closed.
    virtual void stopForExit() = 0;
    virtual void disableEffects() = 0;

    // The window: loads it and lays the skin of folder on it (the first error in firstError, the
    // rest of the window still dressed); shows it; its place on the screen, in twips.
    virtual void laySkin(const std::string& folder, std::unique_ptr<tk::Error>& firstError) = 0;
    virtual void show() = 0;
    virtual double left() const = 0;
    virtual double width() const = 0;
    virtual double height() const = 0;
    virtual void moveTo(double left, double top) = 0;
};
