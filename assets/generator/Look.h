// The program's look: brushed aluminium strips on graphite, cyan light for what is lit.
// Shared colours and the few drawing helpers every picture uses.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

namespace deckmora::assets {

namespace look {
inline const QColor kEdge{0x0c, 0x0d, 0x0f};        // outermost dark line
inline const QColor kGraphite{0x24, 0x27, 0x2c};    // frame body
inline const QColor kGraphiteHi{0x3a, 0x3e, 0x46};  // frame highlight
inline const QColor kAluHi{0xe4, 0xe7, 0xeb};       // aluminium, top
inline const QColor kAluLo{0xa4, 0xaa, 0xb2};       // aluminium, bottom
inline const QColor kCyan{0x19, 0xc3, 0xe6};        // accent and lit state
inline const QColor kCyanHi{0x8c, 0xee, 0xff};
inline const QColor kGreen{0x3e, 0xe0, 0x6a};
inline const QColor kAmber{0xff, 0xb0, 0x20};
inline const QColor kRed{0xf0, 0x4a, 0x3c};
inline const QColor kGlyph{0xd8, 0xdc, 0xe2};   // unlit glyphs on graphite
inline const QColor kWindow{0xce, 0xce, 0xce};  // the windows' own background
}  // namespace look

QColor mix(const QColor& a, const QColor& b, double t);

// A small deterministic ripple per row, for the brushed look; the same row always gives the same value.
int brushed(int y, int salt = 0);

// One row of the caption strip (48 pixels high): dark rim, aluminium band, graphite foot with a cyan line.
QColor captionRow(int y);

// An opaque RGB32 image filled with one colour.
QImage canvas(int w, int h, const QColor& fill);

// A font by pixel size; DejaVu Sans is what the build machine carries.
QFont pixelFont(int px, bool bold = true);

// Text centred in a rectangle.
void centredText(QPainter& p, const QRectF& r, const QString& text, const QColor& colour, int px,
                 bool bold = true);

}  // namespace deckmora::assets
