/*
 * Finds the first display mode the system lists with exactly the asked width, height and colour
 * depth, switches to it with the registry-update flag and shows one message box naming the
 * outcome. Each mode is read into the same DisplayMode, one index at a time.
 */
#include "mainwindow/ScreenMod.h"

#include "platform/system/DisplayModes.h"
#include "platform/toolkit/Dialogs.h"

void setDisplayMode(std::int16_t width, std::int16_t height, std::int16_t bitsPerPixel) {
    sys::DisplayMode mode;
    // The enumeration ends when the call fails past the last index. A mode missing from the list
    // therefore leaves the display untouched and shows nothing.
    for (int i = 0; sys::EnumDisplaySettingsA(i, mode); ++i) {
        if (mode.width != width || mode.height != height || mode.bitsPerPixel != bitsPerPixel) continue;
        const std::int32_t result = sys::ChangeDisplaySettingsA(mode, sys::CDS_UPDATEREGISTRY);
        switch (result) {
            case sys::DISP_CHANGE_SUCCESSFUL:
                tk::MsgBox("The display settings change was successful", tk::vbOKOnly | tk::vbInformation);
                break;
            case sys::DISP_CHANGE_RESTART:
                tk::MsgBox("The computer must be restarted in order for the graphics mode to work",
                           tk::vbOKOnly | tk::vbQuestion);
                break;
            case sys::DISP_CHANGE_FAILED:
                tk::MsgBox("The display driver failed the specified graphics mode",
                           tk::vbOKOnly | tk::vbCritical);
                break;
            case sys::DISP_CHANGE_BADMODE:
                tk::MsgBox("The graphics mode is not supported", tk::vbOKOnly | tk::vbCritical);
                break;
            case sys::DISP_CHANGE_NOTUPDATED:
                tk::MsgBox("Unable to write settings to the registry", tk::vbOKOnly | tk::vbCritical);
                break;
            case sys::DISP_CHANGE_BADFLAGS:
                tk::MsgBox("An invalid set of flags was passed in", tk::vbOKOnly | tk::vbCritical);
                break;
            // Any other result shows no message.
            default:
                break;
        }
        // Only the first matching mode is tried. A failed change does not go on to later modes of
        // the same size and depth.
        return;
    }
}
