#pragma once
// A channel's rate converter: the converter library in its variable-rate mode, where a change of
// speed glides over a given number of output frames.
//
// The library grows its buffers (it allocates) the first time a kind of use needs them bigger, and
// clearing it frees them. So the converter is made on the user-interface thread and run there
// through every kind of use first (on silence), is never cleared, and is handed only as much input
// as the output asked for needs and its filter looks ahead: on the mixing thread it never
// allocates (the tests' allocation probe sees the library's own allocations there too). To start
// afresh it feeds silence until what it held has passed its filter.
//
// Its output lags its input by a fraction of a couple of frames. A converter that starts afresh is
// led in (restart()): after the silence it is fed some frames that come before the stream's (the
// frames a channel played by copying them, or more silence), at about the speed to come, and its
// output up to their end is dropped; the number of frames dropped and the speed they are made at are
// chosen so that the first frame kept stands exactly for the first frame after the lead. That frame
// is then in step with what was played before, and the position a channel reports is the one heard.
//
// Speeds are input frames per output frame (1.03: the stream plays 3 % fast).
#include <vector>

struct soxr;

namespace snd {

class RateConverter {
  public:
    // The fastest speed it is made for (its buffers are grown for speeds up to it); a faster
    // channel is decimated first.
    static constexpr double kTopSpeed = 4.0;

    // UI: a converter for `channels` interleaved channels (1 or 2), silent. valid() is false when
    // the library could not make one.
    explicit RateConverter(int channels);
    ~RateConverter();
    RateConverter(const RateConverter&) = delete;
    RateConverter& operator=(const RateConverter&) = delete;
    bool valid() const noexcept { return m_soxr != nullptr; }

    // Mixing thread: starts afresh. The output kept begins with what follows `frames` frames of
    // `lead` (interleaved; nullptr: silence), which are converted at about `speed` (for silence, the
    // speed asked for is then taken at once). `lead` must stay valid until the next process().
    void restart(const float* lead, long frames, double speed) noexcept;
    // Mixing thread: from the speed of the last frame made, the speed glides to `speed` across the
    // next `slew` frames made (at once for 0). After a restart, the glide starts where it ends.
    void setSpeed(double speed, long slew) noexcept;
    // The speed of the last frame made, and the speed last asked for.
    double speed() const noexcept { return m_speed; }
    double target() const noexcept { return m_pendingSpeed > 0 ? m_pendingSpeed : m_target; }

    struct Result {
        long used = 0;          // frames taken from `in`
        long made = 0;          // frames written to `out`
        double advanced = 0.0;  // input frames the frames made stand for
    };
    // Mixing thread: makes up to `frames` frames into `out` from up to `avail` frames of `in`,
    // taking no more of them than those frames need. Makes fewer when `in` runs out.
    Result process(const float* in, long avail, float* out, long frames) noexcept;

  private:
    // Input frames the next `frames` frames made stand for, and the speed reached after them.
    double span(long frames, double* reached) const noexcept;
    void account(long frames) noexcept;
    void applySpeed(double speed, long slew) noexcept;
    void beginLead() noexcept;
    void runIn();

    soxr* m_soxr = nullptr;
    int m_channels;
    double m_lags[3] = {};  // input frames the output lags its input by, at speeds 0.5, 1 and 2

    double m_speed = 1.0, m_target = 1.0, m_step = 0.0;  // the glide in progress
    long m_slewLeft = 0;
    double m_pendingSpeed = 0;  // asked for while the start is dropped; 0: none
    long m_pendingSlew = 0;
    bool m_silentLead = false;
    bool m_restart = false;  // asked for, and waiting for a glide to end
    double m_restartSpeed = 1.0;
    double m_given = 0;  // input frames fed
    // Input time of the next frame made: the sum of the speeds of the frames made. The frame itself
    // stands for that time less the lag at its speed.
    double m_time = 0;
    double m_ahead = 0;    // extra input the filter turned out to look ahead for
    long m_zerosLeft = 0;  // silence still to feed before the lead
    const float* m_lead = nullptr;
    long m_leadLeft = 0, m_leadFed = 0;
    long m_dropLeft = 0;        // frames still to drop
    std::vector<float> m_drop;  // where they go
    std::vector<float> m_zeros;
};

}  // namespace snd
