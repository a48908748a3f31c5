/*
 * Doubles the scale until the width fits and stretches the label step by the same factor: at 400
 * ms a pixel the labels fall every 40 s.
 */
#include "deck/WaveLayout.h"

namespace {
constexpr double kFinestMsPerPixel = 50;
constexpr int kLabelStepSeconds = 5;
}  // namespace

WaveLayout waveLayout(std::int32_t lengthMs) {
    WaveLayout w;
    const double L = lengthMs > 0 ? lengthMs : 0;
    w.msPerPixel = kFinestMsPerPixel;
    while (L / w.msPerPixel > kMaxWavePixels) w.msPerPixel *= 2;
    w.widthPx = L / w.msPerPixel;
    w.labelStepSeconds = kLabelStepSeconds * static_cast<int>(w.msPerPixel / kFinestMsPerPixel);
    return w;
}
