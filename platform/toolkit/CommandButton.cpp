/*
 * Wraps a QPushButton whose presses run onClick through guarded, while Click runs it directly and
 * only while the control is enabled.
 */
#include "platform/toolkit/CommandButton.h"

#include <QPushButton>
#include <QString>

#include "platform/toolkit/ControlWidget.h"

namespace tk {

CommandButton::CommandButton(Control* parent) : Control(parent), button_(new QPushButton(containerWidget())) {
    // Keeps the button from becoming a dialog's default button when it gets focus.
    button_->setAutoDefault(false);
    QObject::connect(button_, &QPushButton::clicked, [this] { detail::guarded(onClick); });
    attach(button_);
    // Applies the default font to the new button.
    setFont(font_);
}

void CommandButton::Caption(const std::string& text) {
    caption_ = text;
    button_->setText(QString::fromStdString(text));
}

void CommandButton::setFont(const tk::Font& f) {
    font_ = f;
    button_->setFont(toQFont(f));
}

void CommandButton::Click() {
    if (Enabled() && onClick) onClick();
}

}  // namespace tk
