#pragma once
// The display-mode switch offered at start-up when the screen is too small.
#include <cstdint>

// Switches the current display to the first of its modes with this width, height and colour
// depth, storing it as the display setting, and reports the result in a message box. When the
// display has no such mode nothing changes and nothing is shown.
void setDisplayMode(std::int16_t width, std::int16_t height, std::int16_t bitsPerPixel);
