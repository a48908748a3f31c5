/*
 * Each bar drives its own falling bar and held peak; a frame is returned only when it differs,
 * size included, from the last one returned.
 */
#include "deck/FrequencyBars.h"

#include <algorithm>

#include "platform/toolkit/Round.h"

namespace {
constexpr std::uint32_t kPeakRed = 0x0000FF;
constexpr std::uint32_t kPeakOrange = 0x0080FF;
constexpr std::uint32_t kPeakGreen = 0x00C000;
// A new peak stands for this many ticks before it starts to sink.
constexpr int kPeakHoldTicks = 16;
constexpr float kPeakSink = 0.96f;
constexpr float kBarFall = 0.9f;
}  // namespace

std::optional<FrequencyBars::Frame> FrequencyBars::step(const float* bins, double w, double b) {
    if (bins != nullptr) std::copy(bins, bins + values.size(), values.begin());
    // Bar k takes bin 2k times 1 + 2k/42: bar 0 keeps its bin's value, and bar 21 (bin 42) is
    // doubled.
    for (int k = 0; k < kBars; ++k) bar[k] = values[2 * k] * (1 + 2 * k / 42.0f);

    Frame f;
    f.w = w;
    f.b = b;
    for (int i = 0; i < kBars; ++i) {
        // A peak sinks by 4% a tick only once its hold has reached 16; any bar above it resets the
        // hold.
        if (hold[i] < kPeakHoldTicks)
            ++hold[i];
        else
            peak[i] *= kPeakSink;
        if (bar[i] > peak[i]) {
            peak[i] = bar[i];
            hold[i] = 0;
        }
        fall[i] *= kBarFall;
        if (bar[i] > fall[i]) fall[i] = bar[i];

        // Heights are fractions of b counted up from the bottom edge: at b = 60 a fall of 0.5 tops
        // at row 30.
        f.top[i] = tk::R(b - fall[i] * b);
        f.peakColor[i] = peak[i] >= 0.5f ? kPeakRed : peak[i] >= 0.3f ? kPeakOrange : kPeakGreen;
        f.peakY[i] = tk::R(b - peak[i] * b);
        f.peakY2[i] = tk::R(b - peak[i] * b + 1);
    }
    if (f == shown) return std::nullopt;
    shown = f;
    return f;
}

bool FrequencyBars::dark(double b) const {
    for (int i = 0; i < kBars; ++i)
        if (bar[i] * b >= 0.5 || fall[i] * b >= 0.5 || peak[i] * b >= 0.5) return false;
    return true;
}
