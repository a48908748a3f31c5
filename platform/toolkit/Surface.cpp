#include "platform/toolkit/Surface.h"

#include <QPainter>

#include "platform/toolkit/ControlWidget.h"
#include "platform/toolkit/Screen.h"

namespace tk {

Surface::Surface(Control* parent) : Control(parent) {}

void Surface::createWidget(bool toolWindow) {
    const Qt::WindowFlags flags = toolWindow ? Qt::Tool | Qt::FramelessWindowHint : Qt::WindowFlags{};
    auto* w = new detail::ControlWidget(this, containerWidget(), flags);
    w->setAttribute(Qt::WA_OpaquePaintEvent);
    attach(w);
    canvas_ = Canvas(pixelWidth(), pixelHeight(), backColor_);
}

void Surface::changed() {
    if (inPaint_) return;
    selfDirty_ = true;
    if (widget()) widget()->update();
}

void Surface::setBackColor(Color c) {
    backColor_ = c;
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
    if (v && !picture_.isNull()) setPicture(picture_);
}

double Surface::ScaleWidth() const {
    return scaleMode_ == ScaleMode::Pixels ? pixelWidth() : Screen::toTwipsX(pixelWidth());
}

double Surface::ScaleHeight() const {
    return scaleMode_ == ScaleMode::Pixels ? pixelHeight() : Screen::toTwipsY(pixelHeight());
}

void Surface::sizeChanged() {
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
    changed();
}

void Surface::Line(double x1, double y1, double x2, double y2, Color c) {
    canvas_.Line(x1, y1, x2, y2, c);
    changed();
}

void Surface::LineBox(int x1, int y1, int x2, int y2, Color c, bool filled) {
    canvas_.LineBox(x1, y1, x2, y2, c, filled);
    changed();
}

void Surface::FillRect(int left, int top, int right, int bottom, Color c) {
    canvas_.FillRect(left, top, right, bottom, c);
    changed();
}

void Surface::Circle(double x, double y, double r, Color c) {
    canvas_.Circle(x, y, r, c);
    changed();
}

void Surface::FillCircle(double x, double y, double r, Color c) {
    canvas_.FillCircle(x, y, r, c);
    changed();
}

void Surface::TextOut(double x, double y, const std::string& text) {
    TextOut(x, y, text, font_, foreColor_);
}

void Surface::TextOut(double x, double y, const std::string& text, const tk::Font& f, Color c) {
    canvas_.TextOut(x, y, text, f, c);
    changed();
}

void Surface::PaintPicture(const tk::Picture& pic, double x, double y) {
    canvas_.PaintPicture(pic, x, y);
    changed();
}

void Surface::DrawEdge(const RECT& r, unsigned edge, unsigned flags) {
    canvas_.DrawEdge(r, edge, flags);
    changed();
}

void Surface::BitBlt(int dx, int dy, int w, int h, const Surface& src, int sx, int sy) {
    canvas_.BitBlt(dx, dy, w, h, src.canvas_, sx, sy);
    changed();
}

void Surface::Refresh() {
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

void Surface::widgetPaint(QWidget* w, const QRegion&) {
    // Our own drawing asks for a repaint too; only an uncovering or a Refresh counts as one that
    // wipes an AutoRedraw-false surface.
    const bool expose = forceExpose_ || !selfDirty_;
    selfDirty_ = false;
    forceExpose_ = false;
    if (!autoRedraw_ && expose) {
        inPaint_ = true;
        canvas_.Cls(backColor_);
        canvas_.PaintPicture(picture_, 0, 0);
        try {
            paintRequested();
        } catch (...) {
            // A failing paint handler must not unwind through the toolkit's event loop.
        }
        inPaint_ = false;
    }
    QPainter p(w);
    p.drawImage(0, 0, canvas_.image());
}

}  // namespace tk
