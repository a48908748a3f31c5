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
    void startSoftly() noexcept override { m_soft = true; }

  private:
    void takeTargets(bool immediate) noexcept;
    void clearState() noexcept;

    FxParamStore<7> m_params;
    std::uint32_t m_seen = 0;
    std::array<float, 7> m_targets{};
    bool m_sounded = false;
    bool m_soft = false;  // put on a sounding channel: the input fades in from the first call
    float m_sampleRate = 44100.0f;
    int m_rampFrames = 1323;

    FxRamp m_mix;        // 0..1
    FxRamp m_depth;      // 0..1
    FxRamp m_feedback;   // -0.99..0.99
    FxRamp m_delay;      // samples
    FxRamp m_sineShare;  // 0 triangle .. 1 sine: a change of waveform blends over
    FxRamp m_offset;     // right side's oscillator phase ahead of the left, in cycles
    FxRamp m_feed;       // input into the lines: fades in when the flanger starts from silence
    float m_phaseStep = 0.0f;
    float m_phase = 0.0f;

    std::vector<float> m_lines;  // two delay lines, left then right
    int m_lineSize = 0;          // a power of two
    int m_write = 0;
    bool m_stateClear = true;
};

}  // namespace snd
