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
    void startSoftly() noexcept override { m_soft = true; }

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

    FxParamStore<4> m_params;
    std::uint32_t m_seen = 0;
    std::array<float, 4> m_targets{};
    bool m_sounded = false;
    bool m_soft = false;  // put on a sounding channel: the input fades in from the first call
    float m_sampleRate = 44100.0f;
    int m_rampFrames = 1323;

    FxRamp m_inGain;   // linear
    FxRamp m_mixGain;  // linear
    FxRamp m_logTime;  // natural log of the reverb time in seconds
    FxRamp m_hfRatio;
    FxRamp m_feed;  // fades the input in when the reverb starts from silence

    std::vector<float> m_memory;
    std::array<Line, kLines> m_lines{};
    std::array<Line, kDiffusers> m_diffuseL{};
    std::array<Line, kDiffusers> m_diffuseR{};
    std::array<float, kLines> m_lowGain{};  // per line: gain of one trip at low frequencies
    std::array<float, kLines> m_pole{};     // per line: the damping filter's pole
    std::array<float, kLines> m_damp{};     // per line: the damping filter's state
    float m_wetScale = 1.0f;
    bool m_stateClear = true;
};

}  // namespace snd
