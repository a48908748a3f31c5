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
    void startSoftly() noexcept override { soft_ = true; }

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

    FxParamStore<5> params_;
    std::uint32_t seen_ = 0;
    std::array<float, 5> targets_{};
    bool sounded_ = false;
    bool soft_ = false;  // put on a sounding channel: the input fades in from the first call
    float sampleRate_ = 44100.0f;
    int rampFrames_ = 1323;
    int fadeFrames_ = 1323;

    FxRamp mix_;       // 0..1
    FxRamp feedback_;  // 0..0.99
    FxRamp pan_;       // 0 each side echoes itself .. 1 repeats alternate between the sides
    FxRamp feed_;      // input into the lines: fades in when the echo starts from silence
    int wantedL_ = 1;
    int wantedR_ = 1;
    Tap tapL_, tapR_;

    std::vector<float> lines_;  // two delay lines, left then right
    int lineSize_ = 0;          // a power of two
    int write_ = 0;
    bool stateClear_ = true;
};

}  // namespace snd
