/*
 * Colour blending, the caption strip's per-row colours, opaque canvases and pixel-sized text,
 * shared by the picture generators; captionRow builds its brushed band from mix and brushed.
 */
#include "Look.h"

#include <QFont>
#include <algorithm>

namespace deckmora::assets {

QColor mix(const QColor& a, const QColor& b, double t) {
    // Rounds each channel to the nearest value: t = 0 gives a, t = 1 gives b, and t = 0.5 between
    // 0 and 255 gives 128. Alpha is not carried over.
    auto lerp = [t](int x, int y) { return static_cast<int>(x + (y - x) * t + 0.5); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()));
}

int brushed(int y, int salt) {
    // Unsigned arithmetic, so the product wraps instead of overflowing; the final result is in the
    // range -2 to 2.
    unsigned v = static_cast<unsigned>(y * 2654435761u + salt * 40503u);
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    v ^= v >> 15;
    return static_cast<int>(v % 5) - 2;
}

QColor captionRow(int y) {
    if (y <= 0) return look::kEdge;
    if (y == 1) return look::kGraphiteHi;
    // Rows 2 to 39 blend from kAluHi at row 2 to kAluLo at row 39, with each channel nudged by the
    // row's ripple and clamped to 0 to 255.
    if (y <= 39) {
        QColor c = mix(look::kAluHi, look::kAluLo, (y - 2) / 37.0);
        const int d = brushed(y);
        return QColor(std::clamp(c.red() + d, 0, 255), std::clamp(c.green() + d, 0, 255),
                      std::clamp(c.blue() + d, 0, 255));
    }
    if (y == 40) return QColor(0x6d, 0x72, 0x7a);
    if (y == 41) return look::kEdge;
    if (y == 43) return mix(look::kCyan, look::kGraphite, 0.35);
    // Row 42 is plain graphite, and each row below it moves an eighth further toward kEdge.
    return mix(look::kGraphite, look::kEdge, (y - 42) / 8.0);
}

QImage canvas(int w, int h, const QColor& fill) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

QFont pixelFont(int px, bool bold) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(px);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

void centredText(QPainter& p, const QRectF& r, const QString& text, const QColor& colour, int px, bool bold) {
    // save and restore keep the font and pen from leaking into the caller's painter.
    p.save();
    p.setFont(pixelFont(px, bold));
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
    p.restore();
}

}  // namespace deckmora::assets
