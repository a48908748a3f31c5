#include "platform/toolkit/Color.h"

#include <QColor>

namespace tk {

Color resolveColor(Color c) {
    if ((c & 0x80000000u) == 0) return c & 0xFFFFFFu;
    // The classic desktop's system palette.
    switch (c & 0xFFu) {
        case 0x05:
            return RGB(255, 255, 255);  // window
        case 0x08:
            return RGB(0, 0, 0);  // window text
        case 0x0F:
            return RGB(212, 208, 200);  // button face
        case 0x10:
            return RGB(128, 128, 128);  // button shadow
        case 0x12:
            return RGB(0, 0, 0);  // button text
        case 0x14:
            return RGB(255, 255, 255);  // button highlight
        case 0x15:
            return RGB(64, 64, 64);  // dark shadow
        case 0x16:
            return RGB(212, 208, 200);  // light
        default:
            return RGB(212, 208, 200);
    }
}

QColor toQColor(Color c) {
    Color v = resolveColor(c);
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}

Color fromQColor(const QColor& c) {
    return RGB(c.red(), c.green(), c.blue());
}

}  // namespace tk
