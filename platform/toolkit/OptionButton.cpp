/*
 * Wraps a radio button whose exclusivity comes from one QButtonGroup per container instead of Qt's
 * auto-exclusivity. A user selection reaches onClick through the toggled signal; setValue sets
 * fromCode_ so that signal path stays silent and raises onClick itself once.
 */
#include "platform/toolkit/OptionButton.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QString>

#include "platform/toolkit/ControlWidget.h"
#include "platform/toolkit/WidgetLook.h"

namespace tk {
namespace {

// One exclusive group per container (Qt's own exclusivity would reach into nested containers).
QButtonGroup* groupOf(QWidget* container) {
    if (!container) return nullptr;
    // The group is found by object name among the container's direct children and created with the
    // first option; it is parented to the container, so it goes with it.
    auto* g = container->findChild<QButtonGroup*>("tkOptionGroup", Qt::FindDirectChildrenOnly);
    if (!g) {
        g = new QButtonGroup(container);
        g->setObjectName("tkOptionGroup");
        g->setExclusive(true);
    }
    return g;
}

}  // namespace

OptionButton::OptionButton(Control* parent) : Control(parent), button_(new QRadioButton(containerWidget())) {
    QObject::connect(button_, &QRadioButton::toggled, [this](bool on) {
        // toggled also fires with false when another option of the group is selected; that and
        // code changes raise nothing.
        if (fromCode_ || !on) return;
        detail::guarded(onClick);
    });
    // Auto-exclusivity is off so that only the container's group decides which option is cleared.
    button_->setAutoExclusive(false);
    if (QButtonGroup* g = groupOf(containerWidget())) g->addButton(button_);
    attach(button_);
    look();
}

bool OptionButton::Value() const {
    return button_->isChecked();
}

void OptionButton::setValue(bool v) {
    // An unchanged value returns early, so setting true on a selected option raises no onClick.
    if (v == button_->isChecked()) return;
    fromCode_ = true;
    if (v) {
        button_->setChecked(true);  // the group clears the others
    } else {
        // A selected exclusive option cannot be cleared on its own.
        QButtonGroup* g = button_->group();
        // An exclusive group refuses to uncheck its checked button, so exclusivity is dropped just
        // for that step.
        if (g) g->setExclusive(false);
        button_->setChecked(false);
        if (g) g->setExclusive(true);
    }
    fromCode_ = false;
    if (v && onClick) onClick();
}

void OptionButton::Caption(const std::string& text) {
    caption_ = text;
    button_->setText(QString::fromStdString(text));
    // The caption is refitted after the text, the look and the size change.
    detail::fitCaption(button_, font_);
}

void OptionButton::look() {
    detail::applyLook(button_, back_, fore_, font_);
    detail::fitCaption(button_, font_);
}

void OptionButton::sizeChanged() {
    detail::fitCaption(button_, font_);
}

void OptionButton::setBackColor(Color c) {
    back_ = c;
    look();
}
void OptionButton::setForeColor(Color c) {
    fore_ = c;
    look();
}
void OptionButton::setFont(const tk::Font& f) {
    font_ = f;
    look();
}

}  // namespace tk
