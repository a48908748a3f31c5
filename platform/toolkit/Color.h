#pragma once
// Colours as the windows write them: 0x00BBGGRR (lowest byte red), RGB(r, g, b) builds one.
// Values with the top bit set (0x80000000 + index) are system colours, e.g. kButtonFace.
#include <cstdint>

class QColor;

namespace tk {

using Color = std::uint32_t;

constexpr Color RGB(int r, int g, int b) {
    return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

inline constexpr Color kButtonFace = 0x8000000Fu;
inline constexpr Color kWindowBackground = 0x80000005u;
inline constexpr Color kWindowText = 0x80000008u;
inline constexpr Color kButtonText = 0x80000012u;
inline constexpr Color kWhite = 0xFFFFFFu;
inline constexpr Color kBlack = 0x000000u;

// A system colour becomes the plain colour it stands for; plain colours pass unchanged.
Color resolveColor(Color c);
// Qt's colour for a colour value (opaque).
QColor toQColor(Color c);
// Colour value of an opaque Qt colour.
Color fromQColor(const QColor& c);

}  // namespace tk
