#pragma once
// The icon toolbar: a strip of 24-pixel button backs from the skin's "img_ToolbarBtns.bmp", each
// with an icon the host gives; the back under the pointer is drawn lit.
//
//   ctrl_Toolbar tbr{this};
//   tbr.ReadProperties(tk::PropertyBag{{"BackColor", 0x202020}});  // DrawToolbar: may throw
//   tbr.AddButton(tk::LoadPicture(tk::appFolder() + "/images/Plus.bmp"));
//   tbr.AddTooltipText(0, "Add a track");
//   tbr.onClick = [&](int& Index) { ... };                          // buttons from 0
//
// DrawToolbar throws tk::Error (53 missing, 481 not a picture) when the bitmap cannot be read;
// AddButton throws error 6 (overflow) once an icon's left would pass 32767 twips, and
// AddTooltipText error 340 for an icon that does not exist.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/toolkit/Color.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Picture.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/UserControl.h"

class ctrl_Toolbar : public tk::UserControl {
  public:
    explicit ctrl_Toolbar(tk::Control* parent);
    ~ctrl_Toolbar() override;

    // Height 360, strip background, loads the bitmap and sizes the strip.
    void DrawToolbar();
    void AddButton(const tk::Picture& m_Picture);
    void AddTooltipText(int m_Index, const std::string& m_Tooltip);
    // All backs plain again; once after each lighting, then nothing until the next one.
    void Refresh() override;
    // Removes the buttons; the strip keeps the old backs until it is next cleared.
    void UnloadButtons();

    const std::string& SkinPath() const { return m_SkinPath; }
    void setSkinPath(const std::string& v);
    tk::Color BackColor() const { return m_BackColor; }
    void setBackColor(tk::Color v);
    std::int16_t IconLeft() const { return m_IconLeft; }
    void setIconLeft(std::int16_t v);
    std::int16_t IconTop() const { return m_IconTop; }
    void setIconTop(std::int16_t v);

    void InitProperties() override;
    void ReadProperties(const tk::PropertyBag& bag) override;
    void WriteProperties(tk::PropertyBag& bag) override;

    // Events (buttons from 0; X and Y in twips relative to the icon).
    std::function<void(int& Index)> onClick;
    std::function<void(int& Index, int& Button, int& Shift, float& X, float& Y)> onMouseMove;

    int ButtonCount() const { return m_ButtonCount; }
    int CurrentButton() const { return m_CurrentButton; }

    // Parts (twips): the strip, the icons (one more than the buttons, the last empty and hidden)
    // and the hidden source.
    tk::PictureBox pic_TbrButton;
    std::vector<std::unique_ptr<tk::Image>> img_Icon;
    tk::PictureBox pic_Source;

  protected:
    void UserControl_Resize() override;

  private:
    void addIconElement();
    void iconMouseMove(int k, int Button, int Shift, float X, float Y);

    std::string m_SkinPath;
    tk::Color m_BackColor = 0;
    std::int16_t m_IconLeft = 90;
    std::int16_t m_IconTop = 90;
    int m_ButtonCount = 0;
    int m_CurrentButton = 0;
    bool m_PlainBacks = false;
};
