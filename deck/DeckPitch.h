#pragma once
// The deck's pitch state: the open track's own rate (pitch 0), the range the slider spans (1 to 96
// percent either way), the anchor the slider returns to after a release (-1 = none) and whether a
// release waits for that return. User-interface thread only.
#include <cstdint>

struct DeckPitch {
    static constexpr double kMaxRange = 96;
    static constexpr double kMinRange = 1;
    static constexpr double kStartRange = 8;

    std::int32_t trackRate = 0;
    double range = kStartRange;
    std::int16_t anchor = -1;
    bool returnPending = false;

    // The pitch in percent that a slider value (-100 .. 100) gives at the range.
    double percent(int sliderValue) const { return sliderValue / 100.0 * range; }
    // The rate that plays the track at pitch percent.
    std::int32_t rate(double percent) const;
    // The range one percent wider or narrower; false at its limit, where it stays.
    bool widen();
    bool narrow();
};
