#pragma once
// Helpers every window shares: the status line, time text and file helpers.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Status colours as Windows colour values (red + green * 256 + blue * 65536).
inline constexpr std::uint32_t kStatusErrorColour = 250u + 60u * 256u + 60u * 65536u;
inline constexpr std::uint32_t kStatusNormalColour = 250u + 250u * 256u + 250u * 65536u;

// The status label (lblText) belongs to the main window. The main window hands it over here when
// it is built: setCaption replaces the label's text, setForeColour its fore colour (a Windows
// colour value as above). Until then, and after setStatusLabel({}), showStatus writes nowhere.
// User-interface thread only.
struct StatusLabel {
    std::function<void(const std::string& caption)> setCaption;
    std::function<void(std::uint32_t colour)> setForeColour;
};
void setStatusLabel(StatusLabel label);

// Writes text into the status label. flag -1: error colour; 0: normal colour; any other value
// keeps the label's colour. Every caller in the system passes 0.
void showStatus(const std::string& text, std::int16_t flag);

// "mm:ss.cc": minutes within the hour, seconds, hundredths cut (never rounded), hours dropped.
// Negative input rolls into the hour below (-0.5 gives "59:59.50").
std::string formatTime(float seconds);

// The text after the last "/" of path, the last character never taken as the separator;
// empty when there is no "/" before it. ("/music/" gives "music/".)
std::string getFileName(std::string_view path);

// True when the file's length can be read (an empty file included); false for anything else.
bool fileExists(const std::string& path);
