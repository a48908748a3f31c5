#pragma once
// Echo: repeats of the input after a delay per side, each repeat quieter by the feedback.
// Parameters in order: wet/dry mix %, feedback % (0..99), left delay ms, right delay ms (1..2000),
// pan delay (0/1: each repeat comes from the other side than the one before).
#include <array>
#include <cstdint>
#include <vector>

#include "platform/sound/ChannelEffect.h"
#include "platform/sound/FxParamStore.h"
#include "platform/sound/FxRamp.h"

namespace snd {

class FxEcho final : public ChannelEffect {
  public:
    FxEcho() noexcept;
    void prepare(int sampleRate, int maxFrames) override;
    void setParams(const float* values, int count) noexcept override;
    void process(float* stereo, int frames) noexcept override;
    void reset() noexcept override;
    void startSoftly() noexcept override { m_soft = true; }

  private:
    // The read position of one side. A new delay time fades from the old position to the new one,
    // since jumping the read position of a running echo clicks.
    struct Tap {
        int delay = 1;
        int previous = 1;
        int fadeLeft = 0;
    };

    void takeTargets(bool immediate) noexcept;
    void clearState() noexcept;
    int delayFrames(float ms) const noexcept;
    float read(const float* line, Tap& tap, int wanted) noexcept;

    FxParamStore<5> m_params;
    std::uint32_t m_seen = 0;
    std::array<float, 5> m_targets{};
    bool m_sounded = false;
    bool m_soft = false;  // put on a sounding channel: the input fades in from the first call
    float m_sampleRate = 44100.0f;
    int m_rampFrames = 1323;
    int m_fadeFrames = 1323;

    FxRamp m_mix;       // 0..1
    FxRamp m_feedback;  // 0..0.99
    FxRamp m_pan;       // 0 each side echoes itself .. 1 repeats alternate between the sides
    FxRamp m_feed;      // input into the lines: fades in when the echo starts from silence
    int m_wantedL = 1;
    int m_wantedR = 1;
    Tap m_tapL, m_tapR;

    std::vector<float> m_lines;  // two delay lines, left then right
    int m_lineSize = 0;          // a power of two
    int m_write = 0;
    bool m_stateClear = true;
};

}  // namespace snd
