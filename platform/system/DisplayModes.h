#pragma once
// Display modes of the current display, shaped as the system's enumerate and change calls.
// The modes come from a backend: XRandR on the running X server, or one that tests supply.
#include <cstdint>
#include <memory>
#include <vector>

namespace sys {

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int refreshRate = 0;
};

// Results of changeDisplaySettings, the system's values.
inline constexpr std::int32_t DISP_CHANGE_SUCCESSFUL = 0;
inline constexpr std::int32_t DISP_CHANGE_RESTART = 1;
inline constexpr std::int32_t DISP_CHANGE_FAILED = -1;
inline constexpr std::int32_t DISP_CHANGE_BADMODE = -2;
inline constexpr std::int32_t DISP_CHANGE_NOTUPDATED = -3;
inline constexpr std::int32_t DISP_CHANGE_BADFLAGS = -4;

inline constexpr std::uint32_t CDS_UPDATEREGISTRY = 0x01;
inline constexpr std::uint32_t CDS_TEST = 0x02;

class DisplayBackend {
  public:
    virtual ~DisplayBackend() = default;
    // Every mode of the current display, in the display's own order.
    virtual std::vector<DisplayMode> modes() = 0;
    virtual std::int32_t change(const DisplayMode& mode, std::uint32_t flags) = 0;
};

// The backend in use; XRandR unless a test has put its own in place. Passing nullptr restores it.
DisplayBackend& displayBackend();
void setDisplayBackend(std::unique_ptr<DisplayBackend> backend);

// Mode number iModeNum of the current display; false when there is no such mode.
bool EnumDisplaySettingsA(int iModeNum, DisplayMode& mode);
std::int32_t ChangeDisplaySettingsA(const DisplayMode& mode, std::uint32_t flags);

}  // namespace sys
