/*
 * Implements the canvas on a QImage of 32-bit RGB pixels held in image_. Sizes pass through bound
 * before any image is made, and colours pass through toQColor so that system palette colours
 * resolve. Each drawing call first returns on a null image, such as the default canvas.
 * Axis-aligned work on whole pixels (row and column lines, FillRect) writes rows directly through
 * fillSpan. Slanted lines, boxes, circles, text, pictures, blits and 3-D edges go through a
 * Painter with antialiasing off, which lives only for that one call.
 */
#include "platform/toolkit/Canvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>

#include "platform/toolkit/Round.h"

namespace tk {
namespace {

// Classic 3-D palette: highlight, light, shadow, dark shadow.
constexpr Color kHilight = RGB(255, 255, 255);
constexpr Color kLight = RGB(212, 208, 200);
constexpr Color kShadow = RGB(128, 128, 128);
constexpr Color kDkShadow = RGB(64, 64, 64);

QRgb rgb(Color c) {
    return toQColor(c).rgb();
}

class Painter : public QPainter {
  public:
    // With antialiasing off, every pen and fill lands on whole pixels, so Point reads back exactly
    // the colour that was drawn.
    explicit Painter(QImage& img) : QPainter(&img) { setRenderHint(QPainter::Antialiasing, false); }
};

// Negative sizes are empty; a size past kMaxCanvasPixels is cut in width.
void bound(int& width, int& height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Example: 100000 x 1000 is 100000000 pixels, past the 67108864 limit, so the width becomes
    // 67108864 / 1000 = 67108 and the height stays. A zero height leaves any width, since the
    // product is then zero.
    if (height > 0 && static_cast<long long>(width) * height > kMaxCanvasPixels)
        width = static_cast<int>(std::min<long long>(width, kMaxCanvasPixels / height));
    if (width > 0 && static_cast<long long>(width) * height > kMaxCanvasPixels)
        height = static_cast<int>(kMaxCanvasPixels / width);
}

// A whole pixel position, far enough inside the integers.
bool whole(double v) {
    // The bound keeps the later cast to long long exact. A half pixel such as 2.5 fails, and the
    // line then goes through the painter.
    return std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e9;
}

// Fills columns l..r and rows t..b, both ends included, cut to the image: what the painter does for
// a rectangle or for a line between whole pixels along a row or a column, at a fraction of the cost
// of setting a painter up (the meters' and bars' grids draw a hundred lines a frame).
void fillSpan(QImage& img, long long l, long long t, long long r, long long b, QRgb px) {
    // The ends are cut to the image before the row loop, so a span wholly outside it, or one with
    // l > r after cutting, writes nothing.
    l = std::max(l, 0LL), t = std::max(t, 0LL);
    r = std::min<long long>(r, img.width() - 1), b = std::min<long long>(b, img.height() - 1);
    if (l > r || t > b) return;
    for (long long y = t; y <= b; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(static_cast<int>(y)));
        std::fill(row + l, row + r + 1, px);
    }
}

}  // namespace

Canvas::Canvas() : image_(std::make_unique<QImage>()) {}

// A zero or negative size gives a null image, which every drawing call then ignores.
Canvas::Canvas(int width, int height, Color fill) : image_(std::make_unique<QImage>()) {
    bound(width, height);
    *image_ = QImage(width, height, QImage::Format_RGB32);
    image_->fill(toQColor(fill));
}

// Copies share the pixels until one of them draws (the image's own copy on write).
Canvas::Canvas(const Canvas& o) : image_(std::make_unique<QImage>(*o.image_)) {}

// Assigns the image, so both canvases share pixels until one draws, as with copying. image_ itself
// is kept, so it stays non-null.
Canvas& Canvas::operator=(const Canvas& o) {
    *image_ = *o.image_;
    return *this;
}

Canvas::~Canvas() = default;

int Canvas::Width() const {
    return image_->width();
}

int Canvas::Height() const {
    return image_->height();
}

// copy() gives the picture pixels of its own, so later drawing on the canvas does not change it.
Picture Canvas::toPicture() const {
    return Picture(image_->copy());
}

void Canvas::resize(int width, int height, Color fill) {
    bound(width, height);
    // An unchanged size returns at once, keeping the pixels and ignoring fill.
    if (width == image_->width() && height == image_->height()) return;
    QImage next(width, height, QImage::Format_RGB32);
    next.fill(toQColor(fill));
    // The old pixels are drawn at the origin and cut to the new size; a null old image or an empty
    // new one only gets the fill.
    if (!image_->isNull() && width > 0 && height > 0) {
        QPainter p(&next);
        p.drawImage(0, 0, *image_);
    }
    *image_ = next;
}

void Canvas::Cls(Color back) {
    if (!image_->isNull()) image_->fill(toQColor(back));
}

void Canvas::PSet(int x, int y, Color c) {
    if (x >= 0 && y >= 0 && x < image_->width() && y < image_->height()) image_->setPixel(x, y, rgb(c));
}

// The colour comes back through fromQColor; returning long long keeps -1 apart from every colour.
long long Canvas::Point(int x, int y) const {
    if (x < 0 || y < 0 || x >= image_->width() || y >= image_->height()) return -1;
    return fromQColor(QColor(image_->pixel(x, y)));
}

void Canvas::Line(double x1, double y1, double x2, double y2, Color c) {
    if (image_->isNull()) return;
    // Example: Line(2, 5, 8, 5) fills columns 2 to 8 of row 5, both ends included, without a
    // painter.
    if ((x1 == x2 || y1 == y2) && whole(x1) && whole(y1) && whole(x2) && whole(y2)) {
        fillSpan(*image_, static_cast<long long>(std::min(x1, x2)), static_cast<long long>(std::min(y1, y2)),
                 static_cast<long long>(std::max(x1, x2)), static_cast<long long>(std::max(y1, y2)), rgb(c));
        return;
    }
    Painter p(*image_);
    // Width 0 is a cosmetic one-pixel pen.
    p.setPen(QPen(toQColor(c), 0));
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void Canvas::LineBox(int x1, int y1, int x2, int y2, Color c, bool filled) {
    if (image_->isNull()) return;
    int l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
    Painter p(*image_);
    if (filled) {
        p.fillRect(QRect(QPoint(l, t), QPoint(r, b)), toQColor(c));
    } else {
        p.setPen(QPen(toQColor(c), 0));
        // The painter's rectangle is given one short on the right and bottom. The point and two
        // lines after it draw the column x = r and the row y = b, so both corners are covered.
        p.drawRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)));
        p.drawPoint(r, b);
        p.drawLine(r, t, r, b);
        p.drawLine(l, b, r, b);
    }
}

void Canvas::FillRect(int left, int top, int right, int bottom, Color c) {
    if (image_->isNull() || right <= left || bottom <= top) return;
    // Right and bottom are exclusive, so FillRect(0, 0, 10, 4) fills columns 0 to 9 and rows 0 to
    // 3.
    fillSpan(*image_, left, top, static_cast<long long>(right) - 1, static_cast<long long>(bottom) - 1,
             rgb(c));
}

void Canvas::Circle(double x, double y, double r, Color c) {
    // A negative radius draws nothing; radius 0 is left to the painter.
    if (image_->isNull() || r < 0) return;
    Painter p(*image_);
    p.setPen(QPen(toQColor(c), 0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(x, y), r, r);
}

void Canvas::FillCircle(double x, double y, double r, Color c) {
    if (image_->isNull() || r < 0) return;
    Painter p(*image_);
    p.setPen(Qt::NoPen);
    p.setBrush(toQColor(c));
    p.drawEllipse(QPointF(x, y), r, r);
}

void Canvas::TextOut(double x, double y, const std::string& text, const Font& font, Color c) {
    if (image_->isNull() || text.empty()) return;
    Painter p(*image_);
    QFont f = toQFont(font);
    p.setFont(f);
    p.setPen(toQColor(c));
    QFontMetrics fm(f);
    // drawText puts the baseline at the given y, so adding the font's ascent puts the text's top
    // at y.
    p.drawText(QPointF(x, y + fm.ascent()), QString::fromStdString(text));
}

int Canvas::TextWidth(const std::string& text, const Font& font) {
    return QFontMetrics(toQFont(font)).horizontalAdvance(QString::fromStdString(text));
}

// The text itself is not used: the result is the font's line height.
int Canvas::TextHeight(const std::string&, const Font& font) {
    return QFontMetrics(toQFont(font)).height();
}

void Canvas::PaintPicture(const Picture& pic, double x, double y) {
    if (image_->isNull() || pic.isNull()) return;
    Painter p(*image_);
    // Drawing coordinates become whole pixels by R.
    p.drawImage(QPoint(R(x), R(y)), pic.image());
}

void Canvas::BitBlt(int dx, int dy, int w, int h, const Canvas& src, int sx, int sy) {
    if (image_->isNull() || src.image_->isNull() || w <= 0 || h <= 0) return;
    // Only the part of the block that lies inside the source is copied.
    QRect from = QRect(sx, sy, w, h).intersected(src.image_->rect());
    if (from.isEmpty()) return;
    // Where the source rectangle was cut, the target moves by the same amount. From (-2, 0), a 5 x
    // 3 block on a 10 x 10 source copies the 3 x 3 block at (0, 0) to (dx + 2, dy).
    QPoint to(dx + (from.left() - sx), dy + (from.top() - sy));
    QImage block = src.image_->copy(from);  // also safe when src is this canvas
    Painter p(*image_);
    // Source mode writes the block's pixels as they are instead of blending them onto the target.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(to, block);
}

void Canvas::DrawEdge(const RECT& rc, unsigned edge, unsigned flags) {
    if (image_->isNull()) return;
    RECT r = rc;
    auto ring = [&](Color topLeft, Color bottomRight) {
        // Draws nothing once the flagged sides have left the rectangle empty. Right and bottom are
        // exclusive, so those sides are drawn at Right - 1 and Bottom - 1.
        if (r.Right <= r.Left || r.Bottom <= r.Top) return;
        Painter p(*image_);
        if (flags & BF_LEFT) {
            p.setPen(QPen(toQColor(topLeft), 0));
            p.drawLine(r.Left, r.Top, r.Left, r.Bottom - 1);
        }
        if (flags & BF_TOP) {
            p.setPen(QPen(toQColor(topLeft), 0));
            p.drawLine(r.Left, r.Top, r.Right - 1, r.Top);
        }
        if (flags & BF_RIGHT) {
            p.setPen(QPen(toQColor(bottomRight), 0));
            p.drawLine(r.Right - 1, r.Top, r.Right - 1, r.Bottom - 1);
        }
        if (flags & BF_BOTTOM) {
            p.setPen(QPen(toQColor(bottomRight), 0));
            p.drawLine(r.Left, r.Bottom - 1, r.Right - 1, r.Bottom - 1);
        }
    };
    auto deflate = [&]() {
        if (flags & BF_LEFT) ++r.Left;
        if (flags & BF_TOP) ++r.Top;
        if (flags & BF_RIGHT) --r.Right;
        if (flags & BF_BOTTOM) --r.Bottom;
    };
    // Each ring counts only a single kind: an edge with both the raised and the sunken outer bits
    // draws no outer ring, but still moves the inner ring in. EDGE_SUNKEN, for example, draws
    // shadow and highlight outside, then dark shadow and light one pixel inside.
    unsigned outer = edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER);
    unsigned inner = edge & (BDR_RAISEDINNER | BDR_SUNKENINNER);
    if (outer == BDR_RAISEDOUTER)
        ring(kLight, kDkShadow);
    else if (outer == BDR_SUNKENOUTER)
        ring(kShadow, kHilight);
    // The inner ring goes one pixel inside on each flagged side.
    if (outer) deflate();
    if (inner == BDR_RAISEDINNER)
        ring(kHilight, kShadow);
    else if (inner == BDR_SUNKENINNER)
        ring(kDkShadow, kLight);
}

}  // namespace tk
