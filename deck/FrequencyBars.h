#pragma once
// The deck's spectrum analyser as arithmetic, apart from its picture: 22 bars from the analysis
// engine's 512 bins (every second bin, raised towards the treble so that it shows as well as the
// bass), each with a falling bar that sinks by a tenth a tick and a peak that stands 16 ticks
// before it sinks; and what those give for a picture of a size.
#include <array>
#include <cstdint>
#include <optional>

class FrequencyBars {
  public:
    static constexpr int kBars = 22;
    static constexpr int kBins = 512;

    // What the picture shows, in its pixels: the top of each falling bar, the two rows of each
    // peak and the peak's colour (red at half scale, orange at three tenths, else green).
    struct Frame {
        double w = -1, b = -1;
        std::array<int, kBars> top{}, peakY{}, peakY2{};
        std::array<std::uint32_t, kBars> peakColor{};
        bool operator==(const Frame&) const = default;
    };

    // One tick: bins are the analyser's newest (nullptr: the last ones again), for a picture w by b
    // pixels. The frame to draw, or nothing when it is the one drawn last.
    std::optional<Frame> step(const float* bins, double w, double b);

    // Every bar, falling bar and peak is less than half a pixel of a picture b pixels high: all of
    // them draw at the bottom, and without sound they only sink further.
    bool dark(double b) const;

  private:
    std::array<float, kBins> values{};
    std::array<float, kBars> bar{}, fall{}, peak{};
    std::array<std::int16_t, kBars> hold{};
    Frame shown;
};
