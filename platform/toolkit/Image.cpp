/*
 * Draws its Picture in a ControlWidget. With Stretch off, the control is resized to the picture's
 * pixel size converted to twips, and the picture is drawn at the top left. With Stretch on, the
 * picture is scaled to the widget's rectangle. Mouse events on the widget go to the MouseEvents
 * handlers, with the Image as sender.
 */
#include "platform/toolkit/Image.h"

#include <QPainter>

#include "platform/toolkit/ControlWidget.h"
#include "platform/toolkit/Screen.h"

namespace tk {

Image::Image(Control* parent) : Control(parent) {
    attach(new detail::ControlWidget(this, containerWidget()));
}

void Image::setPicture(const tk::Picture& p) {
    // The same picture again (a button's normal picture read anew) changes nothing on the screen.
    if (p == picture_) return;
    picture_ = p;
    // A null picture leaves the control's size as it was.
    if (!stretch_ && !p.isNull())
        Move(Left(), Top(), Screen::toTwipsX(p.Width()), Screen::toTwipsY(p.Height()));
    if (widget()) widget()->update();
}

void Image::setStretch(bool v) {
    if (v == stretch_) return;
    stretch_ = v;
    // Turning Stretch off snaps the control back to the picture's size; turning it on keeps the
    // current size.
    if (!stretch_ && !picture_.isNull())
        Move(Left(), Top(), Screen::toTwipsX(picture_.Width()), Screen::toTwipsY(picture_.Height()));
    if (widget()) widget()->update();
}

void Image::widgetPaint(QWidget* w, const QRegion&) {
    if (picture_.isNull()) return;
    QPainter p(w);
    if (stretch_)
        p.drawImage(w->rect(), picture_.image());
    else
        p.drawImage(0, 0, picture_.image());
}

void Image::widgetMouseDown(int b, int s, double x, double y) {
    raiseMouseDown(*this, b, s, x, y);
}
void Image::widgetMouseMove(int b, int s, double x, double y) {
    raiseMouseMove(*this, b, s, x, y);
}
void Image::widgetMouseUp(int b, int s, double x, double y) {
    raiseMouseUp(*this, b, s, x, y);
}
void Image::widgetDblClick(int b, int s, double x, double y) {
    raiseDblClick(*this, b, s, x, y);
}

}  // namespace tk
