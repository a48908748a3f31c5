/*
 * Lays out a horizontal menu of captions, each placed after the one before it and sized to its
 * text, inside a border rectangle or above a bottom line. Element 0 of the captions is a hidden
 * template whose font, alignment and back style each new caption copies; items are numbered from
 * 1, so each index matches its element. Hovering a caption moves a single highlight rectangle
 * around it and records its left and bottom edges. The setters store values and report the change;
 * Refresh applies the stored colours to the back, captions, border, highlight and line.
 */
#include "controls/ctrl_PullDownMenu.h"

#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Round.h"
#include "platform/toolkit/Screen.h"

ctrl_PullDownMenu::ctrl_PullDownMenu(tk::Control* parent)
    : tk::UserControl(parent), shp_Border(this), lin_Line(this), shp_MouseMove(this) {
    lin_Line.setVisible(false);
    shp_MouseMove.setVisible(false);
    lbl_Item.push_back(std::make_unique<tk::Label>(this));
    tk::Label& tpl = *lbl_Item[0];
    tpl.setVisible(false);
    tpl.setAlignment(tk::vbCenter);
    tpl.setBackStyle(tk::vbTransparent);
    // The template's right edge at 40 sets where the first item starts: -260 + 300 + 75 = 115.
    tpl.Move(-260, 120, 300, 195);
    Move(0, 0, 5325, 360);
    layout();
}

ctrl_PullDownMenu::~ctrl_PullDownMenu() {
    lbl_Item.resize(1);
}

void ctrl_PullDownMenu::layout() {
    const double W = Width(), H = Height();
    shp_Border.Move(0, 0, W, 360);
    lin_Line.setPoints(0, H - 15, W, H - 15);
    lbl_Item[0]->setLeft(-260);
    shp_MouseMove.Move(shp_MouseMove.Left(), 45, shp_MouseMove.Width(), 260);
}

void ctrl_PullDownMenu::UserControl_Resize() {
    // layout reads the template, so a resize before it exists is skipped.
    if (!lbl_Item.empty()) layout();
}

void ctrl_PullDownMenu::AddItem(const std::string& m_Item) {
    const tk::Label& tpl = *lbl_Item[0];
    const tk::Label& before = *lbl_Item.back();
    auto l = std::make_unique<tk::Label>(this);
    l->setVisible(false);
    l->setAlignment(tpl.Alignment());
    l->setBackStyle(tpl.BackStyle());
    l->setFont(tpl.Font());
    l->Caption(m_Item);
    l->setForeColor(shp_Border.BorderColor());
    // Measured with the control's own font, not the template's, in pixels turned into twips, plus
    // 150; the caption then starts 75 twips right of the previous caption's right edge.
    const double width =
        tk::Canvas::TextWidth(m_Item, tk::Surface::Font()) * tk::Screen::TwipsPerPixelX() + 150;
    l->Move(before.Left() + before.Width() + 75, 75, width, tpl.Height());
    // The pre-increment gives the first item index 1, the element it is pushed to.
    const int k = ++m_ItemCount;
    l->onMouseMove = [this, k](int b, int s, float x, float y) { lightItem(k, b, s, x, y); };
    l->onClick = [this, k] {
        int index = k;
        if (onClick) onClick(index);
    };
    l->setVisible(true);
    lbl_Item.push_back(std::move(l));
}

void ctrl_PullDownMenu::lightItem(int k, int Button, int Shift, float X, float Y) {
    // Fires onMouseMove with copies first, then widens the highlight 15 twips past each side of
    // the caption: a caption at 115 and 600 wide gives a highlight from 100 that is 630 wide, with
    // its bottom at 45 + 260 = 305 after layout.
    int index = k;
    if (onMouseMove) onMouseMove(index, Button, Shift, X, Y);
    const tk::Label& item = *lbl_Item[size_t(k)];
    shp_MouseMove.Move(item.Left() - 15, shp_MouseMove.Top(), item.Width() + 30, shp_MouseMove.Height());
    shp_MouseMove.setVisible(true);
    pSelectionLeft = static_cast<float>(shp_MouseMove.Left());
    pSelectionBottom = static_cast<std::int16_t>(tk::R(shp_MouseMove.Top() + shp_MouseMove.Height()));
}

void ctrl_PullDownMenu::Refresh() {
    tk::Surface::setBackColor(m_BackColor);
    // Starts at 1, leaving the hidden template alone; captions take the border colour when added,
    // so this recolours the ones already there.
    for (size_t i = 1; i < lbl_Item.size(); ++i) lbl_Item[i]->setForeColor(m_ForeColor);
    shp_Border.setBorderColor(m_ForeColor);
    shp_MouseMove.setBorderColor(m_ForeColor);
    lin_Line.setBorderColor(m_ForeColor);
}

void ctrl_PullDownMenu::setForeColor(tk::Color v) {
    m_ForeColor = v;
    PropertyChanged("ForeColor");
}
void ctrl_PullDownMenu::setBackColor(tk::Color v) {
    m_BackColor = v;
    PropertyChanged("BackColor");
}
void ctrl_PullDownMenu::setHideBorder(bool v) {
    m_HideBorder = v;
    PropertyChanged("HideBorder");
}

void ctrl_PullDownMenu::InitProperties() {
    m_ForeColor = m_BackColor = 0;
    m_HideBorder = false;
}

void ctrl_PullDownMenu::ReadProperties(const tk::PropertyBag& bag) {
    m_ForeColor = bag.ReadProperty<tk::Color>("ForeColor", 0);
    // Only the shapes get the colour here; captions added later take it from the border.
    shp_Border.setBorderColor(m_ForeColor);
    shp_MouseMove.setBorderColor(m_ForeColor);
    lin_Line.setBorderColor(m_ForeColor);
    m_BackColor = bag.ReadProperty<tk::Color>("BackColor", 0);
    tk::Surface::setBackColor(m_BackColor);
    m_HideBorder = bag.ReadProperty("HideBorder", false);
    // Exactly one of the border rectangle and the bottom line is shown.
    shp_Border.setVisible(!m_HideBorder);
    lin_Line.setVisible(m_HideBorder);
}

void ctrl_PullDownMenu::WriteProperties(tk::PropertyBag& bag) {
    bag.WriteProperty<tk::Color>("ForeColor", m_ForeColor, 0);
    bag.WriteProperty<tk::Color>("BackColor", m_BackColor, 0);
    bag.WriteProperty("HideBorder", m_HideBorder, false);
}
