#pragma once
// Reverb: a diffused feedback delay network whose tail dies away in the set reverb time, the highs
// sooner by the high-frequency ratio. Parameters in order: input gain dB (-96..0), reverb mix dB
// (-96..0), reverb time ms (0.001..3000), high-frequency time ratio (0.001..0.999). The dry signal
// passes at full level; the reverb is added on top at input gain + mix. Either at -96 dB is off.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/sound/ChannelEffect.h"
#include "platform/sound/FxParamStore.h"
#include "platform/sound/FxRamp.h"

namespace snd {

class FxReverb final : public ChannelEffect {
  public:
    static constexpr int kLines = 8;
    static constexpr int kDiffusers = 4;

    FxReverb() noexcept;
    void prepare(int sampleRate, int maxFrames) override;
    void setParams(const float* values, int count) noexcept override;
    void process(float* stereo, int frames) noexcept override;
    void reset() noexcept override;
    void startSoftly() noexcept override { soft_ = true; }

  private:
    // A delay line in one shared block of memory: read and write at the same place each sample.
    struct Line {
        int start = 0;
        int length = 1;
        int pos = 0;
    };

    void takeTargets(bool immediate) noexcept;
    void updateDecay() noexcept;
    void clearState() noexcept;
    float diffuse(const Line* chain, float x) noexcept;

    FxParamStore<4> params_;
    std::uint32_t seen_ = 0;
    std::array<float, 4> targets_{};
    bool sounded_ = false;
    bool soft_ = false;  // put on a sounding channel: the input fades in from the first call
    float sampleRate_ = 44100.0f;
    int rampFrames_ = 1323;

    FxRamp inGain_;   // linear
    FxRamp mixGain_;  // linear
    FxRamp logTime_;  // natural log of the reverb time in seconds
    FxRamp hfRatio_;
    FxRamp feed_;  // fades the input in when the reverb starts from silence

    std::vector<float> memory_;
    std::array<Line, kLines> lines_{};
    std::array<Line, kDiffusers> diffuseL_{};
    std::array<Line, kDiffusers> diffuseR_{};
    std::array<float, kLines> lowGain_{};  // per line: gain of one trip at low frequencies
    std::array<float, kLines> pole_{};     // per line: the damping filter's pole
    std::array<float, kLines> damp_{};     // per line: the damping filter's state
    float wetScale_ = 1.0f;
    bool stateClear_ = true;
};

}  // namespace snd
