/*
 * Draws the button pads and writes them as pairs of BMP files. pad paints the body, its edge lines
 * and an optional foot light, then passes the mark to markPath for geometric glyphs or to textMark
 * for lettered and sync marks. A pressed pad draws the same mark twice: first as an offset glow,
 * then as lit ink. writeButtonPictures runs a fixed table of layouts through pad twice each, at
 * rest and pressed.
 */
#include "ButtonPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <vector>

#include "Look.h"
#include "PictureFile.h"

namespace deckmora::assets {
namespace {

using namespace look;

// The tip sits at the given point, with the base w behind it and h tall, centred on the tip's y;
// right=true points the tip rightwards, and false mirrors the base to the tip's right.
QPainterPath triangle(QPointF tip, double w, double h, bool right) {
    QPainterPath path;
    const double s = right ? 1 : -1;
    path.moveTo(tip);
    path.lineTo(tip.x() - s * w, tip.y() - h / 2);
    path.lineTo(tip.x() - s * w, tip.y() + h / 2);
    path.closeSubpath();
    return path;
}

// Geometric marks are sized from 62% of the area's shorter side; Text and the two sync marks fall
// to default and give an empty path, since textMark draws those.
QPainterPath markPath(const PadLayout& s, QRectF area) {
    QPainterPath path;
    const QPointF c = area.center();
    // For example, the 27 x 18 transport pads have an area of 21 x 13, so h = 13 * 0.62 = 8.06,
    // and below t = 7.66 and tw = 4.75.
    const double h = std::min(area.height(), area.width()) * 0.62;
    switch (s.mark) {
        case Mark::PlayPause: {
            const double t = h * 0.95;
            // The tip is one pixel left of centre, with the body 85% of t to its left; the two
            // pause bars start three pixels right of centre.
            path.addPath(triangle(QPointF(c.x() - 1, c.y()), t * 0.85, t, true));
            path.addRect(QRectF(c.x() + 3, c.y() - t / 2, t * 0.22, t));
            path.addRect(QRectF(c.x() + 3 + t * 0.42, c.y() - t / 2, t * 0.22, t));
            break;
        }
        case Mark::Rewind:
        case Mark::FastForward:
        case Mark::ToStart:
        case Mark::ToEnd: {
            const bool right = s.mark == Mark::FastForward || s.mark == Mark::ToEnd;
            const bool bar = s.mark == Mark::ToStart || s.mark == Mark::ToEnd;
            const double t = h * 0.95, tw = t * 0.62;
            // Two triangles plus, for the bar marks, 2.5 px of bar and gap, centred on the area: x
            // starts half the span left of centre.
            const double span = 2 * tw + (bar ? 2.5 : 0);
            double x = c.x() - span / 2;
            // ToStart puts its bar first and shifts the triangles past it; ToEnd draws its bar
            // after them, further down.
            if (bar && !right) {
                path.addRect(QRectF(x, c.y() - t / 2, 1.6, t));
                x += 2.5;
            }
            if (right) {
                // Right-pointing tips sit at the right edge of each triangle's slot and
                // left-pointing ones at its left edge, so both pairs occupy x to x + 2tw.
                path.addPath(triangle(QPointF(x + tw, c.y()), tw, t, true));
                path.addPath(triangle(QPointF(x + 2 * tw, c.y()), tw, t, true));
            } else {
                path.addPath(triangle(QPointF(x, c.y()), tw, t, false));
                path.addPath(triangle(QPointF(x + tw, c.y()), tw, t, false));
            }
            if (bar && right) path.addRect(QRectF(x + 2 * tw + 0.9, c.y() - t / 2, 1.6, t));
            break;
        }
        case Mark::Plus:
        case Mark::Minus: {
            // Whole pixels: at this size a blurred stroke no longer reads as + or -.
            const int cx = static_cast<int>(area.center().x()), cy = static_cast<int>(area.center().y());
            path.addRect(QRectF(cx - 3, cy - 1, 7, 2));
            if (s.mark == Mark::Plus) path.addRect(QRectF(cx - 1, cy - 4, 2, 8));
            break;
        }
        case Mark::Up:
        case Mark::Down: {
            // The triangle is 2t wide and t high; sgn makes Up put the base below centre and the
            // apex above, and Down the reverse.
            const double t = area.height() * 0.5, sgn = s.mark == Mark::Up ? -1 : 1;
            path.moveTo(c.x() - t, c.y() - sgn * t / 2);
            path.lineTo(c.x() + t, c.y() - sgn * t / 2);
            path.lineTo(c.x(), c.y() + sgn * t / 2);
            path.closeSubpath();
            break;
        }
        default:
            break;
    }
    return path;
}

void textMark(QPainter& p, const PadLayout& s, QRectF area, const QColor& ink) {
    const QStringList lines = s.text.split('|');
    // Sync marks put a triangle against the outer edge, pointing outward, and shrink the text area
    // by its width plus a 2 px gap.
    if (s.mark == Mark::SyncLeft || s.mark == Mark::SyncRight) {
        const bool right = s.mark == Mark::SyncRight;
        const double t = area.height() * 0.45;
        const double tx = right ? area.right() - 1 : area.left() + 1;
        p.fillPath(triangle(QPointF(tx, area.center().y()), t * 0.7, t, right), ink);
        area.adjust(right ? 0 : t * 0.7 + 2, 0, right ? -(t * 0.7 + 2) : 0, 0);
    }
    const bool narrow = s.mark == Mark::SyncLeft || s.mark == Mark::SyncRight;
    // Text is 11 px on tall areas, otherwise 7 px for the sync marks' narrower room and 8 px for
    // the rest. "CUE|IN" on a 55 x 37 pad has a 26 px area after the foot light, so its second
    // line is 11 px.
    const int big = area.height() >= 24 ? 11 : narrow ? 7 : 8;
    if (lines.size() == 2) {
        // The upper 42% carries the 7 px title; the lower line overlaps it by one pixel.
        QRectF top = area, bottom = area;
        top.setBottom(area.top() + area.height() * 0.42);
        bottom.setTop(top.bottom() - 1);
        centredText(p, top, lines[0], ink, 7);
        centredText(p, bottom, lines[1], ink, big);
    } else {
        centredText(p, area, lines[0], ink, big);
    }
}

}  // namespace

QImage pad(const PadLayout& s, bool pressed) {
    // Filled with the colour behind the pad, which stays visible only outside the rounded corners.
    QImage img = canvas(s.w, s.h, s.behind);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double radius = s.h >= 24 ? 3.5 : 2.5;
    // The half-pixel inset puts the 1 px antialiased edge on pixel centres.
    const QRectF outer(0.5, 0.5, s.w - 1, s.h - 1);
    QLinearGradient body(0, 0, 0, s.h);
    if (pressed) {
        body.setColorAt(0, QColor(0x15, 0x17, 0x1a));
        body.setColorAt(1, QColor(0x2c, 0x2f, 0x35));
    } else {
        body.setColorAt(0, QColor(0x4c, 0x51, 0x5a));
        body.setColorAt(1, QColor(0x22, 0x25, 0x2a));
    }
    p.setBrush(body);
    p.setPen(QPen(kEdge, 1));
    p.drawRoundedRect(outer, radius, radius);
    // Antialiasing is off for the straight 1 px lines so they stay sharp, and on again before the
    // marks.
    p.setRenderHint(QPainter::Antialiasing, false);
    if (pressed) {
        // Pressed: a black shadow under the top edge and an accent outline inset by one pixel; at
        // rest, a lighter highlight line instead.
        p.setPen(QColor(0, 0, 0));
        p.drawLine(2, 1, s.w - 3, 1);
        p.setPen(mix(s.accent, QColor(0x15, 0x17, 0x1a), 0.45));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRect(1, 1, s.w - 3, s.h - 3), 2, 2);
    } else {
        p.setPen(QColor(0x66, 0x6b, 0x75));
        p.drawLine(3, 1, s.w - 4, 1);
    }
    p.setRenderHint(QPainter::Antialiasing);

    // Tall pads carry a light bar along their foot, dim at rest and lit while pressed.
    QRectF area(3, 2, s.w - 6, s.h - 5);
    // Only pads at least 30 px high get the light; the mark's area then stops above it, at s.h -
    // 9.
    if (s.h >= 30) {
        const QRectF light(8, s.h - 7, s.w - 16, 2.5);
        p.setPen(Qt::NoPen);
        p.setBrush(pressed ? s.accent : mix(s.accent, QColor(0x22, 0x25, 0x2a), 0.78));
        p.drawRoundedRect(light, 1, 1);
        if (pressed) {
            p.setBrush(QColor(s.accent.red(), s.accent.green(), s.accent.blue(), 70));
            p.drawRoundedRect(light.adjusted(-2, -2, 2, 2), 2, 2);
        }
        area.setBottom(s.h - 9);
    }
    // Sinks the mark by one pixel along with the body.
    if (pressed) area.translate(0, 1);

    const QColor ink = pressed ? mix(s.accent, Qt::white, 0.25) : kGlyph;
    if (pressed) {
        // A soft glow under the lit mark.
        p.save();
        p.setOpacity(0.3);
        // The accent copy is drawn four times at 30% opacity, offset one pixel each way, before
        // the ink mark, which then covers its middle.
        for (QPointF d : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)}) {
            p.save();
            p.translate(d);
            if (s.mark == Mark::Text || s.mark == Mark::SyncLeft || s.mark == Mark::SyncRight)
                textMark(p, s, area, s.accent);
            else
                p.fillPath(markPath(s, area), s.accent);
            p.restore();
        }
        p.restore();
    }
    // The same split as in the glow loop: these three marks go to textMark, and the rest are
    // filled paths.
    if (s.mark == Mark::Text || s.mark == Mark::SyncLeft || s.mark == Mark::SyncRight)
        textMark(p, s, area, ink);
    else
        p.fillPath(markPath(s, area), ink);
    return img;
}

bool writeButtonPictures(const std::string& folder) {
    // Deck transport buttons and the tap dialog sit on the windows' light grey; the index and pitch
    // buttons on their black boxes; the shift buttons on the grey playlist panel; the mixer's on its
    // aluminium background.
    const QColor onMixer(0xc6, 0xca, 0xcf);
    const QColor onPlaylist(0x80, 0x80, 0x80);
    const QColor onBox(0, 0, 0);
    struct Entry {
        const char* normal;
        const char* pressed;
        PadLayout layout;
    };
    const std::vector<Entry> entries = {
        {"PlayPause.Bmp", "PlayPauseOn.Bmp", {55, 37, Mark::PlayPause, {}, kGreen, kWindow}},
        {"Cue.bmp", "CueOn.bmp", {55, 37, Mark::Text, "CUE", kAmber, kWindow}},
        {"CueIn.bmp", "CueInOn.bmp", {55, 37, Mark::Text, "CUE|IN", kGreen, kWindow}},
        {"CueOut.bmp", "CueOutOn.bmp", {55, 37, Mark::Text, "CUE|OUT", kRed, kWindow}},
        {"Plus.bmp", "PlusOn.bmp", {16, 14, Mark::Plus, {}, kCyan, onBox}},
        {"Minus.bmp", "MinusOn.bmp", {16, 14, Mark::Minus, {}, kCyan, onBox}},
        {"REW.bmp", "REWOn.bmp", {27, 18, Mark::Rewind, {}, kCyan, kWindow}},
        {"FF.bmp", "FFOn.bmp", {27, 18, Mark::FastForward, {}, kCyan, kWindow}},
        {"REWStart.bmp", "REWStartOn.bmp", {27, 18, Mark::ToStart, {}, kCyan, kWindow}},
        {"FFEnd.bmp", "FFEndOn.bmp", {27, 18, Mark::ToEnd, {}, kCyan, kWindow}},
        {"Tap.bmp", "TapOn.bmp", {55, 37, Mark::Text, "TAP", kAmber, kWindow}},
        {"Reset.bmp", "ResetOn.bmp", {55, 20, Mark::Text, "RESET", kRed, kWindow}},
        {"Fade.Bmp", "FadeOn.Bmp", {37, 20, Mark::Text, "FADE", kCyan, onMixer}},
        {"SyncLeft.Bmp", "SyncLeftOn.Bmp", {41, 20, Mark::SyncLeft, "SYNC", kCyan, onMixer}},
        {"SyncRight.Bmp", "SyncRightOn.Bmp", {41, 20, Mark::SyncRight, "SYNC", kCyan, onMixer}},
        {"shift_up.bmp", "shift_upOn.bmp", {55, 20, Mark::Up, {}, kCyan, onPlaylist}},
        {"shift_down.bmp", "shift_downOn.bmp", {55, 20, Mark::Down, {}, kCyan, onPlaylist}},
    };
    // &= keeps writing the remaining files after a failure; the result is false if any one file
    // failed.
    bool ok = true;
    for (const Entry& e : entries) {
        ok &= writeBmp(pad(e.layout, false), folder + "/" + e.normal);
        ok &= writeBmp(pad(e.layout, true), folder + "/" + e.pressed);
    }
    return ok;
}

}  // namespace deckmora::assets
