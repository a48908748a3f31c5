#pragma once
// The skinned window frame. A window places one at its top-left corner; LoadSkin stretches it over
// the whole window and dresses the window from the skin folder: a caption strip of three pieces with
// the title text and the title buttons, and 10-pixel border strips left, right and at the bottom.
// Dragging the caption with the left button moves the window. The window's other controls lie in
// front of the frame.
//
//   ctrl_SkinableForm skinPlayer{this};
//   skinPlayer.ReadProperties(tk::PropertyBag{{"Caption", "Player 1"}, {"MaximizeBtn", false},
//                                             {"MinimizeBtn", false}});   // the strip's title text
//   skinPlayer.setSkinPath(ctrl::defaultSkinPath());
//   skinPlayer.setBackColor(0xCECECE);
//   skinPlayer.setCaptionTop(300);
//   skinPlayer.setCaptionColor(0);
//   skinPlayer.LoadSkin(*this);   // throws tk::Error (53 missing, 481 not a picture) for a bad skin file
//
// Property setters only store the value; it takes effect when LoadSkin runs or the properties are
// next read. The text in the caption strip is set only by ReadProperties; a Caption set later reaches
// the window's own title at the next LoadSkin.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/toolkit/Color.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Picture.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/UserControl.h"

class ctrl_SkinableForm : public tk::UserControl {
  public:
    explicit ctrl_SkinableForm(tk::Control* parent);
    ~ctrl_SkinableForm() override;

    // Lays the skin over the window and remembers it. A missing or unreadable skin file stops it at
    // that file with the file's tk::Error; what was done before that file stays, nothing is laid out.
    void LoadSkin(tk::Form& window);

    bool MaximizeBtn() const { return m_MaximizeBtn; }
    void setMaximizeBtn(bool v);
    bool MinimizeBtn() const { return m_MinimizeBtn; }
    void setMinimizeBtn(bool v);
    const std::string& Caption() const { return m_Caption; }
    void setCaption(const std::string& v);
    const std::string& SkinPath() const { return m_SkinPath; }
    void setSkinPath(const std::string& v);
    tk::Color BackColor() const { return m_BackColor; }
    void setBackColor(tk::Color v);
    tk::Color ForeColor() const { return m_ForeColor; }
    void setForeColor(tk::Color v);
    // Top of the title text in the middle caption piece, twips.
    std::int16_t CaptionTop() const { return m_CaptionTop; }
    void setCaptionTop(std::int16_t v);
    tk::Color CaptionColor() const { return m_CaptionColor; }
    void setCaptionColor(tk::Color v);

    void InitProperties() override;
    void ReadProperties(const tk::PropertyBag& bag) override;
    void WriteProperties(tk::PropertyBag& bag) override;

    // Click, press, move and release on the frame's own surface (twips); no window handles them.
    std::function<void()> onClick;
    std::function<void(int&Button, int&Shift, float&X, float&Y)> onMouseDown, onMouseMove, onMouseUp;

    // The frame's parts, in twips inside the frame (the title buttons inside the right piece, the
    // title text inside the middle piece). Windows use the members above.
    std::unique_ptr<tk::PictureBox> pic_LeftCaption, pic_CenterCaption, pic_RightCaption;
    std::unique_ptr<tk::Image> img_CloseBtn, img_RestoreBtn, img_MaximizeBtn, img_MinimizeBtn;
    std::unique_ptr<tk::Label> lbl_Caption;
    std::unique_ptr<tk::PictureBox> pic_LeftBorder, pic_RightBorder, pic_DownBorder, pic_Borders;
    std::unique_ptr<tk::Image> img_Logo;
    // The picture store; indexes 1 to 8 hold the skin pictures of the last LoadSkin.
    std::array<tk::Picture, 9> iml_Skin;

  protected:
    // The two frame classes differ only in the order their parts are created (and so stacked).
    enum class PartOrder { CaptionFirst, BordersFirst };
    ctrl_SkinableForm(tk::Control* parent, PartOrder order);

    void UserControl_MouseDown(int Button, int Shift, float X, float Y) override;
    void UserControl_MouseMove(int Button, int Shift, float X, float Y) override;
    void UserControl_MouseUp(int Button, int Shift, float X, float Y) override;

  private:
    void createCaptionParts();
    void createBorderParts();
    void wireParts();
    tk::Form* activeWindow();
    void captionMouseDown(int Button, float X, float Y);
    void captionMouseMove(int Button, float X, float Y);
    void closeClick();
    void minimizeClick();
    void maximizeClick();
    void restoreClick();
    void relayAfterStateChange(double oldWidth, double oldHeight);

    bool m_MaximizeBtn = true;
    bool m_MinimizeBtn = true;
    std::string m_Caption = "Caption";
    std::string m_SkinPath;
    tk::Color m_BackColor = 0;
    tk::Color m_ForeColor = 0;
    std::int16_t m_CaptionTop = 0;
    tk::Color m_CaptionColor = 0;

    tk::Form* m_host = nullptr;
    float m_grabX = 0;
    int m_grabY = 0;
    bool m_leftDown = false;
};
