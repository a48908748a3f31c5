#pragma once
// Flanger: a short delay swept by a slow oscillator and mixed with the input, which sweeps a comb of
// notches through the sound. Parameters in order: wet/dry mix %, depth %, feedback % (-99..99),
// frequency 0..10 Hz, waveform (0 triangle, 1 sine), delay 0..4 ms, phase between the sides
// (0..4: -180, -90, 0, 90, 180 degrees).
#include <array>
#include <cstdint>
#include <vector>

#include "platform/sound/ChannelEffect.h"
#include "platform/sound/FxParamStore.h"
#include "platform/sound/FxRamp.h"

namespace snd {

class FxFlanger final : public ChannelEffect {
  public:
    FxFlanger() noexcept;
    void prepare(int sampleRate, int maxFrames) override;
    void setParams(const float* values, int count) noexcept override;
    void process(float* stereo, int frames) noexcept override;
    void reset() noexcept override;
    void startSoftly() noexcept override { soft_ = true; }

  private:
    void takeTargets(bool immediate) noexcept;
    void clearState() noexcept;

    FxParamStore<7> params_;
    std::uint32_t seen_ = 0;
    std::array<float, 7> targets_{};
    bool sounded_ = false;
    bool soft_ = false;  // put on a sounding channel: the input fades in from the first call
    float sampleRate_ = 44100.0f;
    int rampFrames_ = 1323;

    FxRamp mix_;        // 0..1
    FxRamp depth_;      // 0..1
    FxRamp feedback_;   // -0.99..0.99
    FxRamp delay_;      // samples
    FxRamp sineShare_;  // 0 triangle .. 1 sine: a change of waveform blends over
    FxRamp offset_;     // right side's oscillator phase ahead of the left, in cycles
    FxRamp feed_;       // input into the lines: fades in when the flanger starts from silence
    float phaseStep_ = 0.0f;
    float phase_ = 0.0f;

    std::vector<float> lines_;  // two delay lines, left then right
    int lineSize_ = 0;          // a power of two
    int write_ = 0;
    bool stateClear_ = true;
};

}  // namespace snd
