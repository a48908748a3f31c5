/*
 * Draws a four-strip frame around the control from a hidden source bitmap, laying a left piece,
 * tiles and a right-hand corner along the top and bottom and stacked pieces down each side.
 * DrawPanel loads the bitmap and draws with 20-pixel pieces, clearing and refreshing each strip;
 * Refresh and every resize redraw with 10-pixel pieces over what is already there. The inside
 * colour is set only from the design data in ReadProperties.
 */
#include "controls/ctrl_Panel.h"

#include <algorithm>
#include <cmath>

#include "controls/ctrl_Skin.h"
#include "platform/toolkit/Picture.h"
#include "platform/toolkit/Round.h"
#include "platform/toolkit/Screen.h"

ctrl_Panel::ctrl_Panel(tk::Control* parent)
    : tk::UserControl(parent),
      pic_UpBorder(this),
      pic_LeftBorder(this),
      pic_RightBorder(this),
      pic_DownBorder(this),
      pic_Source(this),
      m_SkinPath(ctrl::defaultSkinPath()) {
    pic_Source.setVisible(false);
    pic_Source.setAutoSize(true);
    Move(0, 0, 1980, 1695);
}

// With Width 1980 at 15 twips per pixel a strip is 132 pixels wide: w 10 gives 13 tiles and the
// right corner at 122, while w 20 gives 7 tiles and the corner at 112.
void ctrl_Panel::drawFrame(int w, bool full) {
    const double W = Width(), H = Height();
    const int px = tk::Screen::TwipsPerPixelX(), py = tk::Screen::TwipsPerPixelY();
    // Source places of the pieces; the right-hand corners end at column 72 either way.
    const int tileX = w == 20 ? 20 : 10;
    const int rightCornerX = w == 20 ? 53 : 63;
    const int n = tk::R(std::abs(W / px / w));
    const int rightX = tk::R(W / px - w);

    pic_UpBorder.Move(0, 0, W, 150);
    if (full) pic_UpBorder.Cls();
    ctrl::blit(pic_UpBorder, 0, 0, w, 10, pic_Source, 0, 0);
    for (int i = 1; i <= n; ++i) ctrl::blit(pic_UpBorder, w * i, 0, w, 10, pic_Source, tileX, 0);
    ctrl::blit(pic_UpBorder, rightX, 0, w, 10, pic_Source, rightCornerX, 0);
    if (full) pic_UpBorder.Refresh();

    // A panel under 300 twips high gets empty side strips.
    const double sideHeight = std::max(0.0, H - 300);
    if (full) pic_LeftBorder.Cls();
    // The side strips start under the 150-twip top strip and stop above the bottom one; the left
    // strip keeps its current left edge.
    pic_LeftBorder.Move(pic_LeftBorder.Left(), 150, 150, sideHeight);
    if (full) pic_RightBorder.Cls();
    pic_RightBorder.Move(W - 150, 150, 150, sideHeight);
    // Counted from the full height, so the last pieces fall below the strips and are clipped.
    const int m = tk::R(std::abs(H / py / 10));
    for (int i = 0; i <= m; ++i) {
        ctrl::blit(pic_LeftBorder, 0, 10 * i, w, 10, pic_Source, 0, 10);
        ctrl::blit(pic_RightBorder, 0, 10 * i, w, 10, pic_Source, 63, 10);
    }
    if (full) {
        pic_LeftBorder.Refresh();
        pic_RightBorder.Refresh();
    }

    if (full) pic_DownBorder.Cls();
    pic_DownBorder.Move(0, pic_DownBorder.Top(), W, 150);
    // Moved at its old top first, then dropped to sit on the control's bottom edge.
    pic_DownBorder.setTop(H - pic_DownBorder.Height());
    ctrl::blit(pic_DownBorder, 0, 0, w, 10, pic_Source, 0, 65);
    for (int i = 1; i <= n; ++i) ctrl::blit(pic_DownBorder, w * i, 0, w, 10, pic_Source, tileX, 65);
    ctrl::blit(pic_DownBorder, rightX, 0, w, 10, pic_Source, rightCornerX, 65);
    if (full) pic_DownBorder.Refresh();
}

void ctrl_Panel::DrawPanel() {
    pic_Source.setPicture(tk::LoadPicture(m_SkinPath + "/img_Panel.bmp"));
    drawFrame(20, true);
}

void ctrl_Panel::Refresh() {
    drawFrame(10, false);
}

void ctrl_Panel::UserControl_Resize() {
    Refresh();
}

void ctrl_Panel::setSkinPath(const std::string& v) {
    m_SkinPath = v;
    PropertyChanged("SkinPath");
}

void ctrl_Panel::setBackColor(tk::Color v) {
    m_BackColor = v;
    PropertyChanged("BackColor");
}

void ctrl_Panel::InitProperties() {
    m_SkinPath = ctrl::defaultSkinPath();
    m_BackColor = 0;
}

void ctrl_Panel::ReadProperties(const tk::PropertyBag& bag) {
    m_SkinPath = bag.ReadProperty("SkinPath", ctrl::defaultSkinPath());
    // DrawPanel runs before the colour is read, so a bad bitmap throws before the colour is set.
    DrawPanel();
    m_BackColor = bag.ReadProperty<tk::Color>("BackColor", 0);
    // Qualified, since ctrl_Panel's own setBackColor hides the base one and only stores the value.
    tk::Surface::setBackColor(m_BackColor);
}

void ctrl_Panel::WriteProperties(tk::PropertyBag& bag) {
    bag.WriteProperty("SkinPath", m_SkinPath, ctrl::defaultSkinPath());
    bag.WriteProperty<tk::Color>("BackColor", m_BackColor, 0);
}
