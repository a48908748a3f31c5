/*
 * Each drawing call draws on the off-screen canvas, then passes the pixel rectangle it touched to
 * changed(). changed() adds that rectangle to shown_->drawn and posts one queued present() per
 * pass of the event loop. present() compares the canvas with the copy of what the widget last
 * painted, only inside the noted area, and asks for a repaint of just the bounding box of the
 * differing pixels. widgetPaint draws the whole canvas and refreshes that copy. selfDirty_ and
 * forceExpose_ tell widgetPaint whether a paint came from our own drawing or from an uncovering or
 * Refresh.
 */
#include "platform/toolkit/Surface.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/toolkit/ControlWidget.h"
#include "platform/toolkit/Screen.h"

namespace tk {
namespace {
// RECT excludes its right and bottom edges while QRect's corners are inclusive, so RECT{0, 0, 10,
// 5} becomes columns 0..9 and rows 0..4.
QRect toQRect(const RECT& r) {
    return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
}

// The pixels a drawing between two points may touch, with a margin.
RECT around(double x1, double y1, double x2, double y2, int margin) {
    auto lo = [](double a, double b) { return static_cast<int>(std::floor(std::min(a, b))); };
    auto hi = [](double a, double b) { return static_cast<int>(std::ceil(std::max(a, b))); };
    const double big = 1e6;
    // A NaN or infinite coordinate gives a rectangle far larger than any canvas, so the whole
    // canvas is noted.
    if (!std::isfinite(x1 + y1 + x2 + y2)) return RECT{-1, -1, 1 << 24, 1 << 24};
    // Clamping keeps floor and ceil within int range.
    x1 = std::clamp(x1, -big, big), x2 = std::clamp(x2, -big, big);
    y1 = std::clamp(y1, -big, big), y2 = std::clamp(y2, -big, big);
    // Example: (2.5, 3) to (7, 1.2) with margin 1 gives RECT{1, 0, 9, 5}.
    return RECT{lo(x1, x2) - margin, lo(y1, y2) - margin, hi(x1, x2) + margin + 1, hi(y1, y2) + margin + 1};
}
}  // namespace

struct Surface::Shown {
    QImage image;  // what the widget last painted
    QRect drawn;   // where drawing happened since the last present()
};

Surface::Surface(Control* parent) : Control(parent), shown_(std::make_unique<Shown>()) {}

Surface::~Surface() = default;

void Surface::createWidget(bool toolWindow) {
    const Qt::WindowFlags flags = toolWindow ? Qt::Tool | Qt::FramelessWindowHint : Qt::WindowFlags{};
    auto* w = new detail::ControlWidget(this, containerWidget(), flags);
    // Qt does not fill the background before each paint; widgetPaint draws the canvas image
    // instead.
    w->setAttribute(Qt::WA_OpaquePaintEvent);
    attach(w);
    canvas_ = Canvas(pixelWidth(), pixelHeight(), backColor_);
}

void Surface::changed() {
    changed(RECT{0, 0, canvas_.Width(), canvas_.Height()});
}

void Surface::changed(const RECT& r) {
    // widgetPaint draws the canvas right after onPaint runs, so drawing done inside it needs no
    // present().
    if (inPaint_) return;
    shown_->drawn |= toQRect(r).normalized() & QRect(0, 0, canvas_.Width(), canvas_.Height());
    // presentPending_ collapses every change of one pass into one present(); without a widget the
    // area is kept.
    if (presentPending_ || !widget()) return;
    presentPending_ = true;
    // Queued, so present() runs after the current handler has finished drawing.
    QMetaObject::invokeMethod(
        widget(), [this] { present(); }, Qt::QueuedConnection);
}

void Surface::present() {
    presentPending_ = false;
    const QImage& now = canvas_.image();
    // The canvas may have shrunk since the drawing was noted.
    const QRect r = shown_->drawn & now.rect();
    shown_->drawn = QRect();
    const QImage& shown = shown_->image;
    if (r.isEmpty() || !widget()) return;
    // A size or format mismatch, or a depth other than 32 bits, rules out comparing pixels as
    // QRgb, so the whole widget is repainted.
    if (shown.size() != now.size() || shown.format() != now.format() || now.depth() != 32) {
        // Marks the coming paint as our own, so an AutoRedraw-false surface is not wiped.
        selfDirty_ = true;
        widget()->update();
        return;
    }
    // The rows and columns where the drawing differs from what is shown.
    int top = -1, bottom = -1, left = r.right() + 1, right = r.left() - 1;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(now.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        int x0 = r.left();
        while (x0 <= r.right() && a[x0] == b[x0]) ++x0;
        if (x0 > r.right()) continue;
        // This scan needs no bound: pixel x0 differs, so it stops there at the latest. Example:
        // across columns 0..9 with differences at 3 and 6, x0 is 3 and x1 is 6.
        int x1 = r.right();
        while (a[x1] == b[x1]) --x1;
        if (top < 0) top = y;
        bottom = y;
        left = std::min(left, x0);
        right = std::max(right, x1);
    }
    // Nothing differs from the screen, so no repaint is asked.
    if (top < 0) return;
    selfDirty_ = true;
    widget()->update(QRect(QPoint(left, top), QPoint(right, bottom)));
}

void Surface::setBackColor(Color c) {
    backColor_ = c;
    // The old drawing is cleared and the picture is painted again over the new colour.
    Cls();
}

void Surface::setPicture(const tk::Picture& p) {
    picture_ = p;
    if (autoSize_ && !p.isNull())
        Move(Left(), Top(), Screen::toTwipsX(p.Width()), Screen::toTwipsY(p.Height()));
    Cls();
}

void Surface::setAutoSize(bool v) {
    autoSize_ = v;
    // Reapplies the picture so the surface takes its size.
    if (v && !picture_.isNull()) setPicture(picture_);
}

double Surface::ScaleWidth() const {
    return scaleMode_ == ScaleMode::Pixels ? pixelWidth() : Screen::toTwipsX(pixelWidth());
}

double Surface::ScaleHeight() const {
    return scaleMode_ == ScaleMode::Pixels ? pixelHeight() : Screen::toTwipsY(pixelHeight());
}

void Surface::sizeChanged() {
    // The canvas follows the control's pixel size, and the whole of it is noted as changed.
    canvas_.resize(pixelWidth(), pixelHeight(), backColor_);
    changed();
    if (onResize) onResize();
}

void Surface::Cls() {
    canvas_.Cls(backColor_);
    canvas_.PaintPicture(picture_, 0, 0);
    changed();
}

void Surface::PSet(int x, int y, Color c) {
    canvas_.PSet(x, y, c);
    changed(RECT{x, y, x + 1, y + 1});
}

void Surface::Line(double x1, double y1, double x2, double y2, Color c) {
    canvas_.Line(x1, y1, x2, y2, c);
    // The noted area is the endpoints' bounding box widened by one pixel.
    changed(around(x1, y1, x2, y2, 1));
}

void Surface::LineBox(int x1, int y1, int x2, int y2, Color c, bool filled) {
    canvas_.LineBox(x1, y1, x2, y2, c, filled);
    changed(around(x1, y1, x2, y2, 1));
}

void Surface::FillRect(int left, int top, int right, int bottom, Color c) {
    canvas_.FillRect(left, top, right, bottom, c);
    changed(RECT{left, top, right, bottom});
}

void Surface::Circle(double x, double y, double r, Color c) {
    canvas_.Circle(x, y, r, c);
    // The noted area is the circle's bounding box widened by two pixels.
    changed(around(x - r, y - r, x + r, y + r, 2));
}

void Surface::FillCircle(double x, double y, double r, Color c) {
    canvas_.FillCircle(x, y, r, c);
    changed(around(x - r, y - r, x + r, y + r, 2));
}

void Surface::TextOut(double x, double y, const std::string& text) {
    TextOut(x, y, text, font_, foreColor_);
}

void Surface::TextOut(double x, double y, const std::string& text, const tk::Font& f, Color c) {
    canvas_.TextOut(x, y, text, f, c);
    // The text's extent is not known here, so the whole canvas is noted; present() still repaints
    // only the pixels that differ.
    changed();
}

void Surface::PaintPicture(const tk::Picture& pic, double x, double y) {
    canvas_.PaintPicture(pic, x, y);
    changed(around(x, y, x + pic.Width(), y + pic.Height(), 1));
}

void Surface::DrawEdge(const RECT& r, unsigned edge, unsigned flags) {
    canvas_.DrawEdge(r, edge, flags);
    // r's right and bottom edges are noted as included.
    changed(RECT{r.Left, r.Top, r.Right + 1, r.Bottom + 1});
}

void Surface::BitBlt(int dx, int dy, int w, int h, const Surface& src, int sx, int sy) {
    canvas_.BitBlt(dx, dy, w, h, src.canvas_, sx, sy);
    changed(RECT{dx, dy, dx + w, dy + h});
}

void Surface::Refresh() {
    // Makes the next paint count as an exposure even though it was asked for.
    forceExpose_ = true;
    Control::Refresh();
}

void Surface::widgetShown() {
    // Each showing paints the surface afresh.
    forceExpose_ = true;
}

void Surface::paintRequested() {
    if (onPaint) onPaint();
}

void Surface::widgetPaint(QWidget* w, const QRegion& region) {
    // Our own drawing asks for a repaint too; only an uncovering or a Refresh counts as one that
    // wipes an AutoRedraw-false surface.
    const bool expose = forceExpose_ || !selfDirty_;
    // Both flags are used up by this paint.
    selfDirty_ = false;
    forceExpose_ = false;
    if (!autoRedraw_ && expose) {
        // Drawing by onPaint is shown by this paint, so changed() must not schedule a present().
        inPaint_ = true;
        canvas_.Cls(backColor_);
        canvas_.PaintPicture(picture_, 0, 0);
        detail::guarded([this] { paintRequested(); });
        inPaint_ = false;
    }
    QPainter p(w);
    p.drawImage(0, 0, canvas_.image());
    // Remember what the screen now shows.
    const QImage& now = canvas_.image();
    QImage& shown = shown_->image;
    // The first paint, or one after a resize, copies the whole canvas.
    if (shown.size() != now.size() || shown.format() != now.format()) {
        shown = now.copy();
    } else {
        // Only the painted region's bounding box is copied; Source mode replaces pixels instead of
        // blending their alpha.
        const QRect painted = region.boundingRect() & now.rect();
        QPainter s(&shown);
        s.setCompositionMode(QPainter::CompositionMode_Source);
        s.drawImage(painted.topLeft(), now, painted);
    }
}

}  // namespace tk
