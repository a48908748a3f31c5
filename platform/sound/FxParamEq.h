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

    FxParamStore<3> m_params;
    std::uint32_t m_seen = 0;
    std::array<float, 3> m_targets{};
    bool m_sounded = false;  // until the first block the settings apply at once, without a glide
    float m_sampleRate = 44100.0f;
    int m_rampFrames = 1323;

    FxRamp m_centreOctaves;  // log2 of the centre in Hz: a glide moves evenly through the octaves
    FxRamp m_bandwidth;
    FxRamp m_gainDb;

    float m_widthCentre = -1.0f;  // centre and bandwidth that m_invQ was found for
    float m_widthSemitones = -1.0f;
    double m_invQ = 1.0;

    float m_a1 = 1.0f, m_a2 = 0.0f, m_a3 = 0.0f, m_m1 = 0.0f;
    float m_ic1[2] = {0.0f, 0.0f};
    float m_ic2[2] = {0.0f, 0.0f};
    bool m_stateClear = true;
};

}  // namespace snd
