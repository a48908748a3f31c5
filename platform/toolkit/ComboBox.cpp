/*
 * Wraps a non-editable QComboBox. List edits run under a signal blocker, and setListIndex marks
 * its own change in fromCode_ so the signal handler skips it and onChange runs once, directly.
 * Every change of entries, look or size refits the entries to the font.
 */
#include "platform/toolkit/ComboBox.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QString>

#include "platform/toolkit/ControlWidget.h"
#include "platform/toolkit/Error.h"
#include "platform/toolkit/WidgetLook.h"

namespace tk {

ComboBox::ComboBox(Control* parent) : Control(parent), combo_(new QComboBox(containerWidget())) {
    combo_->setEditable(false);
    // User changes reach onChange through guarded, so a throwing handler is noted, not unwound
    // into Qt.
    QObject::connect(combo_, &QComboBox::currentIndexChanged, [this](int) {
        if (!fromCode_) detail::guarded(onChange);
    });
    attach(combo_);
    look();
}

void ComboBox::AddItem(const std::string& text, int index) {
    // Taken before inserting, so a list with no selection keeps none after the insert.
    const int before = combo_->currentIndex();
    QSignalBlocker block(combo_);
    // Any index outside 0..count, including the default -1, appends.
    if (index < 0 || index > combo_->count())
        combo_->addItem(QString::fromStdString(text));
    else
        combo_->insertItem(index, QString::fromStdString(text));
    // Qt selects the first entry of an empty list; the list selects nothing by itself.
    if (before < 0) combo_->setCurrentIndex(-1);
    detail::fitEntries(combo_, font_);
}

void ComboBox::RemoveItem(int index) {
    if (index < 0 || index >= combo_->count()) throw Error(kErrInvalidPropertyValue);
    QSignalBlocker block(combo_);
    combo_->removeItem(index);
}

void ComboBox::Clear() {
    QSignalBlocker block(combo_);
    combo_->clear();
    detail::fitEntries(combo_, font_);
}

int ComboBox::ListCount() const {
    return combo_->count();
}

std::string ComboBox::List(int index) const {
    // Out of range, including -1, gives an empty string, which Text relies on when nothing is
    // selected.
    if (index < 0 || index >= combo_->count()) return {};
    return combo_->itemText(index).toStdString();
}

int ComboBox::ListIndex() const {
    return combo_->currentIndex();
}

void ComboBox::setListIndex(int index) {
    if (index < -1 || index >= combo_->count()) throw Error(kErrInvalidPropertyValue);
    if (index == combo_->currentIndex()) return;
    fromCode_ = true;
    combo_->setCurrentIndex(index);
    fromCode_ = false;
    // Called directly, not through guarded, so an exception from the handler reaches the caller of
    // setListIndex.
    if (onChange) onChange();
}

std::string ComboBox::Text() const {
    return List(combo_->currentIndex());
}

void ComboBox::look() {
    detail::applyLook(combo_, back_, fore_, font_);
    detail::fitEntries(combo_, font_);
}

void ComboBox::sizeChanged() {
    detail::fitEntries(combo_, font_);
}

void ComboBox::setBackColor(Color c) {
    back_ = c;
    look();
}
void ComboBox::setForeColor(Color c) {
    fore_ = c;
    look();
}
void ComboBox::setFont(const tk::Font& f) {
    font_ = f;
    look();
}

}  // namespace tk
