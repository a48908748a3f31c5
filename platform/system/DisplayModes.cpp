/*
 * Keeps one display backend for the process, made on first use as the XRandR one unless a test set
 * its own, and maps the two system-shaped calls onto it.
 */
#include "platform/system/DisplayModes.h"

#include "platform/system/XRandrDisplay.h"

namespace sys {

namespace {

std::unique_ptr<DisplayBackend>& current() {
    static std::unique_ptr<DisplayBackend> backend;
    return backend;
}

}  // namespace

DisplayBackend& displayBackend() {
    auto& b = current();
    // After setDisplayBackend(nullptr), the next call builds a fresh XRandR backend here.
    if (!b) b = std::make_unique<XRandrDisplay>();
    return *b;
}

void setDisplayBackend(std::unique_ptr<DisplayBackend> backend) {
    current() = std::move(backend);
}

bool EnumDisplaySettingsA(int iModeNum, DisplayMode& mode) {
    if (iModeNum < 0) return false;
    // The list is fetched anew on each call, so with three modes, number 3 returns false.
    const auto list = displayBackend().modes();
    if (static_cast<std::size_t>(iModeNum) >= list.size()) return false;
    mode = list[static_cast<std::size_t>(iModeNum)];
    return true;
}

std::int32_t ChangeDisplaySettingsA(const DisplayMode& mode, std::uint32_t flags) {
    // Any other bit, such as 0x04, gives DISP_CHANGE_BADFLAGS before the backend is reached.
    if (flags & ~(CDS_UPDATEREGISTRY | CDS_TEST)) return DISP_CHANGE_BADFLAGS;
    return displayBackend().change(mode, flags);
}

}  // namespace sys
