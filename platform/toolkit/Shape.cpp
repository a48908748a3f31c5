/*
 * Draws a shape as a rectangle outline on a widget that lets mouse events pass through to what
 * lies below; changing the colour or the width repaints it.
 */
#include "platform/toolkit/Shape.h"

#include <QPainter>

#include "platform/toolkit/ControlWidget.h"

namespace tk {

Shape::Shape(Control* parent) : Control(parent) {
    auto* w = new detail::ControlWidget(this, containerWidget());
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    attach(w);
}

void Shape::setBorderColor(Color c) {
    color_ = c;
    if (widget()) widget()->update();
}

void Shape::setBorderWidth(int px) {
    // Zero or negative widths become 1, so a 1-pixel outline is still drawn.
    width_ = px < 1 ? 1 : px;
    if (widget()) widget()->update();
}

void Shape::widgetPaint(QWidget* w, const QRegion&) {
    QPainter p(w);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Bands of the border width inside the bounds, so nothing of the outline is clipped.
    const QColor c = toQColor(color_);
    // Four filled bands rather than a stroked rectangle; with W 100 and b 2, the right band covers
    // x 98 and 99.
    const int W = w->width(), H = w->height(), b = width_;
    p.fillRect(0, 0, W, b, c);
    p.fillRect(0, H - b, W, b, c);
    p.fillRect(0, 0, b, H, c);
    p.fillRect(W - b, 0, b, H, c);
}

}  // namespace tk
