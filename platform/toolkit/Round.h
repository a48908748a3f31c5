#pragma once
// R(x): the nearest whole number, halves going to the even neighbour (R(2.5) = 2, R(3.5) = 4).
// Used wherever a real number becomes an integer: volumes, frequencies, seek positions, drawing
// coordinates, tile counts. Independent of the floating-point rounding mode.
#include <cmath>
#include <cstdint>
#include <limits>

namespace tk {

inline double roundHalfEven(double x) {
    if (!std::isfinite(x)) return x;
    double f = std::floor(x);
    double d = x - f;
    if (d > 0.5) return f + 1.0;
    if (d < 0.5) return f;
    return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

// Values beyond the 32-bit range are limited to it; NaN gives 0.
inline std::int32_t R(double x) {
    double r = roundHalfEven(x);
    if (std::isnan(r)) return 0;
    if (r >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (r <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

}  // namespace tk
