#pragma once
// A one-line text box. onChange runs whenever the text changes (typed or set by code).
// onKeyDown runs on every key press before the key changes the text; KeyCode uses the classic
// key numbers (digits 48-57, letters 65-90, Enter 13, Backspace 8, Delete 46, arrows 37-40).
// Setting KeyCode to 0 swallows keys that type nothing (arrows, Delete, Home, End); keys that
// type a character, and Backspace, still reach the text.
//
//   txtFadeSpeed.onKeyDown = [this](int& KeyCode, int Shift) { txtFadeSpeed_KeyDown(KeyCode, Shift); };
#include <functional>
#include <string>

#include "platform/toolkit/Color.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/Font.h"

class QLineEdit;
class QObject;
class QEvent;

namespace tk {

class TextBox : public Control {
  public:
    explicit TextBox(Control* parent);
    ~TextBox() override;

    std::string Text() const;
    void setText(const std::string& text);
    int Alignment() const { return alignment_; }
    void setAlignment(int a);
    Color BackColor() const { return back_; }
    void setBackColor(Color c);
    Color ForeColor() const { return fore_; }
    void setForeColor(Color c);
    const tk::Font& Font() const { return font_; }
    void setFont(const tk::Font& f);

    std::function<void()> onChange;
    std::function<void(int& KeyCode, int Shift)> onKeyDown;

    // The classic key number of a Qt key (0 for keys without one).
    static int keyCodeOf(int qtKey);

  private:
    class KeyFilter;
    void look();

    QLineEdit* edit_;
    KeyFilter* filter_;
    int alignment_ = 0;
    Color back_ = kWindowBackground, fore_ = kWindowText;
    tk::Font font_;
};

}  // namespace tk
