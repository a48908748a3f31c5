#pragma once
// The waveform picture's scale for a track, a plain rule of its own: 50 ms a pixel, doubled (100,
// 200, 400 ...) until the picture is at most 65,536 pixels wide (4 bytes a pixel over its 57 rows:
// about 15 MB); a time label every 5 seconds at 50 ms a pixel, as far apart on the picture at
// coarser scales, none in the last step.
#include <cstdint>

struct WaveLayout {
    double msPerPixel = 50;
    double widthPx = 0;
    int labelStepSeconds = 5;
};

inline constexpr double kMaxWavePixels = 65536;

// For a length in milliseconds (0 or less: an empty picture at the finest scale).
WaveLayout waveLayout(std::int32_t lengthMs);
