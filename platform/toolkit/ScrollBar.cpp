/*
 * Keeps the scroll bar's value and range in its own fields and copies them into the QScrollBar
 * through range(). range() raises fromCode_ so that the valueChanged signal it causes is not taken
 * as a user change. User moves update value_ and raise onScroll while the thumb is held, and
 * onChange otherwise and on release.
 */
#include "platform/toolkit/ScrollBar.h"

#include <QScrollBar>
#include <algorithm>

#include "platform/toolkit/ControlWidget.h"
#include "platform/toolkit/Error.h"

namespace tk {

using detail::guarded;

HScrollBar::HScrollBar(Control* parent)
    : Control(parent), bar_(new QScrollBar(Qt::Horizontal, containerWidget())) {
    QObject::connect(bar_, &QScrollBar::valueChanged, [this](int v) {
        if (fromCode_) return;
        value_ = v;
        guarded(bar_->isSliderDown() ? onScroll : onChange);
    });
    QObject::connect(bar_, &QScrollBar::sliderReleased, [this] { guarded(onChange); });
    attach(bar_);
    range();
}

void HScrollBar::range() {
    fromCode_ = true;
    bar_->setRange(std::min(min_, max_), std::max(min_, max_));
    bar_->setSingleStep(small_);
    bar_->setPageStep(large_);
    bar_->setValue(value_);
    fromCode_ = false;
}

void HScrollBar::setValue(int v) {
    // Checked against the range in either order, so Min may be greater than Max.
    if (v < std::min(min_, max_) || v > std::max(min_, max_)) throw Error(kErrInvalidPropertyValue);
    if (v == value_) return;
    value_ = v;
    range();
    if (onChange) onChange();
}

void HScrollBar::setMin(int v) {
    min_ = v;
    const int lo = std::min(min_, max_), hi = std::max(min_, max_);
    if (value_ < lo || value_ > hi) {
        value_ = std::clamp(value_, lo, hi);
        range();
        if (onChange) onChange();
        return;
    }
    range();
}

void HScrollBar::setMax(int v) {
    max_ = v;
    // Reuses setMin with the unchanged Min to reorder the range and clamp the value: with Min 0
    // and value 80, setting Max to 50 gives value 50 and one onChange.
    setMin(min_);
}

void HScrollBar::setSmallChange(int v) {
    if (v < 1) throw Error(kErrInvalidPropertyValue);
    small_ = v;
    range();
}

void HScrollBar::setLargeChange(int v) {
    if (v < 1) throw Error(kErrInvalidPropertyValue);
    large_ = v;
    range();
}

}  // namespace tk
