#pragma once
// A font as the windows give it: face name, size in points, bold, italic, underline.
// Faces missing here (Tahoma, Arial Narrow) fall back to a similar sans-serif face.
#include <string>

class QFont;

namespace tk {

struct Font {
    std::string Name = "Tahoma";
    double Size = 8.25;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;

    bool operator==(const Font&) const = default;
};

QFont toQFont(const Font& f);

}  // namespace tk
