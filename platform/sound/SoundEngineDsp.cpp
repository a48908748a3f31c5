// Signal units, the spectrum and channel effects of SoundEngine.
#include <algorithm>

#include "platform/sound/SoundEngine.h"
#include "platform/sound/SoundEngineImpl.h"

namespace snd {

int SoundEngine::DSP_GetFFTUnit() {
    // The handle Init gave the mixer's FFT unit; passing it to DSP_SetActive switches the spectrum
    // on and off.
    return d->initialised ? d->fftHandle : 0;
}

int SoundEngine::DSP_GetClipAndCopyUnit() {
    return d->initialised ? d->clipHandle : 0;
}

bool SoundEngine::DSP_SetActive(int unit, bool active) {
    Impl& m = *d;
    DspUnit* u = m.initialised ? m.units.find(unit, m.tag) : nullptr;
    if (!u) return false;
    // Works on built-in and user units alike; the release store publishes the change to the mixer.
    u->active.store(active, std::memory_order_release);
    return true;
}

const float* SoundEngine::DSP_GetSpectrum() {
    Impl& m = *d;
    // Off or uninitialised gives the silent array, not the last spectrum computed.
    if (!m.initialised || !m.mixer->fftUnit.active.load(std::memory_order_acquire))
        return m.silentSpectrum.data();
    // The mixer's latest FFT input is copied out, and the transform runs here, on the calling
    // thread.
    m.mixer->copyFftInput(m.fftInput.data());
    // Silence has an empty spectrum: an engine with nothing playing skips the transform.
    if (std::all_of(m.fftInput.begin(), m.fftInput.end(), [](float v) { return v == 0.0f; }))
        m.spectrum.clear();
    else
        m.spectrum.compute(m.fftInput.data());
    return m.spectrum.values();
}

int SoundEngine::DSP_Create(DspCallback callback, int priority, void* userData) {
    Impl& m = *d;
    if (!m.initialised || !callback) return 0;
    m.collect();
    int users = 0;
    // User units are counted by walking the table on each call; the two built-in units do not
    // count toward kMaxUnits.
    m.units.forEach([&](DspUnit* u) { users += u->kind == DspUnit::User; });
    if (users >= kMaxUnits) return 0;
    auto* u = new DspUnit;
    u->callback = callback;
    u->priority = priority;
    u->userData = userData;
    u->handle = m.units.insert(u, m.tag);
    if (!u->handle) {
        delete u;
        return 0;
    }
    auto* node = new MixCommand;
    node->type = MixCommand::AddUnit;
    node->unit = u;
    m.post(node);
    return u->handle;
}

bool SoundEngine::DSP_Free(int unit) {
    Impl& m = *d;
    if (!m.initialised) return false;
    DspUnit* u = m.units.find(unit, m.tag);
    // Built-in units are refused by kind, so only DSP_Create's handles can be freed.
    if (!u || u->kind != DspUnit::User) return false;
    // The handle goes stale first. Then active is cleared, and dead is set with seq_cst so the
    // mixer's next block sees it.
    m.units.remove(unit, m.tag);
    u->active.store(false, std::memory_order_release);
    u->dead.store(true, std::memory_order_seq_cst);
    auto* node = new MixCommand;
    node->type = MixCommand::RemoveUnit;
    node->ownedUnit.reset(u);
    m.post(node);
    // A block that began before `dead` was set may still be calling it: wait for that block only.
    m.mixer->waitBlockBoundary();
    // Frees u now if the mixer has already retired the RemoveUnit node; otherwise a later call's
    // collect does.
    m.collect();
    return true;
}

int SoundEngine::FX_Enable(int channel, int type) {
    Impl& m = *d;
    if (!m.initialised) return 0;
    m.collect();
    MixChannel* ch = m.channels.find(channel, m.tag);
    // Only on a channel paused as this thread last set it, whose stream was opened with
    // kModeEnableFx, and below kMaxEffectsPerChannel effects.
    if (!ch || !ch->uiPaused || !(ch->stream->mode() & kModeEnableFx)) return 0;
    if (static_cast<int>(ch->uiFx.size()) >= kMaxEffectsPerChannel) return 0;
    auto effect = createChannelEffect(type);
    if (!effect) return 0;
    // Prepared for the mix rate and largest block before the node is posted, so the mixer receives
    // it ready.
    effect->prepare(kMixRate, kMaxBlock);
    auto* fx = new FxSlot;
    fx->effect = std::move(effect);
    fx->handle = m.effects.insert(fx, m.tag);
    if (!fx->handle) {
        delete fx;
        return 0;
    }
    // uiFx is this thread's list of the channel's effects; FX_Disable and removeChannel take the
    // handles from it.
    ch->uiFx.push_back(fx);
    auto* node = new MixCommand;
    node->type = MixCommand::AddEffect;
    node->channel = ch;
    node->fx = fx;
    m.post(node);
    return fx->handle;
}

bool SoundEngine::FX_Disable(int channel) {
    Impl& m = *d;
    if (!m.initialised) return false;
    m.collect();
    MixChannel* ch = m.channels.find(channel, m.tag);
    if (!ch) return false;
    // Posted even when the channel has no effects. The handles go stale at once, while the node
    // owns the effects until the mixer retires it.
    auto* node = new MixCommand;
    node->type = MixCommand::RemoveEffects;
    node->channel = ch;
    for (FxSlot* fx : ch->uiFx) {
        m.effects.remove(fx->handle, m.tag);
        node->ownedFx.emplace_back(fx);
    }
    ch->uiFx.clear();
    m.post(node);
    return true;
}

namespace {
// Effects get their parameters as a float array in the order of the public call, with the count
// telling which kind of call it was.
bool setParams(SoundEngine::Impl& m, int fx, const float* values, int count) {
    FxSlot* slot = m.initialised ? m.effects.find(fx, m.tag) : nullptr;
    if (!slot) return false;
    slot->effect->setParams(values, count);
    return true;
}
}  // namespace

bool SoundEngine::FX_SetParamEQ(int fx, float center, float bandwidth, float gain) {
    const float v[] = {center, bandwidth, gain};
    return setParams(*d, fx, v, 3);
}

bool SoundEngine::FX_SetFlanger(int fx, float wetDry, float depth, float feedback, float frequency,
                                int waveform, float delay, int phase) {
    // Integer parameters travel as floats: waveform 1 becomes 1.0f.
    const float v[] = {
        wetDry, depth, feedback, frequency, static_cast<float>(waveform), delay, static_cast<float>(phase)};
    return setParams(*d, fx, v, 7);
}

bool SoundEngine::FX_SetEcho(int fx, float wetDry, float feedback, float leftDelay, float rightDelay,
                             int panDelay) {
    const float v[] = {wetDry, feedback, leftDelay, rightDelay, static_cast<float>(panDelay)};
    return setParams(*d, fx, v, 5);
}

bool SoundEngine::FX_SetWavesReverb(int fx, float inGain, float reverbMix, float reverbTime,
                                    float highFreqRtRatio) {
    const float v[] = {inGain, reverbMix, reverbTime, highFreqRtRatio};
    return setParams(*d, fx, v, 4);
}

}  // namespace snd
