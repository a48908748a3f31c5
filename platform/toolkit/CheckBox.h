#pragma once
// A check box. Value 0 unticked, 1 ticked, 2 greyed. onClick runs when the user ticks or unticks
// it and when code sets a different Value (setting the value it already has raises nothing);
// several windows rely on the event from code.
//
//   chkAutoMix.Caption("Auto Mix");
//   chkAutoMix.onClick = [this] { chkAutoMix_Click(); };
//   chkAutoMix.setValue(1);                       // raises onClick when it was 0
#include <functional>
#include <string>

#include "platform/toolkit/Color.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/Font.h"

class QCheckBox;

namespace tk {

inline constexpr int vbUnchecked = 0, vbChecked = 1, vbGrayed = 2;

class CheckBox : public Control {
  public:
    explicit CheckBox(Control* parent);

    int Value() const { return value_; }
    void setValue(int v);
    const std::string& Caption() const { return caption_; }
    void Caption(const std::string& text);
    Color BackColor() const { return back_; }
    void setBackColor(Color c);
    Color ForeColor() const { return fore_; }
    void setForeColor(Color c);
    const tk::Font& Font() const { return font_; }
    void setFont(const tk::Font& f);

    std::function<void()> onClick;

  protected:
    void sizeChanged() override;

  private:
    void show(int v);
    void look();

    QCheckBox* box_;
    int value_ = vbUnchecked;
    bool fromCode_ = false;
    std::string caption_;
    Color back_ = kButtonFace, fore_ = kButtonText;
    tk::Font font_;
};

}  // namespace tk
