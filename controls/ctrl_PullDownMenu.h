#pragma once
// The pull-down menu bar, drawn without bitmaps: a row of item captions inside a rectangle
// outline (or above a single bottom line), with a rectangle round the item under the pointer.
// The lit item's box is published in pSelectionLeft and pSelectionBottom so that the host can
// open its own drop-down under it.
//
//   ctrl_PullDownMenu menu{this};
//   menu.ReadProperties(tk::PropertyBag{{"ForeColor", 0xFFFFFF}, {"HideBorder", true}});
//   menu.AddItem("File"); menu.AddItem("Decks");
//   menu.onMouseMove = [&](int& Index, int&, int&, float&, float&) {
//       dropDown.Move(*menu.pSelectionLeft, menu.pSelectionBottom);
//   };
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/toolkit/Color.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Line.h"
#include "platform/toolkit/Shape.h"
#include "platform/toolkit/UserControl.h"

class ctrl_PullDownMenu : public tk::UserControl {
  public:
    // The lit item's outline: its left (empty until an item is first lit) and its bottom, twips.
    std::optional<float> pSelectionLeft;
    std::int16_t pSelectionBottom = 0;

    explicit ctrl_PullDownMenu(tk::Control* parent);
    ~ctrl_PullDownMenu() override;

    void AddItem(const std::string& m_Item);
    // Applies the colours: BackColor to the background, ForeColor to the items and the lines.
    void Refresh() override;

    tk::Color ForeColor() const { return m_ForeColor; }
    void setForeColor(tk::Color v);
    tk::Color BackColor() const { return m_BackColor; }
    void setBackColor(tk::Color v);
    // Reaches the screen only when the bar is next read from its design data.
    bool HideBorder() const { return m_HideBorder; }
    void setHideBorder(bool v);

    void InitProperties() override;
    void ReadProperties(const tk::PropertyBag& bag) override;
    void WriteProperties(tk::PropertyBag& bag) override;

    // Events (items from 1; X and Y in twips relative to the caption).
    std::function<void(int& Index)> onClick;
    std::function<void(int& Index, int& Button, int& Shift, float& X, float& Y)> onMouseMove;

    int ItemCount() const { return m_ItemCount; }

    // Parts (twips): the outline, the bottom line, the lit-item rectangle and the item captions
    // (element 0 a hidden template).
    tk::Shape shp_Border;
    tk::Line lin_Line;
    tk::Shape shp_MouseMove;
    std::vector<std::unique_ptr<tk::Label>> lbl_Item;

  protected:
    void UserControl_Resize() override;

  private:
    void layout();
    void lightItem(int k, int Button, int Shift, float X, float Y);

    tk::Color m_ForeColor = 0;
    tk::Color m_BackColor = 0;
    bool m_HideBorder = false;
    int m_ItemCount = 0;
};
