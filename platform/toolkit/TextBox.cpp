/*
 * A one-line text box built on a QLineEdit. Every key press goes through a KeyFilter before the
 * edit sees it. The filter translates the Qt key with keyCodeOf, passes the number to onKeyDown by
 * reference, and swallows the key when the handler sets it to 0. The edit's textChanged signal
 * raises onChange. Colours and font are kept in fields and applied again through applyLook
 * whenever one of them is set.
 */
#include "platform/toolkit/TextBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QString>

#include "platform/toolkit/ControlWidget.h"
#include "platform/toolkit/WidgetLook.h"

namespace tk {

class TextBox::KeyFilter : public QObject {
  public:
    explicit KeyFilter(TextBox* owner) : owner_(owner) {}

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // Without a handler every event passes untouched.
        if (e->type() != QEvent::KeyPress || !owner_->onKeyDown) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        int code = keyCodeOf(k->key());
        detail::guarded([&] { owner_->onKeyDown(code, detail::ControlWidget::shiftBits(k->modifiers())); });
        // A code left non-zero lets the original key event through unchanged, even if the handler
        // changed the number.
        if (code != 0) return false;
        // Code 0 swallows the key unless it types a printable character or is Backspace. Example:
        // Left (37) set to 0 is stopped, while '5' set to 0 still types. A key without a number
        // and without text is also stopped.
        const bool types = !k->text().isEmpty() && k->text().at(0).isPrint();
        return !(types || k->key() == Qt::Key_Backspace);
    }

  private:
    TextBox* owner_;
};

TextBox::TextBox(Control* parent)
    : Control(parent), edit_(new QLineEdit(containerWidget())), filter_(new KeyFilter(this)) {
    edit_->installEventFilter(filter_);
    // textChanged fires for setText as well as for typing, so onChange sees both.
    QObject::connect(edit_, &QLineEdit::textChanged, [this](const QString&) { detail::guarded(onChange); });
    attach(edit_);
    look();
}

TextBox::~TextBox() {
    // The filter is removed only while the widget still exists.
    if (widget()) widget()->removeEventFilter(filter_);
    delete filter_;
}

std::string TextBox::Text() const {
    return widget() ? edit_->text().toStdString() : std::string();
}

void TextBox::setText(const std::string& text) {
    edit_->setText(QString::fromStdString(text));
}

void TextBox::setAlignment(int a) {
    alignment_ = a;
    // 1 aligns right and 2 centres; 0 or any other value aligns left.
    edit_->setAlignment(a == 2 ? Qt::AlignHCenter : a == 1 ? Qt::AlignRight : Qt::AlignLeft);
}

int TextBox::keyCodeOf(int k) {
    // Qt's codes for digits and capital letters equal their ASCII codes, which are the classic
    // numbers.
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;  // 48..57
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;  // 65..90
    // Qt numbers F1..F16 consecutively, so F1 gives 112 and F5 gives 116.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F16) return 112 + (k - Qt::Key_F1);
    switch (k) {
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
            return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Space:
            return 32;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Delete:
            return 46;
        case Qt::Key_Minus:
            // The punctuation keys have numbers above 186.
            return 189;
        case Qt::Key_Period:
            return 190;
        case Qt::Key_Comma:
            return 188;
        default:
            return 0;
    }
}

void TextBox::look() {
    detail::applyLook(edit_, back_, fore_, font_);
}

void TextBox::setBackColor(Color c) {
    back_ = c;
    look();
}
void TextBox::setForeColor(Color c) {
    fore_ = c;
    look();
}
void TextBox::setFont(const tk::Font& f) {
    font_ = f;
    look();
}

}  // namespace tk
