#include "platform/sound/Decimator.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace snd {

namespace {

// In cycles per source frame: the filter goes from pass to stop over this width, centred on half
// the decimated rate. 70 dB outside the band: what folds in stays far below any level reading.
constexpr double kTransition = 0.045;
constexpr double kStopDb = 70.0;
// Taps for that width and attenuation (Kaiser's estimate), odd, and padded with zeros to a multiple
// of 8 so that the sums run in eight independent lanes.
constexpr int kTaps = 97;
constexpr int kPaddedTaps = (kTaps + 7) / 8 * 8;

double besselI0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; k < 50; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
        if (term < sum * 1e-12) break;
    }
    return sum;
}

}  // namespace

struct Decimator::Filter {
    std::vector<float> mono;    // kPaddedTaps taps
    std::vector<float> stereo;  // each tap twice, for interleaved frames
};

const Decimator::Filter& Decimator::filter(int factor) noexcept {
    static const std::array<Filter, kMaxFactor + 1> filters = [] {
        std::array<Filter, kMaxFactor + 1> all{};
        const double pi = std::acos(-1.0);
        const double beta = 0.1102 * (kStopDb - 8.7);
        const double centre = (kTaps - 1) / 2.0;
        for (int f = 2; f <= kMaxFactor; ++f) {
            const double cutoff = 0.5 / f;
            std::vector<double> h(kTaps);
            double sum = 0;
            for (int i = 0; i < kTaps; ++i) {
                const double t = i - centre;
                const double sinc = t == 0 ? 2 * cutoff : std::sin(2 * pi * cutoff * t) / (pi * t);
                const double r = t / centre;
                h[static_cast<size_t>(i)] = sinc * besselI0(beta * std::sqrt(1 - r * r)) / besselI0(beta);
                sum += h[static_cast<size_t>(i)];
            }
            Filter& out = all[static_cast<size_t>(f)];
            out.mono.assign(kPaddedTaps, 0.0f);
            out.stereo.assign(2 * kPaddedTaps, 0.0f);
            for (int i = 0; i < kTaps; ++i) {
                const auto v = static_cast<float>(h[static_cast<size_t>(i)] / sum);  // unity at 0 Hz
                out.mono[static_cast<size_t>(i)] = v;
                out.stereo[2 * static_cast<size_t>(i)] = out.stereo[2 * static_cast<size_t>(i) + 1] = v;
            }
        }
        return all;
    }();
    return filters[static_cast<size_t>(std::clamp(factor, 2, kMaxFactor))];
}

Decimator::Decimator(int channels)
    : m_channels(std::clamp(channels, 1, 2)),
      m_in(static_cast<size_t>(kPaddedTaps + kPushFrames) * static_cast<size_t>(m_channels)),
      m_out(static_cast<size_t>((kPaddedTaps + kPushFrames) / 2 + 2) * static_cast<size_t>(m_channels)) {
    filter(2);  // the tables are built here, before the mixing thread can ask for them
}

int Decimator::factorFor(double ratio) noexcept {
    if (!(ratio > 0)) return 1;
    const int f = static_cast<int>(std::floor(1.0 / (ratio + kTransition)));
    return f < 2 ? 1 : std::min(f, kMaxFactor);
}

void Decimator::reset(int factor) noexcept {
    m_factor = std::clamp(factor, 2, kMaxFactor);
    m_filter = &filter(m_factor);
    // The filter looks as far back as ahead: the frames before the first are silence.
    m_inFrames = (kTaps - 1) / 2;
    std::fill_n(m_in.begin(), m_inFrames * m_channels, 0.0f);
    m_outCount = m_outPos = 0;
}

long Decimator::push(const float* in, long frames) noexcept {
    if (m_factor == 0 || m_outPos < m_outCount) return 0;
    m_outCount = m_outPos = 0;
    const long n = std::clamp<long>(frames, 0, kPushFrames);
    const size_t ch = static_cast<size_t>(m_channels);
    std::copy_n(in, static_cast<size_t>(n) * ch,
                m_in.begin() + static_cast<std::ptrdiff_t>(m_inFrames * m_channels));
    m_inFrames += n;
    const float* taps = m_channels == 2 ? m_filter->stereo.data() : m_filter->mono.data();
    const size_t len = static_cast<size_t>(kPaddedTaps) * ch;
    long start = 0;
    while (m_inFrames - start >= kPaddedTaps) {
        const float* x = m_in.data() + static_cast<size_t>(start) * ch;
        float acc[8] = {};
        for (size_t m = 0; m < len; m += 8)
            for (size_t k = 0; k < 8; ++k) acc[k] += taps[m + k] * x[m + k];
        float* o = m_out.data() + static_cast<size_t>(m_outCount) * ch;
        if (m_channels == 2) {
            o[0] = (acc[0] + acc[2]) + (acc[4] + acc[6]);
            o[1] = (acc[1] + acc[3]) + (acc[5] + acc[7]);
        } else {
            o[0] = ((acc[0] + acc[1]) + (acc[2] + acc[3])) + ((acc[4] + acc[5]) + (acc[6] + acc[7]));
        }
        ++m_outCount;
        start += m_factor;
    }
    std::copy(m_in.begin() + static_cast<std::ptrdiff_t>(start * m_channels),
              m_in.begin() + static_cast<std::ptrdiff_t>(m_inFrames * m_channels), m_in.begin());
    m_inFrames -= start;
    return n;
}

void Decimator::use(long frames) noexcept {
    m_outPos = std::min(m_outCount, m_outPos + std::max(0L, frames));
}

}  // namespace snd
