#include "beatgauge/SharedState.h"

#include <cmath>
#include <numbers>

namespace beatgauge {

namespace {
constinit SharedState g_state{};
}

SharedState& sharedState() {
    return g_state;
}

void ensureWindowBuilt() {
    if (g_state.bWindowBuilt) return;
    const double twoPi = 2.0 * std::numbers::pi;
    for (int i = 0; i < 1024; ++i) {
        // Periodic form: the divisor is the frame length, so frames 512 apart tile evenly.
        const double x = i / 1024.0;
        const double w = 0.355768 - 0.487396 * std::cos(twoPi * x) + 0.144232 * std::cos(2 * twoPi * x) -
                         0.012604 * std::cos(3 * twoPi * x);
        g_state.window[i] = static_cast<float>(w / 32767.0);
    }
    g_state.bWindowBuilt = true;
}

}  // namespace beatgauge
