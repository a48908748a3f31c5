/*
 * Draws the skinned button by copying slices from a hidden, auto-sized picture box that holds the
 * skin bitmap into a visible strip, with the caption label on top. LoadSkin fills the hidden box,
 * and every later drawLook copies from it. A move over the strip gives the hover look, a left
 * press on the caption the pressed look and its release the hover look again. Each step then
 * forwards to the host's handlers.
 */
#include "controls/ctrl_SkinableButton.h"

#include <cmath>

#include "controls/ctrl_Skin.h"
#include "platform/toolkit/Picture.h"
#include "platform/toolkit/Round.h"
#include "platform/toolkit/Screen.h"

ctrl_SkinableButton::ctrl_SkinableButton(tk::Control* parent)
    : tk::UserControl(parent),
      pic_Button(this),
      lbl_Caption(&pic_Button),
      pic_Buttons(this),
      m_SkinPath(ctrl::defaultSkinPath()) {
    pic_Buttons.setVisible(false);
    pic_Buttons.setAutoSize(true);
    lbl_Caption.setAlignment(tk::vbCenter);
    lbl_Caption.setBackStyle(tk::vbTransparent);
    lbl_Caption.setFont(tk::Font{"Tahoma", 8.25, false, false, false});
    lbl_Caption.Move(0, kIdle.captionTop, 0, 195);
    lbl_Caption.Caption(m_Caption);
    pic_Button.onMouseMove = [this](int b, int s, float x, float y) { stripMouseMove(b, s, x, y); };
    lbl_Caption.onMouseDown = [this](int b, int s, float x, float y) { captionMouseDown(b, s, x, y); };
    lbl_Caption.onMouseUp = [this](int b, int s, float x, float y) { captionMouseUp(b, s, x, y); };
    Move(0, 0, 1290, 360);
}

void ctrl_SkinableButton::sizeStrip() {
    pic_Button.Move(0, 0, Width(), 360);
}

void ctrl_SkinableButton::drawLook(const Look& look, bool setColour) {
    const double W = Width();
    const int p = tk::Screen::TwipsPerPixelX();
    pic_Button.Cls();
    // The left cap is 15 by 24 pixels from x = look.left in the source bitmap. Copies work in
    // pixels while W is in twips, hence the division by p.
    ctrl::blit(pic_Button, 0, 0, 15, 24, pic_Buttons, look.left, 0);
    // Tiles may run past the strip's end; the copy clips them.
    const int n = tk::R(std::abs(W / p / 15));
    // With 15 twips per pixel, a 1290-twip button is 86 pixels wide, so n = R(5.73) = 6 and the
    // tiles go at x 15 to 90. The right cap at R(86 - 16) = 70 then covers the end, and the tile
    // at 90 lies wholly past the strip.
    for (int i = 1; i <= n; ++i) ctrl::blit(pic_Button, 15 * i, 0, 15, 24, pic_Buttons, look.tile, 0);
    ctrl::blit(pic_Button, tk::R(W / p - 16), 0, 16, 24, pic_Buttons, look.right, 0);
    // The caption spans the full width so that its centre alignment centres it over the strip.
    // Only its top changes between looks: 60 twips idle, 75 hover or pressed.
    lbl_Caption.Move(lbl_Caption.Left(), look.captionTop, W, lbl_Caption.Height());
    if (setColour) lbl_Caption.setForeColor(m_ForeColor);
}

void ctrl_SkinableButton::LoadSkin() {
    pic_Buttons.setPicture(tk::LoadPicture(m_SkinPath + "/img_Buttons.bmp"));
    sizeStrip();
    drawLook(kIdle, false);
    pic_Button.Refresh();
    lbl_Caption.Move(lbl_Caption.Left(), kIdle.captionTop, Width(), lbl_Caption.Height());
}

void ctrl_SkinableButton::Refresh() {
    sizeStrip();
    drawLook(kIdle, true);
    // The host's onMouseMove fires here too, with the left button at 0,0. A disabled button stays
    // at the idle look.
    stripMouseMove(tk::vbLeftButton, 0, 0, 0);
}

void ctrl_SkinableButton::stripMouseMove(int Button, int Shift, float X, float Y) {
    if (!m_Enabled) return;
    drawLook(kHover, true);
    if (onMouseMove) onMouseMove(Button, Shift, X, Y);
}

void ctrl_SkinableButton::captionMouseDown(int Button, int Shift, float X, float Y) {
    if (Button != tk::vbLeftButton) return;
    drawLook(kPressed, true);
    if (onMouseDown) onMouseDown(Button, Shift, X, Y);
}

void ctrl_SkinableButton::captionMouseUp(int Button, int Shift, float X, float Y) {
    // The caption holds the pointer from press to release, so a release anywhere counts.
    if (Button != tk::vbLeftButton) return;
    // Hover is drawn before MouseUp and Click fire, so handlers see the strip already redrawn.
    // When disabled, the pressed look stays but MouseUp and Click still fire.
    stripMouseMove(Button, Shift, X, Y);
    if (onMouseUp) onMouseUp(Button, Shift, X, Y);
    if (onClick) onClick();
}

void ctrl_SkinableButton::UserControl_Resize() {
    Refresh();
}

void ctrl_SkinableButton::setSkinPath(const std::string& v) {
    m_SkinPath = v;
    PropertyChanged("SkinPath");
}
void ctrl_SkinableButton::setCaption(const std::string& v) {
    m_Caption = v;
    PropertyChanged("Caption");
}
void ctrl_SkinableButton::setForeColor(tk::Color v) {
    m_ForeColor = v;
    PropertyChanged("ForeColor");
}
void ctrl_SkinableButton::setEnabled(bool v) {
    m_Enabled = v;
    PropertyChanged("Enabled");
}

void ctrl_SkinableButton::InitProperties() {
    m_SkinPath = ctrl::defaultSkinPath();
    m_Caption = "Caption";
    m_ForeColor = tk::kWhite;
    m_Enabled = true;
}

void ctrl_SkinableButton::ReadProperties(const tk::PropertyBag& bag) {
    // The skin loads straight after its path is read. A tk::Error from LoadSkin therefore leaves
    // caption, colour and Enabled at their earlier values.
    m_SkinPath = bag.ReadProperty("SkinPath", ctrl::defaultSkinPath());
    LoadSkin();
    m_Caption = bag.ReadProperty("Caption", "Caption");
    lbl_Caption.Caption(m_Caption);
    m_ForeColor = bag.ReadProperty<tk::Color>("ForeColor", tk::kWhite);
    lbl_Caption.setForeColor(m_ForeColor);
    m_Enabled = bag.ReadProperty("Enabled", true);
    // An enabled button is redrawn in the loaded colour. A disabled one keeps LoadSkin's idle
    // look.
    if (m_Enabled)
        Refresh();
    else
        lbl_Caption.setEnabled(false);
}

void ctrl_SkinableButton::WriteProperties(tk::PropertyBag& bag) {
    bag.WriteProperty("SkinPath", m_SkinPath, ctrl::defaultSkinPath());
    bag.WriteProperty("Caption", m_Caption, "Caption");
    bag.WriteProperty<tk::Color>("ForeColor", m_ForeColor, tk::kWhite);
    bag.WriteProperty("Enabled", m_Enabled, true);
}
