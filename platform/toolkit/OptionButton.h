#pragma once
// An option button. Options with the same container form one group: selecting one clears the
// others. onClick runs when the option becomes selected, by the user or by code setting Value to
// true while it was false; clearing an option raises nothing.
//
//   optNoMon.Caption("No Monitoring");
//   optNoMon.onClick = [this] { optNoMon_Click(); };
//   optNoMon.setValue(true);
#include <functional>
#include <string>

#include "platform/toolkit/Color.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/Font.h"

class QRadioButton;

namespace tk {

class OptionButton : public Control {
  public:
    explicit OptionButton(Control* parent);

    bool Value() const;
    void setValue(bool v);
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
    void look();

    QRadioButton* button_;
    bool fromCode_ = false;
    std::string caption_;
    Color back_ = kButtonFace, fore_ = kButtonText;
    tk::Font font_;
};

}  // namespace tk
