/*
 * Each fake takes CallLog as a second base, so a test reads what any fake was asked through calls
 * and has(). A test sets the public fields before the window under test asks, and queries answer
 * from those fields without being logged. Most commands are only logged; setLocked and nextTrack
 * also change the fake.
 */
#pragma once
// Fakes of the three windows' ports, for a test of one window: each answers what the test sets and
// writes down what it was asked, one line a call ("setVolume 150", "crossfadeFrom 1").
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "deck/DeckPort.h"
#include "mainwindow/MainPort.h"
#include "mixer/MixerPort.h"

namespace testwin {

// The calls a fake was asked, in order.
struct CallLog {
    std::vector<std::string> calls;
    void add(std::string call) { calls.push_back(std::move(call)); }
    // Matches a whole logged line exactly: has("setVolume 150") finds that call, but
    // has("setVolume") alone does not.
    bool has(const std::string& call) const {
        for (const std::string& c : calls)
            if (c == call) return true;
        return false;
    }
};

class FakeDeck final : public DeckPort, public CallLog {
  public:
    bool isLoaded = false;
    std::string path;
    bool isPlaying = false;
    float level = 0;
    int fade = 0;
    Tempo tempoShown;
    std::string libraryFile = "beatgauge.so";

    bool loaded() const override { return isLoaded; }
    std::string trackPath() const override { return path; }
    bool playing() const override { return isPlaying; }
    void loadTrack(const std::string& path) override { add("loadTrack " + path); }
    void playPause() override { add("playPause"); }
    // Returned by saveTrackData after it logs the call, so a test can make a save fail.
    bool saved = true;
    bool saveTrackData() override {
        add("saveTrackData");
        return saved;
    }
    void setVolume(std::int16_t v) override { add("setVolume " + std::to_string(v)); }
    void setMonitorVolume(std::int16_t v) override { add("setMonitorVolume " + std::to_string(v)); }
    // Both sides report the one level, so a test cannot make the two meters differ.
    float leftLevel() override { return level; }
    float rightLevel() override { return level; }
    int fadeSpeed() const override { return fade; }
    void setAutoFadeCueOut(bool autoMix) override {
        add(std::string("setAutoFadeCueOut ") + (autoMix ? "1" : "0"));
    }
    Tempo tempo() const override { return tempoShown; }
    void matchPitch(int v) override { add("matchPitch " + std::to_string(v)); }
    void startLockLamp(std::int32_t ms) override { add("startLockLamp " + std::to_string(ms)); }
    void stopLockLamp() override { add("stopLockLamp"); }
    std::string tempoLibraryFile() const override { return libraryFile; }
    void reopenEngines() override { add("reopenEngines"); }
    void closeEngines() override { add("closeEngines"); }
    void stopForExit() override { add("stopForExit"); }
    void disableEffects() override { add("disableEffects"); }
    // The skin path and the error are ignored; only the word laySkin is logged.
    void laySkin(const std::string&, std::unique_ptr<tk::Error>&) override { add("laySkin"); }
    void show() override { add("show"); }
    // Geometry is always zero, and moveTo only logs, so the fake never moves.
    double left() const override { return 0; }
    double width() const override { return 0; }
    double height() const override { return 0; }
    void moveTo(double, double) override { add("moveTo"); }
};

class FakeMixer final : public MixerPort, public CallLog {
  public:
    bool autoMixOn = false;
    std::int32_t overlapMs = 0;
    // Index 0 is unused, so a deck number indexes the array directly.
    bool lock[3] = {false, false, false};  // by deck number

    void applyVolumes() override { add("applyVolumes"); }
    void applyMonitorVolume() override { add("applyMonitorVolume"); }
    void applyMonitorMode() override { add("applyMonitorMode"); }
    void wakeMeters() override { add("wakeMeters"); }
    bool autoMix() const override { return autoMixOn; }
    std::int32_t overlapTime() const override { return overlapMs; }
    void crossfadeFrom(int deck) override { add("crossfadeFrom " + std::to_string(deck)); }
    void fadeOut(int deck) override { add("fadeOut " + std::to_string(deck)); }
    // Deck numbers other than 1 and 2 read as unlocked instead of indexing past the array.
    bool locked(int deck) const override { return deck == 1 || deck == 2 ? lock[deck] : false; }
    void setLocked(int deck, bool on) override {
        if (deck == 1 || deck == 2) lock[deck] = on;
        // The call is logged even for an out-of-range deck: setLocked(3, true) writes "setLocked 3
        // 1" but leaves lock unchanged.
        add("setLocked " + std::to_string(deck) + (on ? " 1" : " 0"));
    }
    void lockClick(int deck) override { add("lockClick " + std::to_string(deck)); }
    void beatSync(int deck) override { add("beatSync " + std::to_string(deck)); }
    void beatLampsOff(int) override {}  // every tempo tick: not written down
    void showBeat(int deck, int beat) override {
        add("showBeat " + std::to_string(deck) + " " + std::to_string(beat));
    }
    void laySkin(const std::string&, std::unique_ptr<tk::Error>&) override { add("laySkin"); }
    void show() override { add("show"); }
    double left() const override { return 0; }
    double width() const override { return 0; }
    double height() const override { return 0; }
    void moveTo(double, double) override { add("moveTo"); }
};

class FakeMain final : public MainPort, public CallLog {
  public:
    // Indexed by deck number like the mixer's lock; deviceIndex answers 0 for any other number.
    int device[3] = {0, 0, 0};  // by deck number
    bool effects = true;
    bool monitorIsOff = true;
    bool monitorIsDual = false;
    std::vector<std::string> playlist;  // nextTrack hands these out in order, then ""
    std::string selected;
    const void* playlistView = nullptr;

    int deviceIndex(int deck) const override { return deck == 1 || deck == 2 ? device[deck] : 0; }
    bool effectsAvailable() const override { return effects; }
    bool monitorOff() const override { return monitorIsOff; }
    bool monitorDual() const override { return monitorIsDual; }
    // Each call is logged, even after the list runs out: with playlist {"a", "b"}, three calls
    // return "a", then "b", then an empty string.
    std::string nextTrack() override {
        add("nextTrack");
        if (playlist.empty()) return {};
        std::string next = playlist.front();
        playlist.erase(playlist.begin());
        return next;
    }
    // Compares addresses only; while playlistView is null, no control matches.
    bool isPlaylist(const tk::Control& source) const override { return &source == playlistView; }
    // Not logged, unlike nextTrack.
    std::string selectedTrack() override { return selected; }
    void exitProgram() override { add("exitProgram"); }
};

}  // namespace testwin
