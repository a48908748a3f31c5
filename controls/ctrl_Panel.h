#pragma once
// The skinned panel: four thin border strips laid from the skin's "img_Panel.bmp" around an area in
// the panel's background colour. Windows place it behind groups of controls; it takes no input.
//
//   ctrl_Panel panelPlayer{this};
//   panelPlayer.ReadProperties(tk::PropertyBag{{"backcolor", 0x404040}});  // DrawPanel: may throw
//   panelPlayer.Move(240, 720, 4335, 2775);
//   // start-up skinning:
//   panelPlayer.setSkinPath(ctrl::defaultSkinPath()); panelPlayer.Refresh();
//
// DrawPanel throws tk::Error (53 missing, 481 not a picture) when the bitmap cannot be read.
#include <string>

#include "platform/toolkit/Color.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/UserControl.h"

class ctrl_Panel : public tk::UserControl {
  public:
    explicit ctrl_Panel(tk::Control* parent);

    // Loads the bitmap and draws the frame with 20-pixel pieces, clearing and repainting each strip.
    void DrawPanel();
    // Draws the frame with 10-pixel pieces from the bitmap already loaded; what the program shows.
    void Refresh() override;

    const std::string& SkinPath() const { return m_SkinPath; }
    void setSkinPath(const std::string& v);
    // Stored only: the inside colour on screen is the one read from the design data.
    tk::Color BackColor() const { return m_BackColor; }
    void setBackColor(tk::Color v);

    void InitProperties() override;
    void ReadProperties(const tk::PropertyBag& bag) override;
    void WriteProperties(tk::PropertyBag& bag) override;

    // Parts (twips): the four strips and the hidden source bitmap.
    tk::PictureBox pic_UpBorder, pic_LeftBorder, pic_RightBorder, pic_DownBorder, pic_Source;

  protected:
    void UserControl_Resize() override;

  private:
    void drawFrame(int w, bool full);

    std::string m_SkinPath;
    tk::Color m_BackColor = 0;
};
