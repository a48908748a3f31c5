#pragma once
// The skinned list: one caption per item in a viewport between a top and a bottom strip, all
// drawn from the skin's "img_ListObject.bmp". The item under the pointer is lit with a highlight
// row, a press shows the pressed row, and invisible hot spots at the left ends of the two strips
// scroll the items by one row.
//
//   ctrl_ListObject list{this};
//   list.ReadProperties(tk::PropertyBag{{"MouseMoveColor", 0xFFFFFF}});  // DrawMenu: may throw
//   list.AddItem("Intro"); list.AddItem("Outro");
//   list.onClick = [&](int& Index) { ... };                              // items from 0
//
// DrawMenu throws tk::Error (53 missing, 481 not a picture) when the bitmap cannot be read;
// AddItem throws error 6 (overflow) past the 91st item, whose top no longer fits 16 bits.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/toolkit/Color.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/UserControl.h"

class ctrl_ListObject : public tk::UserControl {
  public:
    explicit ctrl_ListObject(tk::Control* parent);
    ~ctrl_ListObject() override;

    // Loads the bitmap and lays out and draws the strips and the viewport.
    void DrawMenu();
    // The same layout and drawing from the bitmap already loaded, without clearing.
    void Refresh() override;
    void AddItem(const std::string& m_Item);

    const std::string& SkinPath() const { return m_SkinPath; }
    void setSkinPath(const std::string& v);
    // Also recolours every item at once.
    tk::Color ForeColor() const { return m_ForeColor; }
    void setForeColor(tk::Color v);
    tk::Color MouseMoveColor() const { return m_MouseMoveColor; }
    void setMouseMoveColor(tk::Color v);
    tk::Color MouseDownColor() const { return m_MouseDownColor; }
    void setMouseDownColor(tk::Color v);

    void InitProperties() override;
    void ReadProperties(const tk::PropertyBag& bag) override;
    void WriteProperties(tk::PropertyBag& bag) override;

    // Events (items from 0; X and Y in twips relative to the item caption).
    std::function<void(int& Index)> onClick;
    std::function<void(int& Index, int& Button, int& Shift, float& X, float& Y)> onMouseMove;

    int ItemCount() const { return m_ItemCount; }
    int CurrentItem() const { return m_CurrentItem; }

    // Parts (twips): the strips with their scroll hot spots, the viewport with the highlight and
    // the item captions, and the hidden source.
    tk::PictureBox pic_UpBorder;
    tk::PictureBox pic_DownBorder;
    tk::PictureBox pic_Viewport;
    tk::PictureBox pic_MouseMove;
    tk::Label lbl_MouseMove;
    tk::Image img_MoveUp;
    tk::Image img_MoveDown;
    std::vector<std::unique_ptr<tk::Label>> lbl_Item;
    tk::PictureBox pic_Source;

  protected:
    void UserControl_Resize() override;

  private:
    void row(tk::PictureBox& pic, int sourceY, int destY, int tileX);
    void layout(bool full);
    void lightItem(int k, int Button, int Shift, float X, float Y);
    void scroll(double by);

    std::string m_SkinPath;
    tk::Color m_ForeColor = 0;
    tk::Color m_MouseMoveColor = 0;
    tk::Color m_MouseDownColor = 0;
    int m_ItemCount = 0;
    int m_CurrentItem = 0;
};
