#pragma once
// Lowers a channel's rate by a whole factor before its rate converter. Playing many times faster
// than the mix rate, the converter's filter spans that many more input frames for every frame it
// makes, and that is most of what a fast channel costs. A short low-pass that keeps everything up
// to the output's top frequency and stops what would fold onto it lets the converter work at a
// fraction of the rate, for the same result in the band it keeps: the level readings stay within
// 0.02 dB of the converter's alone on hi-hats (the hardest case), far closer on tones and noise.
//
// The filter is shorter than the converter's own, with less attenuation outside the band: the
// engine uses it only where nothing is heard and only the levels are read (the waveform's scan).
//
// Built and freed on the user-interface thread; used by the mixing thread, which it never makes
// allocate, lock or wait.
#include <cstddef>
#include <vector>

namespace snd {

class Decimator {
  public:
    // The largest factor any ratio gets: 16 times the mix rate (the fastest a channel plays) still
    // leaves the band its room at 9.
    static constexpr int kMaxFactor = 9;
    // Source frames taken at most by one push.
    static constexpr int kPushFrames = 1024;

    // UI: `channels` is 1 or 2 (interleaved frames).
    explicit Decimator(int channels);

    // The factor for a converter at `ratio` (output frames per input frame): the largest that keeps
    // the band below half the output rate clear of what folds, 1 when none above 1 does.
    static int factorFor(double ratio) noexcept;

    // Starts afresh at `factor` (2..kMaxFactor): what came before the next frame pushed is silence,
    // and decimated frame k stands for the k x factor-th source frame pushed from here on.
    void reset(int factor) noexcept;
    int factor() const noexcept { return m_factor; }

    // Takes up to `frames` source frames (at most kPushFrames) and makes what decimated frames they
    // complete. Call it only once every decimated frame made before has been used. Gives the
    // frames taken.
    long push(const float* in, long frames) noexcept;
    // The decimated frames made and not yet used.
    long ready(const float** out) const noexcept {
        *out = m_out.data() + static_cast<std::size_t>(m_outPos) * static_cast<std::size_t>(m_channels);
        return m_outCount - m_outPos;
    }
    void use(long frames) noexcept;

  private:
    struct Filter;
    static const Filter& filter(int factor) noexcept;

    int m_channels;
    int m_factor = 0;
    const Filter* m_filter = nullptr;
    std::vector<float> m_in;  // source frames still needed, from the next decimated frame's first
    long m_inFrames = 0;
    std::vector<float> m_out;  // decimated frames
    long m_outCount = 0, m_outPos = 0;
};

}  // namespace snd
