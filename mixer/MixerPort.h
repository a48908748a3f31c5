#pragma once
// What the decks and the main window may ask of the mixer. Decks are named by number (1 or 2). The
// mixer window implements it (mixer/frmMixerPort.cpp); the program's start-up hands each window the
// ports of the others (app/WindowWiring.h). A control set through the port runs its change event,
// as when the user sets it. User-interface thread only.
#include <cstdint>
#include <memory>
#include <string>

namespace tk {
class Error;
}

class MixerPort {
  public:
    virtual ~MixerPort() = default;

    // Volumes: both decks' output volumes again from the faders, the crossfader and the master;
    // their monitor volumes from the monitor knob; the monitor mode chosen in the main window
    // (the window is loaded first). The level meters start again once they rested.
    virtual void applyVolumes() = 0;
    virtual void applyMonitorVolume() = 0;
    virtual void applyMonitorMode() = 0;
    virtual void wakeMeters() = 0;

    // Automatic mixing, its overlap time (ms), the crossfade away from a deck and a deck's fade-out.
    virtual bool autoMix() const = 0;
    virtual std::int32_t overlapTime() const = 0;
    virtual void crossfadeFrom(int deck) = 0;
    virtual void fadeOut(int deck) = 0;

    // Tempo lock and beat sync: a deck's lock box (setting it runs its click), its click run again,
    // the beat sync that adjusts deck; the deck's four beat lamps go dark, its beat picture shows
    // beat (1..4).
    virtual bool locked(int deck) const = 0;
    virtual void setLocked(int deck, bool on) = 0;
    virtual void lockClick(int deck) = 0;
    virtual void beatSync(int deck) = 0;
    virtual void beatLampsOff(int deck) = 0;
    virtual void showBeat(int deck, int beat) = 0;

    // The window: loads it and lays the skin of folder on it (the first error in firstError, the
    // rest still dressed); shows it; its place on the screen, in twips.
    virtual void laySkin(const std::string& folder, std::unique_ptr<tk::Error>& firstError) = 0;
    virtual void show() = 0;
    virtual double left() const = 0;
    virtual double width() const = 0;
    virtual double height() const = 0;
    virtual void moveTo(double left, double top) = 0;
};
