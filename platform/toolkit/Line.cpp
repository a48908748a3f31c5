#include "platform/toolkit/Line.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/toolkit/ControlWidget.h"
#include "platform/toolkit/Screen.h"

namespace tk {

Line::Line(Control* parent) : Control(parent) {
    auto* w = new detail::ControlWidget(this, containerWidget());
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    attach(w);
}

void Line::setPoints(double x1, double y1, double x2, double y2) {
    if (x1 == x1_ && y1 == y1_ && x2 == x2_ && y2 == y2_) return;
    const Drawn before = drawn();
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    // The widget covers the line's bounding box plus its width.
    const double padX = width_ * Screen::TwipsPerPixelX(), padY = width_ * Screen::TwipsPerPixelY();
    Move(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + padX, std::abs(y2 - y1) + padY);
    // A line set to a fraction of a pixel elsewhere (the waveform's play lines, every 10 ms) may
    // cover the same pixels: then the screen shows it already.
    if (widget() && drawn() != before) widget()->update();
}

Line::Drawn Line::drawn() const {
    const QWidget* w = widget();
    if (!w) return {};
    const QRect g = w->geometry();
    auto px = [&](double x) { return Screen::toPixelsX(x - Left()); };
    auto py = [&](double y) { return Screen::toPixelsY(y - Top()); };
    return {g.x(), g.y(), g.width(), g.height(), px(x1_), py(y1_), px(x2_), py(y2_)};
}

void Line::setBorderColor(Color c) {
    if (c == color_) return;
    color_ = c;
    if (widget()) widget()->update();
}

void Line::setBorderStyle(int style) {
    if (style == style_) return;
    style_ = style;
    if (widget()) widget()->update();
}

void Line::setBorderWidth(int px) {
    px = px < 1 ? 1 : px;
    if (px == width_) return;
    width_ = px;
    const double x1 = x1_;
    x1_ += 1;  // the box grows with the width: place the line anew
    setPoints(x1, y1_, x2_, y2_);
}

void Line::widgetPaint(QWidget* w, const QRegion&) {
    QPainter p(w);
    p.setPen(QPen(toQColor(color_), width_, style_ == vbBSDot ? Qt::DotLine : Qt::SolidLine));
    const Drawn d = drawn();
    p.drawLine(d.x1, d.y1, d.x2, d.y2);
}

}  // namespace tk
