#pragma once
// A drop-down list without typing. ListIndex is the selected position (-1 none). onChange runs
// whenever the selection changes, by the user or by code (setting the same position raises
// nothing); filling the list selects nothing by itself.
//
//   cboPlayer1Device.AddItem(name);
//   cboPlayer1Device.onChange = [this] { cboPlayer1Device_Click(); };
//   cboPlayer1Device.setListIndex(0);
#include <functional>
#include <string>

#include "platform/toolkit/Color.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/Font.h"

class QComboBox;

namespace tk {

class ComboBox : public Control {
  public:
    explicit ComboBox(Control* parent);

    // index -1 appends.
    void AddItem(const std::string& text, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const;
    std::string List(int index) const;
    int ListIndex() const;
    // -1 clears the selection; any other position outside the list fails with error 380.
    void setListIndex(int index);
    // The selected entry's text ("" with none).
    std::string Text() const;

    Color BackColor() const { return back_; }
    void setBackColor(Color c);
    Color ForeColor() const { return fore_; }
    void setForeColor(Color c);
    const tk::Font& Font() const { return font_; }
    void setFont(const tk::Font& f);

    std::function<void()> onChange;

  protected:
    void sizeChanged() override;

  private:
    void look();

    QComboBox* combo_;
    bool fromCode_ = false;
    Color back_ = kWindowBackground, fore_ = kWindowText;
    tk::Font font_;
};

}  // namespace tk
