/*
 * Wraps a QCheckBox. The user's clicks reach value_ and onClick through the stateChanged handler.
 * setValue stores the value, shows it with fromCode_ raised so that the handler ignores the
 * change, and then raises onClick itself. Each colour or font change reapplies the look and refits
 * the caption.
 */
#include "platform/toolkit/CheckBox.h"

#include <QCheckBox>
#include <QString>

#include "platform/toolkit/ControlWidget.h"
#include "platform/toolkit/Error.h"
#include "platform/toolkit/WidgetLook.h"

namespace tk {

CheckBox::CheckBox(Control* parent) : Control(parent), box_(new QCheckBox(containerWidget())) {
    // Not tristate, so a user click only ticks or unticks; the greyed state comes only from code.
    box_->setTristate(false);
    QObject::connect(box_, &QCheckBox::stateChanged, [this](int state) {
        if (fromCode_) return;
        value_ = state == Qt::Checked ? vbChecked : state == Qt::PartiallyChecked ? vbGrayed : vbUnchecked;
        detail::guarded(onClick);
    });
    attach(box_);
    look();
}

void CheckBox::show(int v) {
    fromCode_ = true;
    box_->setCheckState(v == vbChecked ? Qt::Checked : v == vbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    fromCode_ = false;
}

void CheckBox::setValue(int v) {
    // Values other than 0, 1 and 2 throw; the value it already has returns before any event.
    if (v != vbUnchecked && v != vbChecked && v != vbGrayed) throw Error(kErrInvalidPropertyValue);
    if (v == value_) return;
    value_ = v;
    show(v);
    if (onClick) onClick();
}

void CheckBox::Caption(const std::string& text) {
    caption_ = text;
    box_->setText(QString::fromStdString(text));
    detail::fitCaption(box_, font_);
}

void CheckBox::look() {
    detail::applyLook(box_, back_, fore_, font_);
    detail::fitCaption(box_, font_);
}

void CheckBox::sizeChanged() {
    detail::fitCaption(box_, font_);
}

void CheckBox::setBackColor(Color c) {
    back_ = c;
    look();
}
void CheckBox::setForeColor(Color c) {
    fore_ = c;
    look();
}
void CheckBox::setFont(const tk::Font& f) {
    font_ = f;
    look();
}

}  // namespace tk
