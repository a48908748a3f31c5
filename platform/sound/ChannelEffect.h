#pragma once
// A channel effect of the sound engine (parametric EQ, flanger, echo, reverb).
// The engine creates one on the user-interface thread, prepares it there (all allocation happens in
// prepare), hands it to the mixing thread, and frees it on the user-interface thread after the
// mixing thread gave it back. Effects run on a channel's signal after resampling, at the mix rate.
#include <memory>

namespace snd {

// Effect type numbers as FX_Enable takes them.
enum FxType : int { kFxEcho = 3, kFxFlanger = 4, kFxParamEq = 7, kFxReverb = 8 };

inline constexpr int kFxMaxParams = 7;

class ChannelEffect {
  public:
    virtual ~ChannelEffect() = default;
    // User-interface thread, before the effect reaches the mixing thread. Allocates everything.
    virtual void prepare(int sampleRate, int maxFrames) = 0;
    // Any thread, never blocks: parameter values in the order the FX_Set* call passes them.
    // Out-of-range values are limited to their range; changes are smoothed while playing.
    virtual void setParams(const float* values, int count) noexcept = 0;
    // Mixing thread only: interleaved stereo float frames, processed in place.
    virtual void process(float* stereo, int frames) noexcept = 0;
    // Mixing thread only: clear delay lines and filter state (after a seek or a stop).
    virtual void reset() noexcept {}
    // Mixing thread only, before the first process: the effect joins a channel that is already
    // sounding, so whatever it feeds back or delays fades in instead of cutting in mid-wave.
    virtual void startSoftly() noexcept {}
};

// nullptr for a type this engine does not have.
std::unique_ptr<ChannelEffect> createChannelEffect(int type);

}  // namespace snd
