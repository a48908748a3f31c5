#pragma once
// The channel menu bar: a row of items and below it a row of sub-items that the host fills for
// the chosen item, both drawn from the skin's "img_ChannelBar.bmp". The item or sub-item under
// the pointer is lit with a highlight from the same bitmap; a press shows the pressed highlight.
//
//   ctrl_ChannelBar bar{this};
//   bar.ReadProperties(tk::PropertyBag{{"SubMouseMoveColor", 0}});   // DrawMenu: may throw
//   bar.AddItem("Deck A"); bar.AddItem("Deck B");
//   bar.onItemMouseMove = [&](int& Index, int&, int&, float&, float&) { bar.AddSubItem("EQ"); };
//   bar.onClick = [&](int& Index) { ... };                           // the sub-items are gone
//
// DrawMenu throws tk::Error (53 missing, 481 not a picture) when the bitmap cannot be read.
// Property setters only store the value.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/toolkit/Color.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/UserControl.h"

class ctrl_ChannelBar : public tk::UserControl {
  public:
    explicit ctrl_ChannelBar(tk::Control* parent);
    ~ctrl_ChannelBar() override;

    // Loads the bitmap, sizes and clears the bar and draws both rows' background.
    void DrawMenu();
    // Sizes the bar and draws both rows' background from the bitmap already loaded.
    void Refresh() override;
    void AddItem(const std::string& m_Item);
    void AddSubItem(const std::string& m_SubItem);

    const std::string& SkinPath() const { return m_SkinPath; }
    void setSkinPath(const std::string& v);
    tk::Color ForeColor() const { return m_ForeColor; }
    void setForeColor(tk::Color v);
    tk::Color MouseMoveColor() const { return m_MouseMoveColor; }
    void setMouseMoveColor(tk::Color v);
    tk::Color MouseDownColor() const { return m_MouseDownColor; }
    void setMouseDownColor(tk::Color v);
    tk::Color SubMouseMoveColor() const { return m_SubMouseMoveColor; }
    void setSubMouseMoveColor(tk::Color v);
    tk::Color SubMouseDownColor() const { return m_SubMouseDownColor; }
    void setSubMouseDownColor(tk::Color v);
    std::int16_t SubItemTop() const { return m_SubItemTop; }
    void setSubItemTop(std::int16_t v);

    void InitProperties() override;
    void ReadProperties(const tk::PropertyBag& bag) override;
    void WriteProperties(tk::PropertyBag& bag) override;

    // Events (indices from 1; X and Y in twips relative to the caption under the pointer).
    std::function<void(int& Index)> onClick;
    std::function<void(int& Index, int& SubIndex)> onSubClick;
    std::function<void(int& Index, int& Button, int& Shift, float& X, float& Y)> onItemMouseMove;
    std::function<void(int& ItemIndex, int& SubItemIndex, int& Button, int& Shift, float& X, float& Y)>
        onSubItemMouseMove;

    int ItemCount() const { return m_ItemCount; }
    int SubItemCount() const { return m_SubItemCount; }
    int CurrentItem() const { return m_CurrentItem; }
    int CurrentSubItem() const { return m_CurrentSubItem; }

    // Parts (twips, relative to the bar): the bar, the two highlights with their captions, the
    // item and sub-item captions (element 0 of each a hidden template) and the hidden source.
    tk::PictureBox pic_PDMenu;
    tk::PictureBox pic_MouseMove;
    tk::Label lbl_MouseMove;
    tk::PictureBox pic_SubMouseMove;
    tk::Label lbl_SubMouseMove;
    std::vector<std::unique_ptr<tk::Label>> lbl_Item, lbl_SubItem;
    tk::PictureBox pic_PullDownMenu;

  protected:
    void UserControl_Resize() override;

  private:
    struct Highlight {
        int left, tile, right;
    };
    static constexpr Highlight kHover{154, 172, 212};
    static constexpr Highlight kPressed{7, 30, 70};

    void sizeBar();
    void drawBackground();
    void drawHighlight(tk::PictureBox& pic, int row, const Highlight& look);
    tk::Label& appendCaption(std::vector<std::unique_ptr<tk::Label>>& captions, const std::string& text,
                             double top);
    void lightItem(int k, int Button, int Shift, float X, float Y);
    void lightSubItem(int j, int Button, int Shift, float X, float Y);
    void removeItems();
    void removeSubItems();

    std::string m_SkinPath;
    tk::Color m_ForeColor = 0;
    tk::Color m_MouseMoveColor = 0;
    tk::Color m_MouseDownColor = 0;
    tk::Color m_SubMouseMoveColor = tk::kWhite;
    tk::Color m_SubMouseDownColor = tk::kWhite;
    std::int16_t m_SubItemTop = 395;
    int m_ItemCount = 0;
    int m_SubItemCount = 0;
    int m_CurrentItem = 0;
    int m_CurrentSubItem = 0;
};
