#pragma once
// The deck's effects rack on the audible output channel: ten EQ bands, flanger, echo and reverb,
// in that order in the channel's chain. It holds the effects' ids and sends them their settings;
// the deck's option pages decide the settings. The ids keep their values after a removal:
// settings sent to them then go nowhere.
// User-interface thread only.
#include <array>
#include <cstdint>

class DeckStreams;

class FxRack {
  public:
    explicit FxRack(const DeckStreams& deckStreams) : streams(deckStreams) {}

    // A build adds the effects step by step and may yield to the event loop between the steps;
    // after each yield it asks whether it is still the current one. A later build, or a removal
    // (cancelBuild), owns the chain then, and the earlier build must stop.
    std::uint32_t startBuild() { return ++build; }
    void cancelBuild() { ++build; }
    bool isCurrent(std::uint32_t b) const { return build == b; }

    // Each adds its effect to the paused output channel at its neutral setting (the EQ bands flat).
    void addEq();
    void addFlanger();
    void addEcho();
    void addReverb();
    // Every effect of the output channel goes.
    void removeAll();

    // Every band on its centre and bandwidth at the gain given (dB), band order, 80 Hz first.
    void setEqGains(const std::array<float, 10>& gains);
    void setEqFlat();
    // Wet/dry %, depth %, feedback %, rate in Hz, sine, delay in ms, phase -180 degrees.
    void setFlanger(float wetDry, float depth, float feedback, float rateHz, float delayMs);
    void setFlangerNeutral();
    void setEcho(float wetDry, float feedback, float delayMs, bool panDelay);
    void setEchoNeutral();
    void setReverb(float inGainDb, float mixDb, float timeMs, float highRatio);
    void setReverbNeutral();

    const std::array<std::int32_t, 10>& eqIds() const { return eqHandles; }
    std::int32_t flangerId() const { return flangerHandle; }
    std::int32_t echoId() const { return echoHandle; }
    std::int32_t reverbId() const { return reverbHandle; }

  private:
    const DeckStreams& streams;
    std::array<std::int32_t, 10> eqHandles{};
    std::int32_t flangerHandle = 0;
    std::int32_t echoHandle = 0;
    std::int32_t reverbHandle = 0;
    std::uint32_t build = 0;
};
