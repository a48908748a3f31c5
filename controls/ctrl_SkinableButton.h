#pragma once
// The skinned push button: a 24-pixel strip laid from three slices of the skin's
// "img_Buttons.bmp" (left cap, repeated middle tile, right cap) in an idle, hover or pressed look,
// with a centred caption over it. Only the caption band takes presses; the strip reacts to
// pointer moves.
//
//   ctrl_SkinableButton butEQ{&page};
//   butEQ.ReadProperties(tk::PropertyBag{{"caption", "EQ"}});  // loads the skin: may throw
//   butEQ.Move(210, 5250, 855, 375);
//   butEQ.onClick = [this] { butEQ_Click(); };
//   // start-up skinning:
//   butEQ.setSkinPath(ctrl::defaultSkinPath()); butEQ.setForeColor(0); butEQ.Refresh(); butEQ.LoadSkin();
//
// LoadSkin throws tk::Error (53 missing, 481 not a picture) when the bitmap cannot be read; then
// nothing is drawn. Property setters only store the value.
#include <functional>
#include <string>

#include "platform/toolkit/Color.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/UserControl.h"

class ctrl_SkinableButton : public tk::UserControl {
  public:
    explicit ctrl_SkinableButton(tk::Control* parent);

    // Loads the bitmap and draws the idle look (the caption's colour stays as it is).
    void LoadSkin();
    // Draws the idle look from the bitmap already loaded, then the hover look as if the pointer moved
    // over the strip.
    void Refresh() override;

    const std::string& SkinPath() const { return m_SkinPath; }
    void setSkinPath(const std::string& v);
    // The caption on screen comes from the design data; a caption set later is stored only.
    const std::string& Caption() const { return m_Caption; }
    void setCaption(const std::string& v);
    tk::Color ForeColor() const { return m_ForeColor; }
    void setForeColor(tk::Color v);
    // Stored only: false stops the hover look and MouseMove, presses still work. A button loaded
    // with Enabled false has a caption that takes no presses.
    bool Enabled() const { return m_Enabled; }
    void setEnabled(bool v) override;

    void InitProperties() override;
    void ReadProperties(const tk::PropertyBag& bag) override;
    void WriteProperties(tk::PropertyBag& bag) override;

    // Events; X and Y in twips relative to the part that took the pointer (the caption for
    // MouseDown and MouseUp, the strip for MouseMove), passed by reference.
    std::function<void()> onClick;
    std::function<void(int&Button, int&Shift, float&X, float&Y)> onMouseDown, onMouseMove, onMouseUp;

    // Parts (twips): the strip, the caption in it, and the hidden source bitmap.
    tk::PictureBox pic_Button;
    tk::Label lbl_Caption;
    tk::PictureBox pic_Buttons;

  protected:
    void UserControl_Resize() override;

  private:
    struct Look {
        int left, tile, right;
        int captionTop;
    };
    static constexpr Look kIdle{0, 15, 55, 60};
    static constexpr Look kHover{72, 83, 128, 75};
    static constexpr Look kPressed{144, 159, 202, 75};

    void sizeStrip();
    void drawLook(const Look& look, bool setColour);
    void stripMouseMove(int Button, int Shift, float X, float Y);
    void captionMouseDown(int Button, int Shift, float X, float Y);
    void captionMouseUp(int Button, int Shift, float X, float Y);

    std::string m_SkinPath;
    std::string m_Caption = "Caption";
    tk::Color m_ForeColor = tk::kWhite;
    bool m_Enabled = true;
};
