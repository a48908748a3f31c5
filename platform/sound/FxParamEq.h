#pragma once
// One band of parametric EQ: a peaking filter (centre 80..16000 Hz, bandwidth 1..36 semitones
// between the points of half the gain in dB, gain -15..15 dB). Built as a state-variable filter so
// that its centre and gain can glide while it plays.
#include <array>
#include <cstdint>

#include "platform/sound/ChannelEffect.h"
#include "platform/sound/FxParamStore.h"
#include "platform/sound/FxRamp.h"

namespace snd {

class FxParamEq final : public ChannelEffect {
  public:
    FxParamEq() noexcept;
    void prepare(int sampleRate, int maxFrames) override;
    void setParams(const float* values, int count) noexcept override;
    void process(float* stereo, int frames) noexcept override;
    void reset() noexcept override;

  private:
    void takeTargets(bool immediate) noexcept;
    void updateCoefficients() noexcept;
    void clearState() noexcept;

    FxParamStore<3> params_;
    std::uint32_t seen_ = 0;
    std::array<float, 3> targets_{};
    bool sounded_ = false;  // until the first block the settings apply at once, without a glide
    float sampleRate_ = 44100.0f;
    int rampFrames_ = 1323;

    FxRamp centreOctaves_;  // log2 of the centre in Hz: a glide moves evenly through the octaves
    FxRamp bandwidth_;
    FxRamp gainDb_;

    float widthCentre_ = -1.0f;  // centre and bandwidth that invQ_ was found for
    float widthSemitones_ = -1.0f;
    double invQ_ = 1.0;

    float a1_ = 1.0f, a2_ = 0.0f, a3_ = 0.0f, m1_ = 0.0f;
    float ic1_[2] = {0.0f, 0.0f};
    float ic2_[2] = {0.0f, 0.0f};
    bool stateClear_ = true;
};

}  // namespace snd
