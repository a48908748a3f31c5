/*
 * Step arithmetic for the mixer's fade timers. Each function reads only its arguments, and an
 * empty optional tells the caller that the fade is over or cannot start.
 */
#include "mixer/FadeSteps.h"

#include "platform/toolkit/Round.h"

namespace fades {

int crossfadeStart(bool toDeck2) {
    return toDeck2 ? kXFaderDeck1 : kXFaderDeck2;
}

std::int32_t crossfadeInterval(std::int32_t fadeTimeMs) {
    return tk::R(fadeTimeMs / static_cast<double>(kCrossfadeSteps));
}

std::optional<int> crossfadeStep(int xfader, bool toDeck2) {
    if (toDeck2) {
        if (xfader == kXFaderDeck2) return std::nullopt;
        return xfader + 1;
    }
    if (xfader == kXFaderDeck1) return std::nullopt;
    return xfader - 1;
}

std::optional<std::int32_t> fadeOutInterval(int fader, int fadeSpeedSeconds) {
    if (fader == 0) return std::nullopt;
    // For example, fader 200 at 5 s gives 5 × (1000 / 200) = 25 ms per step, so its 200 steps take
    // 5000 ms.
    return tk::R(fadeSpeedSeconds * (1000.0 / fader));
}

std::optional<int> fadeOutStep(int fader) {
    if (fader == 0) return std::nullopt;
    return fader - 1;
}

}  // namespace fades
