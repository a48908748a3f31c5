#pragma once
// The three streams of a deck's open track: the audible one on the deck's output engine, the
// copy on the shared monitor engine (the headphones) and the silent copy on the deck's analysis
// engine (levels, spectrum, tempo). Opening, closing, stopping, seeking, pausing and the rate go
// to all three here; the rest of the deck only reads the ids. Each operation reaches the engines
// in the order it always has: the output first, then the copies (which copy comes first differs
// by operation and is kept as it was).
// User-interface thread only, like the engines' own calls.
#include <cstdint>
#include <functional>
#include <string>

namespace snd {
class SoundEngine;
}

class DeckStreams {
  public:
    explicit DeckStreams(int deckNo);

    snd::SoundEngine& outEngine() const;
    snd::SoundEngine& anaEngine() const;
    snd::SoundEngine& monEngine() const;

    // 0 while nothing is open or the open failed.
    std::int32_t outStream() const { return nOut; }
    std::int32_t anaStream() const { return nAna; }
    std::int32_t monStream() const { return nMon; }
    std::int32_t outChannel() const { return nOutChannel; }
    std::int32_t anaChannel() const { return nAnaChannel; }
    std::int32_t monChannel() const { return nMonChannel; }

    // Opens the track on the output, analysis and monitor engines, in that order, each channel
    // paused. The audible copies allow effects when `effects` is set. Returns the output engine's
    // reason when the output stream would not open, "" otherwise.
    std::string open(const std::string& path, bool effects);
    // Output, analysis, monitor. The ids stay as they were: the engines take stale ones as no-ops.
    void close();
    void stop();
    void seek(std::int32_t ms);
    // Each stream to the same fraction (0..1) of its own length.
    void seekFraction(double c);
    // A start goes output, monitor, analysis; a pause output, analysis, monitor.
    void setPaused(bool paused);
    // The pitched rate: output, monitor, analysis take the same number.
    void setRate(int hz);
    // The brake: the output takes `hz`, the analysis and the monitor copy take what the output then
    // runs at. Returns that rate.
    int setRateFollowingOutput(int hz);
    // The copies go back to the output's time where they drifted more than 10 ms from it.
    void syncCopies();

    // The output stream's time and length in ms.
    std::int32_t time() const;
    std::int32_t length() const;

    // Runs after every seek, and after a re-alignment that moved a copy: the deck's position
    // displays follow.
    std::function<void()> onMoved;

  private:
    int nDeck;
    std::int32_t nOut = 0, nAna = 0, nMon = 0;
    std::int32_t nOutChannel = 0, nAnaChannel = 0, nMonChannel = 0;
};
