#pragma once
// The tempo module of one deck (BPMMod_1a for deck 1, BPMMod_2a for deck 2): the deck's own copy of
// the tempo library, its detector and the signal unit on the deck's analysis engine that feeds the
// detector with the left channel of every mixed block.
//
// No lock guards the detector. The order of the steps keeps the mixing thread safe instead: the
// detector exists before the unit is created and switched on, and the unit is off and freed (no
// call after DSP_Free returns) before the detector goes.
//
// The modules live for the program's life: a copy of the library is opened once, and its
// process-wide state (window, band normalisers) carries over from one detector to the next.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "beatgauge/BeatgaugeLoader.h"

namespace snd {
class SoundEngine;
}

class BPMMod {
  public:
    // Signal-unit priority of the feed: after the channels are mixed, before the spectrum.
    static constexpr int kFeedPriority = 310;

    explicit BPMMod(std::string cLibraryPath);
    ~BPMMod();
    BPMMod(const BPMMod&) = delete;
    BPMMod& operator=(const BPMMod&) = delete;

    // User-interface thread. Creates the detector and starts the feed on `analysis`, unless a
    // detector or a unit exists already. The first library call (BPM_Create) opens the copy here.
    void setBpmDsp(snd::SoundEngine& analysis);
    // User-interface thread. Stops and frees the unit, then destroys the detector. A unit that the
    // engine already dropped (it was closed or set up again) is simply forgotten.
    void stopBpmDsp(snd::SoundEngine& analysis);

    // User-interface thread: the detector (0 = none) and the unit (0 = none).
    std::intptr_t nBPMHandle() const { return m_nBPMHandle.load(std::memory_order_acquire); }
    int nBPMDsp() const { return m_nBPMDsp; }
    // One result of the detector; the caller checks the handle first. Safe while the feed runs.
    double getParameter(int nIndex);
    BeatgaugeLoader& library() { return *m_library; }

    // Mixing thread only: the signal-unit callback. userData is the module. Hands each frame's left
    // sample to the detector; never locks, allocates or blocks, and returns the processed buffer.
    static void* bpmDspCallback(void* dryBuffer, void* processedBuffer, int frames, void* userData);

  private:
    std::unique_ptr<BeatgaugeLoader> m_library;
    std::atomic<std::intptr_t> m_nBPMHandle{0};
    int m_nBPMDsp = 0;
};

// The file name of deck 1's or 2's copy of the tempo library in the application folder.
std::string tempoLibraryFile(int nDeck);
// The two decks' modules, each on its copy in the application folder (beatgauge_1a.so,
// beatgauge_2a.so). User-interface thread; created at first use.
BPMMod& BPMMod_1a();
BPMMod& BPMMod_2a();
// The module of deck 1 or 2.
BPMMod& bpmModule(int nDeck);

// A tempo as the displays show it: at least two integer digits and two decimals, with the
// locale's decimal separator ("##00.00": 128.46, 05.50, 00.00).
std::string formatBPM(double nValue);

// The deck's tempo label: the tempo at pitch 0 as formatBPM shows it, "*" before it on a pitched
// deck, and while a detector runs its beat count (0 before the first beat) after it: "*128.46 (3)".
// With no tempo and no detector the label's blank, "000.00".
std::string tempoCaption(double nBPM, bool pitched, std::optional<int> beat);
