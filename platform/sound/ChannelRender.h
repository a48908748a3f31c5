#pragma once
// The ways a mix channel renders its stream into a block, one small class each behind one
// interface; the mix picks one at every block from the channel's state (EngineMix::wayFor):
//   copy      at exactly the mix rate from a whole frame: the stream's frames as they are, the last
//             of them kept for a converter to take over from
//   skip      nothing of the channel can be heard: silence, and the position moves on as the
//             converter's output would have moved it, without reading the stream (once its length
//             is known)
//   convert   the rate converter reads the stream
//   decimate  the stream's rate is lowered by a whole factor before the converter
// Mixing thread only: none of them allocates, locks or waits.
#include <atomic>
#include <cstdint>

#include "platform/sound/MixTypes.h"

namespace snd {

// What the ways share: a scratch block for a mono stream's frames, silence to play a converter's
// last input out with, and the engine's counters.
struct RenderContext {
    float* mono = nullptr;         // kMaxBlock frames
    const float* zeros = nullptr;  // kChunkFrames stereo frames
    std::atomic<int64_t>* converted = nullptr;
    std::atomic<int64_t>* decimated = nullptr;
};

class RenderWay {
  public:
    explicit RenderWay(const RenderContext& context) noexcept : m_context(context) {}
    virtual ~RenderWay() = default;
    RenderWay(const RenderWay&) = delete;
    RenderWay& operator=(const RenderWay&) = delete;

    // Renders up to `frames` frames of the channel's stream, played at `speed` (input frames per
    // frame), into `stereo`; moves its position on by what they stand for and gives the frames made.
    virtual int render(MixChannel& ch, double speed, float* stereo, int frames) noexcept = 0;

  protected:
    const RenderContext& m_context;
};

class CopyWay final : public RenderWay {
  public:
    using RenderWay::RenderWay;
    int render(MixChannel& ch, double speed, float* stereo, int frames) noexcept override;
};

class SkipWay final : public RenderWay {
  public:
    using RenderWay::RenderWay;
    int render(MixChannel& ch, double speed, float* stereo, int frames) noexcept override;
    // The same without writing the silence: moves the position on by `frames` frames' worth.
    int advance(MixChannel& ch, double speed, int frames) noexcept;
};

class ConvertWay : public RenderWay {
  public:
    using RenderWay::RenderWay;
    int render(MixChannel& ch, double speed, float* stereo, int frames) noexcept override;

  protected:
    // The converter reads the stream, through `decimator` when there is one.
    int convert(MixChannel& ch, double speed, float* stereo, int frames, Decimator* decimator) noexcept;
};

class DecimateWay final : public ConvertWay {
  public:
    using ConvertWay::ConvertWay;
    int render(MixChannel& ch, double speed, float* stereo, int frames) noexcept override;
};

}  // namespace snd
