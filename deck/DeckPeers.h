#pragma once
// What a deck asks of the other deck, the mixer and the main window, through the ports the
// program's start-up hands it (connect). A port not handed over is not asked: the answer is that
// of an absent window (nothing done, false, 0, ""). The mixer's per-deck controls are this deck's.
#include <cstdint>
#include <string>

class DeckPort;
class MainPort;
class MixerPort;
namespace tk {
class Control;
}

class DeckPeers {
  public:
    explicit DeckPeers(int deckNo) : n(deckNo) {}

    void connect(DeckPort* otherDeck, MixerPort* mixer, MainPort* main);

    // The other deck.
    DeckPort* otherDeck() const { return other; }

    // The main window: this deck's device, whether effects are available, the playlist's next
    // and selected tracks, whether a drag comes from the playlist, the program's exit.
    int deviceIndex() const;
    bool effectsAvailable() const;
    std::string nextTrack();
    std::string selectedTrack();
    bool isPlaylist(const tk::Control& source) const;
    void exitProgram();

    // The mixer: volumes, meters, automatic mixing and its overlap time, the crossfade away from
    // this deck and its fade-out, beat sync, this deck's lock box (both boxes ticked; this one
    // ticked; ticked or cleared, its click running; its click run again) and beat lamps.
    void applyVolumes();
    void applyMonitorVolume();
    void wakeMeters();
    bool autoMix() const;
    std::int32_t overlapTime() const;
    void crossfade();
    void fadeOut();
    void beatSync();
    bool bothLocked() const;
    bool locked() const;
    void setLocked(bool on);
    void lockClick();
    // The four beat lamps go dark; the beat picture shows beat (1..4).
    void beatLampsOff();
    void showBeat(int beat);

  private:
    int n;
    DeckPort* other = nullptr;
    MixerPort* mixer = nullptr;
    MainPort* main = nullptr;
};
