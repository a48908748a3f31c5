#include "platform/sound/RateConverter.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>

#include "platform/sound/SoundConfig.h"

namespace snd {

namespace {

// The speed the library's converter is made for: it then takes in one call all the input the
// output asked for needs. (Its lag was measured for it.)
constexpr double kMadeFor = kMaxRate / kMixRate;
// Frames made by one call of the library at most, and input fed by one call at most.
constexpr long kCallFrames = 256;
constexpr long kCallInput = 2048;
// Silence a restart leads in with, per unit of speed (more when faster, never less than a frame).
constexpr double kSilentLead = 64;
constexpr long kMaxLead = 1024;

soxr* makeSoxr(int channels) {
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, SOXR_VR);
    soxr_error_t error = nullptr;
    soxr* s = soxr_create(kMadeFor, 1.0, static_cast<unsigned>(channels), &error, nullptr, &quality, nullptr);
    if (s && soxr_set_io_ratio(s, 1.0, 0) != nullptr) {
        soxr_delete(s);
        s = nullptr;
    }
    return s;
}

// Input frames the filter looks ahead of the frame it makes, with room to spare.
double lookahead(double speed) noexcept {
    return 256.0 + 192.0 * speed;
}

// Silence that takes what the filter holds out of it, at `speed`.
long flushFrames(double speed) noexcept {
    return static_cast<long>(2.0 * lookahead(speed));
}

// How far the output lags its input, in input frames, at speed 1, 0.5 and 2, measured once: a
// sawtooth on one side over a constant on the other gives, frame by frame, the input frame each
// output frame stands for. The converter starts at speed 1 and is then set to the speed measured,
// as the channels' converters are.
struct Lags {
    double at[3] = {1.618 * 0.5, 1.618, 1.618 * 2};  // at speeds 0.5, 1, 2
};

Lags measureLags() {
    Lags lags;
    constexpr long kTooth = 8192, kIn = 65536, kOut = 12288;
    constexpr double kSlope = 1e-4;
    std::vector<float> in(2 * kIn), out(2 * kOut);
    std::vector<double> times(kOut);  // the input time of each frame made
    for (long i = 0; i < kIn; ++i) {
        in[2 * i] = static_cast<float>(kSlope * static_cast<double>(i % kTooth));
        in[2 * i + 1] = 1.0f;
    }
    const double speeds[3] = {0.5, 1.0, 2.0};
    for (int n = 0; n < 3; ++n) {
        soxr* s = makeSoxr(2);
        if (!s) return lags;
        double time = 0;  // input time of the next frame made
        long given = 0, made = 0;
        while (made < kOut && given < kIn) {
            const double speed = made < 4096 ? 1.0 : speeds[n];
            if (made == 4096) soxr_set_io_ratio(s, speed, 1);
            const long ask = std::min(256L, (made < 4096 ? 4096 : kOut) - made);
            const auto want = static_cast<long>(std::max(0.0, std::ceil(time + ask * speed + 1024 - given)));
            size_t idone = 0, odone = 0;
            soxr_process(s, in.data() + 2 * given, static_cast<size_t>(std::min(want, kIn - given)), &idone,
                         out.data() + 2 * made, static_cast<size_t>(ask), &odone);
            for (size_t k = 0; k < odone; ++k) {
                times[static_cast<size_t>(made) + k] = time;
                time += speed;
            }
            given += static_cast<long>(idone);
            made += static_cast<long>(odone);
            if (idone == 0 && odone == 0) break;
        }
        soxr_delete(s);
        if (made < kOut) return lags;
        double sum = 0;
        long count = 0;
        for (long k = 8192; k < kOut; ++k) {
            const double inTooth = std::fmod(times[static_cast<size_t>(k)], static_cast<double>(kTooth));
            if (inTooth < 600 || inTooth > kTooth - 600) continue;  // the filter rings at a tooth's edge
            const double heard =
                static_cast<double>(out[2 * k]) / static_cast<double>(out[2 * k + 1]) / kSlope;
            sum += inTooth - heard;
            ++count;
        }
        if (count > 0) lags.at[n] = sum / static_cast<double>(count);
    }
    return lags;
}

// The lag at `speed`, in input frames: it grows in a straight line with the speed on either side
// of 1, each side at its own pace.
double lagAt(const Lags& lags, double speed) noexcept {
    if (speed >= 1.0) return lags.at[1] + (speed - 1.0) * (lags.at[2] - lags.at[1]);
    return lags.at[1] - (1.0 - speed) * 2.0 * (lags.at[1] - lags.at[0]);
}

}  // namespace

RateConverter::RateConverter(int channels)
    : m_soxr(makeSoxr(channels)),
      m_channels(channels),
      m_drop(static_cast<size_t>(kCallFrames) * static_cast<size_t>(channels)),
      m_zeros(static_cast<size_t>(kCallInput) * static_cast<size_t>(channels), 0.0f) {
    static const Lags lags = measureLags();
    m_lags[0] = lags.at[0];
    m_lags[1] = lags.at[1];
    m_lags[2] = lags.at[2];
    runIn();
}

RateConverter::~RateConverter() {
    if (m_soxr) soxr_delete(m_soxr);
}

void RateConverter::runIn() {
    if (!m_soxr) return;
    // Every range of speed the channels play at uses buffers of its own inside the library, which
    // grow the first time they are asked for more than they hold. Asked for large stretches here,
    // on silence and at speeds whose frames add up exactly, they never need to grow later.
    struct Stretch {
        double speed;
        long frames;
    };
    static constexpr Stretch kStretches[] = {{4, 2048}, {3, 2048},   {2.5, 2048},      {1.5, 4096},
                                             {1, 8192}, {0.5, 8192}, {1.0 / 256, 8192}};
    const auto nch = static_cast<size_t>(m_channels);
    std::vector<float> zeros(static_cast<size_t>(kTopSpeed * 8192 + 4096) * nch, 0.0f), out(8192 * nch);
    for (const Stretch& st : kStretches) {
        soxr_set_io_ratio(m_soxr, st.speed, 1);
        for (long made = 0; made < st.frames;) {
            const long n = st.frames - made;
            const double need = m_time + static_cast<double>(n) * st.speed + lookahead(st.speed) - m_given;
            const long give = std::clamp<long>(static_cast<long>(std::ceil(need)), 0,
                                               static_cast<long>(zeros.size() / nch));
            size_t idone = 0, odone = 0;
            soxr_process(m_soxr, zeros.data(), static_cast<size_t>(give), &idone, out.data(),
                         static_cast<size_t>(n), &odone);
            m_given += static_cast<double>(idone);
            m_time += static_cast<double>(odone) * st.speed;
            made += static_cast<long>(odone);
            if (idone == 0 && odone == 0) break;
        }
    }
    // Then at speed 1 as the mix uses it.
    applySpeed(1.0, 0);
    for (long made = 0; made < 4096;) {
        const Result r = process(m_zeros.data(), kCallInput, m_drop.data(), kCallFrames);
        made += r.made;
        if (r.made == 0) break;
    }
    m_ahead = 0;
}

void RateConverter::restart(const float* lead, long frames, double speed) noexcept {
    if (!m_soxr || speed <= 0) return;
    m_restart = true;
    m_lead = lead;
    m_leadLeft = lead ? frames : 0;
    m_leadFed = 0;
    m_restartSpeed = speed;
    m_zerosLeft = 0;
    m_dropLeft = 0;
    m_pendingSpeed = 0;
}

void RateConverter::beginLead() noexcept {
    m_restart = false;
    const double speed = m_restartSpeed;
    // Silence is dropped at speed 1 at least; the speed asked for is taken after it.
    const double dropSpeed = m_lead ? speed : std::max(speed, 1.0);
    const long frames =
        m_lead ? m_leadLeft : std::clamp<long>(std::lround(kSilentLead * dropSpeed), 1, kMaxLead);
    const long zeros = flushFrames(std::max(dropSpeed, m_speed));
    // The next frame made stands for the time m_time less the lag at its speed. Its input is
    // followed by `zeros` frames of silence, then the lead: dropping `drop` frames at the speed
    // that takes the time to the end of the lead (and the lag at the speed to come), the next one
    // stands for the first frame after it.
    Lags lags;
    std::copy(std::begin(m_lags), std::end(m_lags), std::begin(lags.at));
    const double to = m_given + static_cast<double>(zeros + frames) + lagAt(lags, speed) - m_time;
    const long drop = std::max(1L, static_cast<long>(std::ceil(to / dropSpeed)));
    const double at = to / static_cast<double>(drop);
    soxr_set_io_ratio(m_soxr, at, 1);
    m_speed = m_target = at;
    m_slewLeft = 0;
    m_silentLead = m_lead == nullptr;
    m_zerosLeft = zeros + (m_lead ? 0 : frames);
    m_dropLeft = drop;
    if (m_pendingSpeed <= 0 || m_silentLead) {
        // Silence leads straight into the speed last asked for.
        m_pendingSpeed = m_pendingSpeed > 0 ? m_pendingSpeed : (m_silentLead ? speed : 0.0);
        m_pendingSlew = 0;
    }
}

void RateConverter::setSpeed(double speed, long slew) noexcept {
    if (!m_soxr || speed <= 0) return;
    // The library takes a new speed only once a glide has ended: until then (and while a restart
    // drops its start) the change waits.
    if (m_restart || m_dropLeft > 0 || m_slewLeft > 0) {
        m_pendingSpeed = speed;
        m_pendingSlew = (m_restart || m_dropLeft > 0) && m_silentLead && !m_lead ? 0 : slew;
        if (m_restart && !m_lead) m_pendingSlew = 0;
        return;
    }
    applySpeed(speed, slew);
}

void RateConverter::applySpeed(double speed, long slew) noexcept {
    // A change at once is a glide of one frame: that frame is already at the new speed. (The
    // library would let a change with no glide at all be undone by the end of the glide before.)
    if (slew <= 1 || speed == m_speed) {
        soxr_set_io_ratio(m_soxr, speed, 1);
        m_speed = m_target = speed;
        m_slewLeft = 0;
        return;
    }
    soxr_set_io_ratio(m_soxr, speed, static_cast<size_t>(slew));
    m_target = speed;
    m_step = (speed - m_speed) / static_cast<double>(slew);
    m_slewLeft = slew;
}

double RateConverter::span(long frames, double* reached) const noexcept {
    // Across a glide the speed of its k-th frame is speed + k x step, reaching the target at its end.
    const long k = std::min(frames, m_slewLeft);
    const auto kd = static_cast<double>(k);
    double advanced = kd * m_speed + m_step * kd * (kd + 1.0) / 2.0;
    const double speed = k == m_slewLeft ? m_target : m_speed + m_step * kd;
    advanced += static_cast<double>(frames - k) * speed;
    *reached = speed;
    return advanced;
}

void RateConverter::account(long frames) noexcept {
    double reached = m_speed;
    m_time += span(frames, &reached);
    m_slewLeft -= std::min(frames, m_slewLeft);
    m_speed = reached;
}

RateConverter::Result RateConverter::process(const float* in, long avail, float* out, long frames) noexcept {
    Result r;
    if (!m_soxr) return r;
    const auto nch = static_cast<long>(m_channels);
    while (m_restart || m_dropLeft > 0 || r.made < frames) {
        if (m_restart && m_slewLeft == 0) beginLead();
        if (!m_restart && m_dropLeft == 0 && m_slewLeft == 0 && m_pendingSpeed > 0) {
            const double speed = m_pendingSpeed;
            m_pendingSpeed = 0;
            applySpeed(speed, m_pendingSlew);
        }
        // A restart that waits for a glide to end drops what the glide makes.
        const bool dropping = m_restart || m_dropLeft > 0;
        const double fastest = std::max(m_speed, m_target);
        long n = m_restart ? m_slewLeft : dropping ? m_dropLeft : frames - r.made;
        n = std::min({n, kCallFrames, std::max(16L, static_cast<long>(kCallInput / fastest))});
        // A change that waits for the glide to end is taken at the frame it ends.
        if (m_slewLeft > 0 && m_pendingSpeed > 0) n = std::min(n, m_slewLeft);
        double reached = 0;
        const double need = m_time + span(n, &reached) + lookahead(fastest) + m_ahead - m_given;
        const long want = need > 0 ? static_cast<long>(std::ceil(need)) : 0;
        // The input in turn: the silence of a restart, its lead, the caller's frames.
        const float* src = m_zeros.data();
        long have = 0;
        int from = 2;
        if (m_zerosLeft > 0) {
            have = std::min(m_zerosLeft, kCallInput);
            from = 0;
        } else if (m_leadLeft > 0) {
            src = m_lead + m_leadFed * nch;
            have = m_leadLeft;
            from = 1;
        } else {
            src = in ? in + r.used * nch : m_zeros.data();
            have = avail - r.used;
        }
        const long give = std::min({want, have, kCallInput});
        size_t idone = 0, odone = 0;
        // A null input would tell the library that the input has ended.
        if (soxr_process(m_soxr, give > 0 ? src : m_zeros.data(), static_cast<size_t>(std::max(0L, give)),
                         &idone, dropping ? m_drop.data() : out + r.made * nch, static_cast<size_t>(n),
                         &odone) != nullptr)
            break;
        const auto used = static_cast<long>(idone), made = static_cast<long>(odone);
        m_given += static_cast<double>(used);
        if (from == 0) {
            m_zerosLeft -= used;
        } else if (from == 1) {
            m_leadFed += used;
            m_leadLeft -= used;
        } else {
            r.used += used;
        }
        const double before = m_time;
        account(made);
        if (dropping) {
            if (!m_restart) m_dropLeft -= made;
        } else {
            r.advanced += m_time - before;
            r.made += made;
        }
        if (made < n) {
            if (from == 2 && give == have && give < want) break;  // the caller's input ran out
            // Everything asked for was fed and the output still fell short: the filter looks further
            // ahead than reckoned.
            if (give == want && used == give) m_ahead += 32;
            if (used == 0 && made == 0 && (give > 0 || m_ahead > 8192)) break;
        }
    }
    return r;
}

}  // namespace snd
