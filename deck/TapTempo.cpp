/*
 * The caller stores each interval through addInterval, uses the returned mean for both the beat
 * timer and the tempo, and tests timedOut against that timer.
 */
#include "deck/TapTempo.h"

#include "platform/toolkit/Round.h"

namespace taptempo {

std::optional<double> meanInterval(const Intervals& slots) {
    double sum = 0;
    int n = 0;
    for (std::int32_t v : slots) {
        if (v > 0) {
            sum += v;
            ++n;
        }
    }
    if (n == 0) return std::nullopt;
    return sum / n;
}

std::optional<double> addInterval(Intervals& slots, std::int16_t& index, std::int32_t intervalMs) {
    slots[index] = intervalMs;
    ++index;
    const std::optional<double> mean = meanInterval(slots);
    if (index >= kSlots) {
        if (mean) slots.fill(tk::R(*mean));
        index = 0;
    }
    return mean;
}

double tempoAtPitchZero(double meanMs, double pitchPercent) {
    // A 500 ms mean on a deck pitched +4% taps 120 BPM, which is 120 / 1.04 ≈ 115.38 at pitch 0.
    return 60 / (meanMs / 1000) / (1 + pitchPercent / 100);
}

bool timedOut(double elapsedMs, double lastTapMs, int beatMs) {
    return elapsedMs - lastTapMs > 2.0 * beatMs;
}

}  // namespace taptempo
