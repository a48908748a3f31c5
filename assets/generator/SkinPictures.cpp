/*
 * Draws the skin folder's pictures into QImage canvases and saves them through writeBmp and
 * writeGif. Each builder returns one finished image. writeSkinPictures calls them in turn and
 * joins the results with &=, so every file is attempted even after a failure. The right caption
 * piece is built once, saved as is, and cropped for the four title buttons, so each button carries
 * the exact caption pixels around its disc. Borders and panel are set pixel by pixel from colour
 * profiles; the pills and bars are painted with gradients.
 */
#include "SkinPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

#include "Look.h"
#include "PictureFile.h"

namespace deckmora::assets {
namespace {

using namespace look;

// Caption strip: 48 pixels high, the window's title sits on the aluminium band at y 20.
constexpr int kCaptionH = 48;
// Widths of the caption pieces. The left one has room for the emblem, whose disc at x 26.5 with
// radius 15.5 reaches x 42.
constexpr int kLeftW = 64;
constexpr int kCenterW = 100;
constexpr int kRightW = 120;
constexpr int kTitleBtn = 19;  // 285 twips at 15 twips per pixel

// Every pixel of row y gets captionRow(y), written as QRgb words straight into the scan line. The
// strip is constant along x, so pieces of any width line up row for row.
QImage captionBase(int w) {
    QImage img = canvas(w, kCaptionH, kEdge);
    for (int y = 0; y < kCaptionH; ++y) {
        const QRgb c = captionRow(y).rgb();
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) row[x] = c;
    }
    return img;
}

// Paints the dark outer column x and the highlight column inner from row 1 to the bottom; row 0
// keeps the caption colour. The left piece uses columns 0 and 1, the right piece columns 119 and
// 118.
void outerEdge(QImage& img, int x, int inner) {
    for (int y = 1; y < img.height(); ++y) {
        img.setPixelColor(x, y, kEdge);
        img.setPixelColor(inner, y, kGraphiteHi);
    }
}

void vinylEmblem(QPainter& p, QPointF c, double r) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawEllipse(c + QPointF(0.8, 1.2), r, r);
    p.setBrush(QColor(0x14, 0x15, 0x18));
    p.setPen(QPen(kEdge, 1));
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
    for (double g = r - 2.5; g > r * 0.42; g -= 2.0) {
        p.setPen(QPen(QColor(0x30, 0x33, 0x39), 0.8));
        p.drawEllipse(c, g, g);
    }
    p.setPen(QPen(QColor(255, 255, 255, 60), 1.2));
    p.drawArc(QRectF(c.x() - r + 2, c.y() - r + 2, 2 * r - 4, 2 * r - 4), 100 * 16, 60 * 16);
    p.setPen(Qt::NoPen);
    QRadialGradient label(c, r * 0.36);
    label.setColorAt(0, kCyanHi);
    label.setColorAt(1, kCyan);
    p.setBrush(label);
    p.drawEllipse(c, r * 0.34, r * 0.34);
    p.setBrush(kEdge);
    p.drawEllipse(c, 1.2, 1.2);
}

QImage captionLeft() {
    QImage img = captionBase(kLeftW);
    outerEdge(img, 0, 1);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    vinylEmblem(p, QPointF(26.5, 20.5), 15.5);
    return img;
}

// Carries only the outer edge. The title buttons are cropped from this image, not painted onto it.
QImage captionRight() {
    QImage img = captionBase(kRightW);
    outerEdge(img, kRightW - 1, kRightW - 2);
    return img;
}

enum class Glyph { Close, Restore, Maximize, Minimize };

// A title button is a dark disc on the piece of caption it covers, so it needs no transparency.
QImage titleButton(const QImage& right, int left, Glyph glyph) {
    // Crops a 19 by 19 square at y 3. At left 96 it spans columns 96 to 114, leaving five columns
    // before the outer edge at 119.
    QImage img = right.copy(left, 3, kTitleBtn, kTitleBtn);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(9.5, 9.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 110));
    p.drawEllipse(c + QPointF(0, 0.8), 8.6, 8.6);
    QLinearGradient body(0, 1, 0, 18);
    body.setColorAt(0, QColor(0x4a, 0x4e, 0x57));
    body.setColorAt(1, QColor(0x16, 0x18, 0x1b));
    p.setBrush(body);
    p.setPen(QPen(kEdge, 1));
    p.drawEllipse(c, 8.0, 8.0);
    // Close is red and the rest use kGlyph. Close and Minimize keep the 1.6 square-capped pen;
    // Maximize and Restore set narrower ones.
    const QColor ink = glyph == Glyph::Close ? kRed : kGlyph;
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
        case Glyph::Close:
            p.drawLine(QPointF(6.5, 6.5), QPointF(12.5, 12.5));
            p.drawLine(QPointF(12.5, 6.5), QPointF(6.5, 12.5));
            break;
        case Glyph::Maximize:
            p.setPen(QPen(ink, 1.2));
            p.drawRect(QRectF(6, 6, 7, 7));
            p.drawLine(QPointF(6, 6.8), QPointF(13, 6.8));
            break;
        case Glyph::Restore:
            p.setPen(QPen(ink, 1.1));
            p.drawRect(QRectF(8, 5.5, 5.5, 5.5));
            // The front window is filled before its outline, so it hides the part of the back
            // window it overlaps.
            p.fillRect(QRectF(5.5, 8, 5.5, 5.5), QColor(0x2a, 0x2d, 0x33));
            p.drawRect(QRectF(5.5, 8, 5.5, 5.5));
            break;
        case Glyph::Minimize:
            p.drawLine(QPointF(6.5, 12), QPointF(12.5, 12));
            break;
    }
    return img;
}

// Border profile from the outer edge (0) to the window side (9).
constexpr std::array<QRgb, 10> kBorder = {0x0c0d0f, 0x3a3e46, 0x2c2f35, 0x272a2f, 0x24272c,
                                          0x212428, 0x1e2125, 0x1b1d21, 0x30343a, 0x0c0d0f};

QImage borders() {
    // Tiles at x 0 (left edge), 10 (bottom-left corner), 20 (bottom edge, 9 wide), 30 (right edge),
    // 40 (bottom-right corner); 10 pixels high.
    QImage img = canvas(50, 10, kEdge);
    // Left edge: index i along x, the same in every row. Bottom edge: index 9 − y, so row 9 is the
    // outer edge. Right edge: the mirror, 9 − i.
    for (int y = 0; y < 10; ++y) {
        for (int i = 0; i < 10; ++i) {
            img.setPixel(0 + i, y, kBorder[i] | 0xFF000000u);
            // Corner tiles take the smaller distance, so the profile nearer the outer edge wins;
            // at i 2, y 8 the index is min(2, 1) = 1. OR-ing 0xFF000000 makes the table's RGB
            // values opaque.
            img.setPixel(10 + i, y, kBorder[std::min(i, 9 - y)] | 0xFF000000u);
            // The bottom tile is 9 wide, so column 29 keeps the canvas kEdge.
            if (i < 9) img.setPixel(20 + i, y, kBorder[9 - y] | 0xFF000000u);
            img.setPixel(30 + i, y, kBorder[9 - i] | 0xFF000000u);
            img.setPixel(40 + i, y, kBorder[std::min(9 - i, 9 - y)] | 0xFF000000u);
        }
    }
    return img;
}

enum class Look { Idle, Hover, Pressed };

// One pill of the skinned button; its ends hold the bevels, its middle is the same in every column
// so that the tiles repeat without a seam.
void pill(QImage& img, int x0, int x1, Look lookOf) {
    // The clip keeps the rim's anti-aliasing inside columns x0..x1, so neighbouring looks stay
    // apart. The kWindow fill shows through the rounded corners.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(QRect(x0, 0, x1 - x0 + 1, 24));
    p.fillRect(QRect(x0, 0, x1 - x0 + 1, 24), kWindow);
    QLinearGradient g(0, 0, 0, 24);
    QColor rim = kEdge;
    switch (lookOf) {
        case Look::Idle:
            g.setColorAt(0, QColor(0xe8, 0xea, 0xee));
            g.setColorAt(0.5, QColor(0xcc, 0xd0, 0xd5));
            g.setColorAt(1, QColor(0xa2, 0xa8, 0xb0));
            break;
        case Look::Hover:
            g.setColorAt(0, QColor(0xf6, 0xf8, 0xfa));
            g.setColorAt(0.5, QColor(0xdc, 0xe6, 0xea));
            g.setColorAt(1, QColor(0xb4, 0xc4, 0xcc));
            rim = QColor(0x0e, 0x8c, 0xa8);
            break;
        case Look::Pressed:
            g.setColorAt(0, QColor(0x8c, 0x98, 0xa0));
            g.setColorAt(0.4, QColor(0xa8, 0xc4, 0xcc));
            g.setColorAt(1, QColor(0xc8, 0xe4, 0xea));
            rim = QColor(0x0e, 0x8c, 0xa8);
            break;
    }
    // The half-pixel offset puts the 1-pixel rim on pixel centres. For 0..70 the rect runs 0.5 to
    // 70.5, so the rim lies on columns 0 and 70 and rows 0 and 23.
    const QRectF r(x0 + 0.5, 0.5, x1 - x0, 23);
    p.setBrush(g);
    p.setPen(QPen(rim, 1));
    p.drawRoundedRect(r, 5, 5);
    // Anti-aliasing is off so the inner lines land on whole pixels. Pressed gets a dark top line
    // and a cyan bottom line. The other looks get a white top line, brighter on hover, and hover
    // alone adds a tinted bottom line.
    p.setRenderHint(QPainter::Antialiasing, false);
    if (lookOf == Look::Pressed) {
        p.setPen(QColor(0x5a, 0x66, 0x70));
        p.drawLine(x0 + 4, 1, x1 - 4, 1);
        p.setPen(kCyan);
        p.drawLine(x0 + 5, 22, x1 - 5, 22);
    } else {
        p.setPen(QColor(255, 255, 255, lookOf == Look::Hover ? 230 : 170));
        p.drawLine(x0 + 4, 1, x1 - 4, 1);
        if (lookOf == Look::Hover) {
            p.setPen(mix(kCyan, QColor(0xb4, 0xc4, 0xcc), 0.35));
            p.drawLine(x0 + 5, 22, x1 - 5, 22);
        }
    }
}

QImage skinButtons() {
    // Looks at 0, 72, 144; the right caps start at 55, 128 and 202 and are 16 wide.
    QImage img = canvas(218, 24, kWindow);
    // Column 71 keeps the canvas kWindow between idle and hover; hover and pressed abut at 143 and
    // 144.
    pill(img, 0, 70, Look::Idle);
    pill(img, 72, 143, Look::Hover);
    pill(img, 144, 217, Look::Pressed);
    return img;
}

enum class Side { Top, Left, Bottom, Right };

// Colour at distance d (0..9) from the panel's outer edge. Rows 1 and 2 are the bevel: light on
// top and left, dark on bottom and right. Distances 3..7 blend by (d − 3) / 4, giving 0 at 3 and 1
// at 7.
QRgb panelRim(int d, Side side) {
    const bool lit = side == Side::Top || side == Side::Left;
    switch (d) {
        case 0:
            return kEdge.rgb();
        case 1:
            return lit ? qRgb(0xb8, 0xbd, 0xc4) : qRgb(0x6a, 0x6f, 0x77);
        case 2:
            return lit ? qRgb(0x8e, 0x93, 0x9b) : qRgb(0x50, 0x54, 0x5b);
        case 8:
            return kEdge.rgb();
        case 9:
            return qRgb(0x26, 0x27, 0x29);
        default:
            return mix(QColor(0x33, 0x36, 0x3c), kGraphite, (d - 3) / 4.0).rgb();
    }
}

QImage panel() {
    // 73 x 75: top border rows 0-9, side pieces from rows 10-19, bottom border rows 65-74; the
    // right-hand pieces end at column 72.
    constexpr int W = 73, H = 75;
    QImage img = canvas(W, H, QColor(0x40, 0x40, 0x40));
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const int dl = x, dr = W - 1 - x, dt = y, db = H - 1 - y;
            const int dx = std::min(dl, dr), dy = std::min(dt, db);
            // Pixels 10 or more from every edge are the interior and keep the canvas grey.
            if (dx >= 10 && dy >= 10) continue;
            // Rounded outer corners show the window behind the panel.
            if (dx < 3 && dy < 3 && (3 - dx) * (3 - dx) + (3 - dy) * (3 - dy) > 10) {
                // Cuts pixels whose squared distance from (3, 3) exceeds 10. (0,0) gives 18 and
                // (0,1) gives 13, so both are cut; (1,1) gives 8 and (0,2) gives 10, so both stay.
                // Three pixels go at each corner.
                img.setPixelColor(x, y, kWindow);
                continue;
            }
            Side side;
            int d;
            // Middle rows, and pixels nearer a side than the top or bottom, take the side profile.
            // On the diagonal dx equals dy, so the top or bottom profile wins there.
            if (dy >= 10 || (dx < dy)) {
                side = dl <= dr ? Side::Left : Side::Right;
                d = dx;
            } else {
                side = dt <= db ? Side::Top : Side::Bottom;
                d = dy;
            }
            img.setPixel(x, y, panelRim(d, side) | 0xFF000000u);
        }
    }
    return img;
}

// A pill on one 24-pixel row of a menu bitmap, bevelled at both ends.
void rowPill(QImage& img, QRectF r, const QColor& top, const QColor& bottom, const QColor& rim,
             double radius) {
    // The clip keeps the anti-aliased rim inside r's pixels. The half-pixel inset puts the 1-pixel
    // rim on r's edge pixels, and the gradient spans r from top to bottom.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(r.toAlignedRect());
    QLinearGradient g(0, r.top(), 0, r.bottom());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setBrush(g);
    p.setPen(QPen(rim, 1));
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// Fills a 24-row band across the whole width, then draws a dark line on its last row and a faint
// white one on its first. The lines come after the fill so they stay visible.
void barRow(QImage& img, int y0, const QColor& top, const QColor& bottom) {
    QPainter p(&img);
    QLinearGradient g(0, y0, 0, y0 + 24);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(QRect(0, y0, img.width(), 24), g);
    p.setPen(kEdge);
    p.drawLine(0, y0 + 23, img.width() - 1, y0 + 23);
    p.setPen(QColor(255, 255, 255, 50));
    p.drawLine(0, y0, img.width() - 1, y0);
}

QImage channelBar() {
    // Bar caps at 0 and 223 (8 wide), bar tile at 80; pressed highlight 7..77, hover 154..219.
    QImage img = canvas(231, 48, kGraphite);
    barRow(img, 0, QColor(0x3c, 0x40, 0x47), QColor(0x22, 0x25, 0x2a));
    barRow(img, 24, QColor(0x30, 0x33, 0x39), QColor(0x1c, 0x1e, 0x22));
    // The outer columns are drawn after the bars, so the bars' row lines do not cross them.
    for (int y = 0; y < 48; ++y) {
        img.setPixelColor(0, y, kEdge);
        img.setPixelColor(230, y, kEdge);
    }
    for (int row : {0, 24}) {
        rowPill(img, QRectF(8, row + 2, 70, 20), QColor(0x0a, 0x4c, 0x5c), QColor(0x12, 0x86, 0xa0), kCyan,
                4);
        rowPill(img, QRectF(154, row + 2, 66, 20), QColor(0x58, 0x5e, 0x68), QColor(0x3a, 0x3e, 0x46), kCyan,
                4);
    }
    return img;
}

// A triangle with a base 8 wide and its apex 5 away, flipped by s. For c (10, 12) pointing up, s
// is −1: the base runs from (6, 14) to (14, 14) and the apex is at (10, 9).
void arrow(QImage& img, QPointF c, bool up) {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const double s = up ? -1 : 1;
    path.moveTo(c.x() - 4, c.y() - 2 * s);
    path.lineTo(c.x() + 4, c.y() - 2 * s);
    path.lineTo(c.x(), c.y() + 3 * s);
    path.closeSubpath();
    p.fillPath(path, QColor(0x20, 0x23, 0x28));
}

QImage listObject() {
    // Five rows of 24: top strip, list background, hover, pressed, bottom strip. Left cap 0..19,
    // tiles from 20 or 23, right cap 44..66.
    QImage img = canvas(67, 120, kGraphite);
    rowPill(img, QRectF(0, 0, 67, 24), kAluHi, kAluLo, kEdge, 4);
    barRow(img, 24, QColor(0x2e, 0x31, 0x37), QColor(0x27, 0x2a, 0x2f));
    rowPill(img, QRectF(0, 48, 67, 24), QColor(0x48, 0x4d, 0x56), QColor(0x34, 0x38, 0x3f), kCyan, 3);
    rowPill(img, QRectF(0, 72, 67, 24), QColor(0x0a, 0x4c, 0x5c), QColor(0x12, 0x86, 0xa0), kCyan, 3);
    rowPill(img, QRectF(0, 96, 67, 24), kAluHi, kAluLo, kEdge, 4);
    // The arrows sit in the left cap at x 10, centred on the top and bottom strips at y 12 and
    // 108.
    arrow(img, QPointF(10, 12), true);
    arrow(img, QPointF(10, 108), false);
    return img;
}

// Two 24 by 24 states side by side: the dark one at x 0, the cyan-rimmed one at x 24.
QImage toolbarButtons() {
    QImage img = canvas(48, 24, kWindow);
    rowPill(img, QRectF(0, 0, 24, 24), QColor(0x4a, 0x4e, 0x57), QColor(0x22, 0x25, 0x2a), kEdge, 3);
    rowPill(img, QRectF(24, 0, 24, 24), QColor(0x1e, 0x6e, 0x82), QColor(0x10, 0x3c, 0x48), kCyan, 3);
    return img;
}

}  // namespace

bool writeSkinPictures(const std::string& folder) {
    const std::string d = folder + "/";
    const QImage right = captionRight();
    // &= evaluates every write, so a failing file does not stop the rest; the result is false if
    // any write failed.
    bool ok = true;
    ok &= writeBmp(captionLeft(), d + "img_Caption_Left.bmp");
    ok &= writeBmp(captionBase(kCenterW), d + "img_Caption_Center.bmp");
    ok &= writeBmp(right, d + "img_Caption_Right.bmp");
    // Places of the buttons in the right piece: 120 - 19 - 5 = 96 for close, then one button further
    // left each for restore and maximise (one place) and minimise.
    ok &= writeGif(titleButton(right, 96, Glyph::Close), d + "img_Button_Close.gif");
    // 96 − 19 = 77, so restore and maximise come from the same place and minimise from 77 − 19 =
    // 58; the crops abut.
    ok &= writeGif(titleButton(right, 77, Glyph::Restore), d + "img_Button_Restore.gif");
    ok &= writeGif(titleButton(right, 77, Glyph::Maximize), d + "img_Button_Maximize.gif");
    ok &= writeGif(titleButton(right, 58, Glyph::Minimize), d + "img_Button_Minimize.gif");
    ok &= writeBmp(borders(), d + "img_Borders.bmp");
    ok &= writeBmp(skinButtons(), d + "img_Buttons.bmp");
    ok &= writeBmp(panel(), d + "img_Panel.bmp");
    ok &= writeBmp(channelBar(), d + "img_ChannelBar.bmp");
    ok &= writeBmp(listObject(), d + "img_ListObject.bmp");
    ok &= writeBmp(toolbarButtons(), d + "img_ToolbarBtns.bmp");
    return ok;
}

}  // namespace deckmora::assets
