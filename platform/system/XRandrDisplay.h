#pragma once
// Display modes of the X server through XRandR: the screen sizes it offers, each at the screen's
// colour depth (an X screen keeps the depth it was started with).
#include "platform/system/DisplayModes.h"

namespace sys {

class XRandrDisplay : public DisplayBackend {
  public:
    std::vector<DisplayMode> modes() override;
    // Switches the screen to the mode's size. There is no stored user setting on X, so the
    // registry flag changes nothing; a mode the server does not offer gives DISP_CHANGE_BADMODE.
    std::int32_t change(const DisplayMode& mode, std::uint32_t flags) override;
};

}  // namespace sys
