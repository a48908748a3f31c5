#include "mixer/BeatMatch.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/toolkit/Round.h"

namespace beatmatch {

Match match(double bpm, double otherBpm, std::optional<double> otherPitch, std::optional<double> rangeText) {
    // Both decks are tested, in both directions.
    if (bpm == 0 || otherBpm == 0) return {Match::Outcome::NoTempo};
    if (!otherPitch || !rangeText) return {};
    const double range = tk::roundHalfEven(*rangeText);
    if (range < 1 || range > std::numeric_limits<std::int16_t>::max()) return {};

    // The first-order percentage (1 - b / target) x 100, by way of these two subtractions.
    const double r = bpm / (otherBpm * (1 + *otherPitch / 100));
    const double t = 100 - (1 - r) * 100;
    const double need = 100 - t;
    const double s = need / range * 100;
    if (!std::isfinite(s)) return {};
    // Exactly 100 or -100 is still on the slider. The range asked for comes from |s|, so a deck
    // that would have to slow down beyond its range is told a positive number too.
    if (s > 100 || s < -100) return {Match::Outcome::NeedsRange, 0, tk::R(range / 100 * std::abs(s)) + 1};
    return {Match::Outcome::Matched, tk::R(s), 0};
}

}  // namespace beatmatch
