#pragma once
// A push button of the desktop's own look. onClick runs when the user presses and releases it
// (or presses Space on it), and when code calls Click(). Captions take "&" before the access key.
//
//   cmdSearch.Move(120, 5160, 1215, 375);
//   cmdSearch.Caption("Start Search");
//   cmdSearch.onClick = [this] { cmdSearch_Click(); };
#include <functional>
#include <string>

#include "platform/toolkit/Control.h"
#include "platform/toolkit/Font.h"

class QPushButton;

namespace tk {

class CommandButton : public Control {
  public:
    explicit CommandButton(Control* parent);

    const std::string& Caption() const { return caption_; }
    void Caption(const std::string& text);
    const tk::Font& Font() const { return font_; }
    void setFont(const tk::Font& f);
    // Runs onClick as a press would (nothing while the button is disabled).
    void Click();

    std::function<void()> onClick;

  private:
    QPushButton* button_;
    std::string caption_;
    tk::Font font_;
};

}  // namespace tk
