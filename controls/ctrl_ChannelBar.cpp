/*
 * Draws a two-row menu bar from a skin bitmap and lays item captions on the top row and sub-item
 * captions on the lower one, each appended to the right of the last. Each list keeps a hidden
 * template label at index 0 that later captions copy, so caption k sits at index k. Hovering a
 * caption moves a highlight picture under it, copies its text and records it as current; clicking
 * the highlight's label reports that current item or sub-item. DrawMenu, which ReadProperties
 * calls, loads the skin that every later background and highlight blit copies from.
 */
#include "controls/ctrl_ChannelBar.h"

#include <cmath>

#include "controls/ctrl_Skin.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Picture.h"
#include "platform/toolkit/Round.h"
#include "platform/toolkit/Screen.h"

namespace {
constexpr tk::Color kBarBack = 0x808080;
// DrawMenu parks both templates at -210 twips, and appendCaption starts each caption 180 twips
// past the previous one's right edge. The first item therefore lands at -210 + 330 + 180 = 300
// twips, and the first sub-item at 315.
constexpr double kTemplateLeft = -210;

void styleCaption(tk::Label& l, int alignment, double width) {
    l.setAlignment(alignment);
    l.setBackStyle(tk::vbTransparent);
    l.setFont(tk::Font{"Tahoma", 8.25, false, false, false});
    l.Move(l.Left(), l.Top(), width, 195);
}
}  // namespace

// The two highlight pictures live inside pic_PDMenu. pic_PullDownMenu stays hidden and sizes
// itself to the skin picture, serving only as the source of the blits.
ctrl_ChannelBar::ctrl_ChannelBar(tk::Control* parent)
    : tk::UserControl(parent),
      pic_PDMenu(this),
      pic_MouseMove(&pic_PDMenu),
      lbl_MouseMove(&pic_MouseMove),
      pic_SubMouseMove(&pic_PDMenu),
      lbl_SubMouseMove(&pic_SubMouseMove),
      pic_PullDownMenu(this),
      m_SkinPath(ctrl::defaultSkinPath()) {
    pic_PDMenu.setBackColor(kBarBack);
    pic_MouseMove.Move(0, 0, 0, 360);
    pic_MouseMove.setVisible(false);
    pic_SubMouseMove.Move(0, 360, 0, 360);
    pic_SubMouseMove.setVisible(false);
    styleCaption(lbl_MouseMove, tk::vbLeftJustify, 0);
    styleCaption(lbl_SubMouseMove, tk::vbLeftJustify, 0);
    pic_PullDownMenu.setVisible(false);
    pic_PullDownMenu.setAutoSize(true);

    // These templates stay hidden and are never removed. The item counts leave them out, so the
    // hover handler for item k finds its caption at lbl_Item[k].
    lbl_Item.push_back(std::make_unique<tk::Label>(&pic_PDMenu));
    styleCaption(*lbl_Item[0], tk::vbCenter, 330);
    lbl_SubItem.push_back(std::make_unique<tk::Label>(&pic_PDMenu));
    styleCaption(*lbl_SubItem[0], tk::vbCenter, 345);
    for (auto* t : {lbl_Item[0].get(), lbl_SubItem[0].get()}) t->setVisible(false);

    // Only the left button redraws the highlight in its pressed look and colour, on row 0 for
    // items or row 24 for sub-items.
    lbl_MouseMove.onMouseDown = [this](int b, int, float, float) {
        if (b != tk::vbLeftButton) return;
        pic_MouseMove.Cls();
        lbl_MouseMove.setForeColor(m_MouseDownColor);
        drawHighlight(pic_MouseMove, 0, kPressed);
    };
    lbl_SubMouseMove.onMouseDown = [this](int b, int, float, float) {
        if (b != tk::vbLeftButton) return;
        pic_SubMouseMove.Cls();
        lbl_SubMouseMove.setForeColor(m_SubMouseDownColor);
        drawHighlight(pic_SubMouseMove, 24, kPressed);
    };
    // A click on an item drops every sub-item, redraws the background and hides the sub-item
    // highlight before reporting. The handler gets a local copy of the index, so changing it
    // leaves m_CurrentItem alone.
    lbl_MouseMove.onClick = [this] {
        removeSubItems();
        Refresh();
        pic_SubMouseMove.setVisible(false);
        int index = m_CurrentItem;
        if (onClick) onClick(index);
    };
    lbl_SubMouseMove.onClick = [this] {
        int index = m_CurrentItem, sub = m_CurrentSubItem;
        if (onSubClick) onSubClick(index, sub);
    };
    Move(0, 0, 2835, 720);
}

ctrl_ChannelBar::~ctrl_ChannelBar() {
    removeItems();
    removeSubItems();
}

void ctrl_ChannelBar::sizeBar() {
    pic_PDMenu.Move(0, 0, Width(), 720);
}

// A bar 2835 twips wide at 15 twips a pixel is 189 pixels. That gives n = R(23.6) = 24 middle
// tiles reaching pixel 200, and a right cap at R(181). The cap is drawn last, over the tiles'
// overrun. Source columns are 0, 80 and 223, copied on rows 0 and 24.
void ctrl_ChannelBar::drawBackground() {
    const double W = Width();
    const int p = tk::Screen::TwipsPerPixelX();
    const int n = tk::R(std::abs(W / p / 8));
    const int rightX = tk::R(W / p - 8);
    for (int r : {0, 24}) {
        ctrl::blit(pic_PDMenu, 0, r, 8, 24, pic_PullDownMenu, 0, r);
        for (int i = 1; i <= n; ++i) ctrl::blit(pic_PDMenu, 8 * i, r, 8, 24, pic_PullDownMenu, 80, r);
        ctrl::blit(pic_PDMenu, rightX, r, 8, 24, pic_PullDownMenu, 223, r);
    }
}

void ctrl_ChannelBar::DrawMenu() {
    pic_PullDownMenu.setPicture(tk::LoadPicture(m_SkinPath + "/img_ChannelBar.bmp"));
    sizeBar();
    pic_PDMenu.Cls();
    lbl_Item[0]->setLeft(kTemplateLeft);
    lbl_SubItem[0]->setLeft(kTemplateLeft);
    drawBackground();
}

// Redraws from the picture DrawMenu last loaded; the skin file is read again only by DrawMenu.
void ctrl_ChannelBar::Refresh() {
    sizeBar();
    drawBackground();
}

void ctrl_ChannelBar::UserControl_Resize() {
    Refresh();
}

// The left piece is 22 pixels from look.left, then R(w / 22) tiles of 22 pixels from look.tile,
// and the 8-pixel right end from look.right at w - 8. The right end overwrites any tile that runs
// past it.
void ctrl_ChannelBar::drawHighlight(tk::PictureBox& pic, int row, const Highlight& look) {
    const double w = pic.Width() / tk::Screen::TwipsPerPixelX();
    ctrl::blit(pic, 0, 0, 22, 24, pic_PullDownMenu, look.left, row);
    const int m = tk::R(w / 22);
    for (int i = 1; i <= m; ++i) ctrl::blit(pic, 22 * i, 0, 22, 24, pic_PullDownMenu, look.tile, row);
    ctrl::blit(pic, tk::R(w - 8), 0, 8, 24, pic_PullDownMenu, look.right, row);
}

// Alignment, font and colour come from the template, so colours set on it reach only captions
// added later. The width is the text's width in the bar's own font plus 300 twips. Each label sits
// behind a unique_ptr, so its address does not change as the vector grows.
tk::Label& ctrl_ChannelBar::appendCaption(std::vector<std::unique_ptr<tk::Label>>& captions,
                                          const std::string& text, double top) {
    const tk::Label& tpl = *captions[0];
    const tk::Label& before = *captions.back();
    auto l = std::make_unique<tk::Label>(&pic_PDMenu);
    l->setVisible(false);
    styleCaption(*l, tpl.Alignment(), tpl.Width());
    l->setFont(tpl.Font());
    l->setForeColor(tpl.ForeColor());
    l->Caption(text);
    const double width =
        tk::Canvas::TextWidth(text, tk::Surface::Font()) * tk::Screen::TwipsPerPixelX() + 300;
    l->Move(before.Left() + before.Width() + 180, top, width, tpl.Height());
    // Captions lie under the highlights, as captions lie under picture surfaces.
    l->ZOrder(1);
    l->setVisible(true);
    captions.push_back(std::move(l));
    return *captions.back();
}

void ctrl_ChannelBar::AddItem(const std::string& m_Item) {
    tk::Label& l = appendCaption(lbl_Item, m_Item, 75);
    const int k = ++m_ItemCount;
    l.onMouseMove = [this, k](int b, int s, float x, float y) { lightItem(k, b, s, x, y); };
}

void ctrl_ChannelBar::AddSubItem(const std::string& m_SubItem) {
    tk::Label& l = appendCaption(lbl_SubItem, m_SubItem, m_SubItemTop);
    const int j = ++m_SubItemCount;
    l.onMouseMove = [this, j](int b, int s, float x, float y) { lightSubItem(j, b, s, x, y); };
}

// The handler runs before the highlight moves. The highlight extends 90 twips past the caption on
// each side, and m_CurrentItem set here is what onClick and the sub-item events report.
void ctrl_ChannelBar::lightItem(int k, int Button, int Shift, float X, float Y) {
    int index = k;
    if (onItemMouseMove) onItemMouseMove(index, Button, Shift, X, Y);
    const tk::Label& item = *lbl_Item[size_t(k)];
    pic_MouseMove.Move(item.Left() - 90, pic_MouseMove.Top(), item.Width() + 180, 360);
    pic_MouseMove.Cls();
    drawHighlight(pic_MouseMove, 0, kHover);
    lbl_MouseMove.Caption(item.Caption());
    lbl_MouseMove.setForeColor(m_MouseMoveColor);
    lbl_MouseMove.Move(240, 75, item.Width(), lbl_MouseMove.Height());
    lbl_MouseMove.setVisible(true);
    pic_MouseMove.setVisible(true);
    m_CurrentItem = k;
}

// Reports the item hovered last together with this sub-item. Nothing here checks that the sub-item
// belongs to that item.
void ctrl_ChannelBar::lightSubItem(int j, int Button, int Shift, float X, float Y) {
    int index = m_CurrentItem, sub = j;
    if (onSubItemMouseMove) onSubItemMouseMove(index, sub, Button, Shift, X, Y);
    const tk::Label& item = *lbl_SubItem[size_t(j)];
    pic_SubMouseMove.Move(item.Left() - 90, pic_SubMouseMove.Top(), item.Width() + 180, 360);
    pic_SubMouseMove.Cls();
    drawHighlight(pic_SubMouseMove, 24, kHover);
    lbl_SubMouseMove.Caption(item.Caption());
    lbl_SubMouseMove.setForeColor(m_SubMouseMoveColor);
    // The highlight row starts at 360, so its caption sits 5 twips above the sub-item's own.
    lbl_SubMouseMove.Move(210, m_SubItemTop - 365, item.Width(), lbl_SubMouseMove.Height());
    lbl_SubMouseMove.setVisible(true);
    pic_SubMouseMove.setVisible(true);
    m_CurrentSubItem = j;
}

// Shrinking to 1 destroys every appended label but the template, and the next AddItem again gets
// index 1.
void ctrl_ChannelBar::removeItems() {
    lbl_Item.resize(1);
    m_ItemCount = 0;
}

void ctrl_ChannelBar::removeSubItems() {
    lbl_SubItem.resize(1);
    m_SubItemCount = 0;
}

// These setters only store the value and notify the host. A new skin path shows after the next
// DrawMenu, and a new SubItemTop applies only to sub-items added afterwards.
void ctrl_ChannelBar::setSkinPath(const std::string& v) {
    m_SkinPath = v;
    PropertyChanged("SkinPath");
}
void ctrl_ChannelBar::setForeColor(tk::Color v) {
    m_ForeColor = v;
    PropertyChanged("ForeColor");
}
void ctrl_ChannelBar::setMouseMoveColor(tk::Color v) {
    m_MouseMoveColor = v;
    PropertyChanged("MouseMoveColor");
}
void ctrl_ChannelBar::setMouseDownColor(tk::Color v) {
    m_MouseDownColor = v;
    PropertyChanged("MouseDownColor");
}
void ctrl_ChannelBar::setSubMouseMoveColor(tk::Color v) {
    m_SubMouseMoveColor = v;
    PropertyChanged("SubMouseMoveColor");
}
void ctrl_ChannelBar::setSubMouseDownColor(tk::Color v) {
    m_SubMouseDownColor = v;
    PropertyChanged("SubMouseDownColor");
}
void ctrl_ChannelBar::setSubItemTop(std::int16_t v) {
    m_SubItemTop = v;
    PropertyChanged("SubItemTop");
}

// These defaults are the same ones ReadProperties and WriteProperties use.
void ctrl_ChannelBar::InitProperties() {
    m_SkinPath = ctrl::defaultSkinPath();
    m_ForeColor = m_MouseMoveColor = m_MouseDownColor = 0;
    m_SubMouseMoveColor = m_SubMouseDownColor = tk::kWhite;
    m_SubItemTop = 395;
}

// DrawMenu runs as soon as the skin path is known. ForeColor goes onto the item template so that
// later items copy it; the sub-item colours and MouseDownColor are only stored until an event uses
// them.
void ctrl_ChannelBar::ReadProperties(const tk::PropertyBag& bag) {
    m_SkinPath = bag.ReadProperty("SkinPath", ctrl::defaultSkinPath());
    DrawMenu();
    m_ForeColor = bag.ReadProperty<tk::Color>("ForeColor", 0);
    lbl_Item[0]->setForeColor(m_ForeColor);
    m_MouseMoveColor = bag.ReadProperty<tk::Color>("MouseMoveColor", 0);
    lbl_MouseMove.setForeColor(m_MouseMoveColor);
    m_MouseDownColor = bag.ReadProperty<tk::Color>("MouseDownColor", 0);
    m_SubItemTop = bag.ReadProperty<std::int16_t>("SubItemTop", 395);
    m_SubMouseMoveColor = bag.ReadProperty<tk::Color>("SubMouseMoveColor", tk::kWhite);
    m_SubMouseDownColor = bag.ReadProperty<tk::Color>("SubMouseDownColor", tk::kWhite);
}

void ctrl_ChannelBar::WriteProperties(tk::PropertyBag& bag) {
    bag.WriteProperty("SkinPath", m_SkinPath, ctrl::defaultSkinPath());
    bag.WriteProperty<tk::Color>("ForeColor", m_ForeColor, 0);
    bag.WriteProperty<tk::Color>("MouseMoveColor", m_MouseMoveColor, 0);
    bag.WriteProperty<tk::Color>("MouseDownColor", m_MouseDownColor, 0);
    bag.WriteProperty<std::int16_t>("SubItemTop", m_SubItemTop, 395);
    bag.WriteProperty<tk::Color>("SubMouseMoveColor", m_SubMouseMoveColor, tk::kWhite);
    bag.WriteProperty<tk::Color>("SubMouseDownColor", m_SubMouseDownColor, tk::kWhite);
}
