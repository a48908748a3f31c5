/*
 * Every command goes to the output engine and channel that DeckStreams gives at the time of the
 * call. Each add stores the id that FX_Enable returns before it sends the neutral setting through
 * that id, so the setting reaches the new effect.
 */
#include "deck/FxRack.h"

#include "deck/DeckStreams.h"
#include "platform/sound/SoundEngine.h"

namespace {
// Effect types as the sound library numbers them.
constexpr int kFxEcho = 3;
constexpr int kFxFlanger = 4;
constexpr int kFxParamEq = 7;
constexpr int kFxReverb = 8;

// The tenth band sits on 16 kHz although its label reads "15".
constexpr float kBandCentreHz[10] = {80, 120, 300, 500, 700, 1500, 3000, 5000, 9000, 16000};
// All bands share this width; 18 semitones is one and a half octaves.
constexpr float kBandwidthSemitones = 18;
}  // namespace

void FxRack::addEq() {
    // One parametric EQ effect per band, each with its own id, enabled in band order.
    for (std::int32_t& h : eqHandles) h = streams.outEngine().FX_Enable(streams.outChannel(), kFxParamEq);
    setEqFlat();
}

void FxRack::addFlanger() {
    flangerHandle = streams.outEngine().FX_Enable(streams.outChannel(), kFxFlanger);
    setFlangerNeutral();
}

void FxRack::addEcho() {
    echoHandle = streams.outEngine().FX_Enable(streams.outChannel(), kFxEcho);
    setEchoNeutral();
}

void FxRack::addReverb() {
    reverbHandle = streams.outEngine().FX_Enable(streams.outChannel(), kFxReverb);
    setReverbNeutral();
}

void FxRack::removeAll() {
    // A single call for the channel removes every effect, EQ bands included.
    streams.outEngine().FX_Disable(streams.outChannel());
}

void FxRack::setEqGains(const std::array<float, 10>& gains) {
    snd::SoundEngine& e = streams.outEngine();
    for (int i = 0; i < 10; ++i)
        e.FX_SetParamEQ(eqHandles[i], kBandCentreHz[i], kBandwidthSemitones, gains[i]);
}

void FxRack::setEqFlat() {
    // The empty list value-initialises all ten gains to 0 dB.
    setEqGains({});
}

void FxRack::setFlanger(float wetDry, float depth, float feedback, float rateHz, float delayMs) {
    // The fixed 1 and 0 are the waveform and phase arguments that the header reads as sine and
    // -180 degrees.
    streams.outEngine().FX_SetFlanger(flangerHandle, wetDry, depth, feedback, rateHz, 1, delayMs, 0);
}

// All zero with a triangle at 0 degrees.
void FxRack::setFlangerNeutral() {
    streams.outEngine().FX_SetFlanger(flangerHandle, 0, 0, 0, 0, 0, 0, 2);
}

// Both sides repeat after the same delay.
void FxRack::setEcho(float wetDry, float feedback, float delayMs, bool panDelay) {
    streams.outEngine().FX_SetEcho(echoHandle, wetDry, feedback, delayMs, delayMs, panDelay ? 1 : 0);
}

void FxRack::setEchoNeutral() {
    streams.outEngine().FX_SetEcho(echoHandle, 0, 0, 0, 0, 0);
}

void FxRack::setReverb(float inGainDb, float mixDb, float timeMs, float highRatio) {
    streams.outEngine().FX_SetWavesReverb(reverbHandle, inGainDb, mixDb, timeMs, highRatio);
}

void FxRack::setReverbNeutral() {
    streams.outEngine().FX_SetWavesReverb(reverbHandle, 0, -96, 0.001f, 0.001f);
}
