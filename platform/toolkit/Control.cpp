/*
 * Keeps each control's place in twips and its visibility and enablement as its own state. It
 * mirrors them onto the widget only while one exists, so calls made before attach, or after the
 * widget is gone, change only the stored state. Move and widgetResized keep twips and pixels in
 * step, and they call sizeChanged only when the pixel size really changes.
 */
#include "platform/toolkit/Control.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/toolkit/ControlWidget.h"
#include "platform/toolkit/DragEvents.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Round.h"
#include "platform/toolkit/Screen.h"

namespace tk {

// QPointer clears itself when the widget is deleted, so widget() then returns nullptr.
struct Control::WidgetRef {
    QPointer<QWidget> w;
};

Control::Control(Control* parent) : parent_(parent), widget_(std::make_unique<WidgetRef>()) {}

QWidget* Control::widget() const {
    return widget_->w.data();
}

Control::~Control() {
    detail::forgetDragSource(this);
    // The widget may already be gone with its container's widget.
    if (widget_->w) delete widget_->w.data();
}

void Control::attach(QWidget* w) {
    widget_->w = w;
    applyGeometry();
}

int Control::pixelWidth() const {
    return widget_->w ? widget_->w->width() : Screen::toPixelsX(width_);
}
int Control::pixelHeight() const {
    return widget_->w ? widget_->w->height() : Screen::toPixelsY(height_);
}

void Control::Move(double left, double top, double width, double height) {
    // Pixel size before the change: sizeChanged runs only if the rounded pixel width or height
    // differs afterwards.
    const int oldW = pixelWidth(), oldH = pixelHeight();
    left_ = left;
    top_ = top;
    if (width >= 0) width_ = width;
    if (height >= 0) height_ = height;
    applyGeometry();
    if (pixelWidth() != oldW || pixelHeight() != oldH) sizeChanged();
}

void Control::applyGeometry() {
    if (!widget_->w) return;
    QRect r(Screen::toPixelsX(left_), Screen::toPixelsY(top_), Screen::toPixelsX(width_),
            Screen::toPixelsY(height_));
    if (widget_->w->geometry() != r) widget_->w->setGeometry(r);
}

void Control::widgetResized(int widthPx, int heightPx) {
    // A size that equals the stored twips in pixels keeps the twips as they are, instead of
    // replacing them with pixel-rounded values.
    if (widthPx == Screen::toPixelsX(width_) && heightPx == Screen::toPixelsY(height_)) return;
    width_ = Screen::toTwipsX(widthPx);
    height_ = Screen::toTwipsY(heightPx);
    if (widget_->w) {
        // The position may change too when a window is maximised or restored.
        QPoint p = widget_->w->pos();
        left_ = Screen::toTwipsX(p.x());
        top_ = Screen::toTwipsY(p.y());
    }
    sizeChanged();
}

void Control::setVisible(bool v) {
    visible_ = v;
    if (widget_->w) widget_->w->setVisible(v);
}

void Control::setEnabled(bool v) {
    enabled_ = v;
    if (widget_->w) widget_->w->setEnabled(v);
}

void Control::ZOrder(int position) {
    if (!widget_->w) return;
    // Any nonzero position sends the widget behind its siblings.
    if (position == 0)
        widget_->w->raise();
    else
        widget_->w->lower();
}

void Control::Refresh() {
    if (!widget_->w) return;
    widget_->w->repaint();
    // repaint draws now, but the window's update may be held for a later mark; serving the held
    // paint lets the change show at once.
    if (auto* window = dynamic_cast<detail::ControlWidget*>(widget_->w->window())) window->serveHeldPaint();
}

void Control::setToolTipText(const std::string& text) {
    if (widget_->w) widget_->w->setToolTip(QString::fromStdString(text));
}

void Control::setMousePointer(int pointer) {
    if (!widget_->w) return;
    if (pointer == vbSizeWE)
        widget_->w->setCursor(Qt::SizeHorCursor);
    else
        widget_->w->unsetCursor();
}

int Control::screenLeftPixels() const {
    return widget_->w ? widget_->w->mapToGlobal(QPoint(0, 0)).x() : 0;
}

void Control::Drag(int action) {
    // Any other action cancels, and only when this control is the current drag source.
    if (action == vbBeginDrag)
        detail::beginDrag(*this);
    else if (dragSource() == this)
        detail::cancelDrag();
}

Form* Control::parentForm() {
    // Walks to the outermost container; the result is null unless that container is a Form.
    Control* c = this;
    while (c->parent_) c = c->parent_;
    return dynamic_cast<Form*>(c);
}

ScaleMode Control::mouseScale() const {
    return parent_ ? parent_->mouseScale() : ScaleMode::Twips;
}

float Control::toMouseX(double px) const {
    // In twips, e.g. 10 pixels at 15 twips per pixel give 150.
    return static_cast<float>(mouseScale() == ScaleMode::Pixels ? px : px * Screen::TwipsPerPixelX());
}

float Control::toMouseY(double px) const {
    return static_cast<float>(mouseScale() == ScaleMode::Pixels ? px : px * Screen::TwipsPerPixelY());
}

}  // namespace tk
