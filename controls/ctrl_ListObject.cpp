/*
 * Builds a scrolling list of item captions inside a viewport framed by a top and a bottom strip,
 * painting every surface by copying pieces of a hidden source bitmap. DrawMenu loads that bitmap
 * and runs layout with clearing; Refresh and each resize rerun layout without it. AddItem reuses
 * the hidden template caption for item 0 and clones it for later items, each wired to lightItem,
 * which moves one highlight surface over the hovered caption. Presses and clicks land on the
 * highlight's own caption, so onClick reports whichever item was last hovered, and scroll shifts
 * every caption while hiding the highlight.
 */
#include "controls/ctrl_ListObject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "controls/ctrl_Skin.h"
#include "platform/toolkit/Error.h"
#include "platform/toolkit/Picture.h"
#include "platform/toolkit/Round.h"
#include "platform/toolkit/RuntimeErrors.h"
#include "platform/toolkit/Screen.h"

namespace {
constexpr tk::Color kViewportBack = 0x808080;

// Shared look for the highlight caption, the template and every cloned item: centred text on a
// transparent back.
void styleCaption(tk::Label& l) {
    l.setAlignment(tk::vbCenter);
    l.setBackStyle(tk::vbTransparent);
    l.setFont(tk::Font{"Tahoma", 8.25, false, false, false});
}
}  // namespace

// Parent order sets the nesting: the highlight sits in the viewport and holds its caption, and
// each scroll hot spot is a 300 by 360 twip image at the left end of its strip. The template
// caption, element 0, starts hidden and lights item 0 when hovered.
ctrl_ListObject::ctrl_ListObject(tk::Control* parent)
    : tk::UserControl(parent),
      pic_UpBorder(this),
      pic_DownBorder(this),
      pic_Viewport(this),
      pic_MouseMove(&pic_Viewport),
      lbl_MouseMove(&pic_MouseMove),
      img_MoveUp(&pic_UpBorder),
      img_MoveDown(&pic_DownBorder),
      pic_Source(this),
      m_SkinPath(ctrl::defaultSkinPath()) {
    pic_Viewport.setBackColor(kViewportBack);
    pic_MouseMove.setVisible(false);
    styleCaption(lbl_MouseMove);
    lbl_MouseMove.Move(0, 75, 0, 195);
    img_MoveUp.Move(0, 0, 300, 360);
    img_MoveDown.Move(0, 0, 300, 360);
    pic_Source.setVisible(false);
    pic_Source.setAutoSize(true);
    lbl_Item.push_back(std::make_unique<tk::Label>(&pic_Viewport));
    styleCaption(*lbl_Item[0]);
    lbl_Item[0]->Move(0, 75, 0, 195);
    lbl_Item[0]->setVisible(false);
    lbl_Item[0]->onMouseMove = [this](int b, int s, float x, float y) { lightItem(0, b, s, x, y); };

    // Any button presses the row; only a click reports it.
    lbl_MouseMove.onMouseDown = [this](int, int, float, float) {
        // Redraws the highlight in place from source row 72 with tile column 23, the pressed look;
        // the caption keeps its text and takes the press colour.
        pic_MouseMove.Move(pic_MouseMove.Left(), pic_MouseMove.Top(), Width(), 360);
        pic_MouseMove.Cls();
        lbl_MouseMove.setForeColor(m_MouseDownColor);
        row(pic_MouseMove, 72, 0, 23);
    };
    // Reports m_CurrentItem, which lightItem set on the last hover; the handler gets a copy, so
    // changing Index has no effect here.
    lbl_MouseMove.onClick = [this] {
        int index = m_CurrentItem;
        if (onClick) onClick(index);
    };
    // The bottom hot spot moves the captions up one 360-twip row and the top one moves them down.
    img_MoveDown.onClick = [this] { scroll(-360); };
    img_MoveUp.onClick = [this] { scroll(360); };
    Move(0, 0, 2100, 2985);
}

// Destroys every cloned caption, leaving only the template element 0.
ctrl_ListObject::~ctrl_ListObject() {
    lbl_Item.resize(1);
}

// Paints one 24-pixel-high row at pixel y d from source row s: a 20-pixel left cap from column 0,
// then tiles from column t, then a 23-pixel right cap from column 44 ending at the right edge.
// With Width 2100 at 15 twips per pixel the row is 140 pixels: 7 tiles at x 20 to 140, then the
// right cap at 117 paints over the tiles it overlaps.
void ctrl_ListObject::row(tk::PictureBox& pic, int s, int d, int t) {
    const double W = Width();
    const int p = tk::Screen::TwipsPerPixelX();
    ctrl::blit(pic, 0, d, 20, 24, pic_Source, 0, s);
    const int n = tk::R(std::abs(W / p / 20));
    for (int i = 1; i <= n; ++i) ctrl::blit(pic, 20 * i, d, 20, 24, pic_Source, t, s);
    ctrl::blit(pic, tk::R(W / p - 23), d, 23, 24, pic_Source, 44, s);
}

// full selects tile column 23 and clears and refreshes the surfaces around the painting; otherwise
// tile column 20 is used and paint lands on what is already there, though the top strip is
// refreshed either way.
void ctrl_ListObject::layout(bool full) {
    const double W = Width(), H = Height();
    const int t = full ? 23 : 20;
    pic_UpBorder.Move(0, 0, W, 360);
    if (full) pic_UpBorder.Cls();
    row(pic_UpBorder, 0, 0, t);
    pic_UpBorder.Refresh();

    if (full) pic_DownBorder.Cls();
    // Resized at its old top first, then dropped so its bottom meets the control's bottom; for
    // Height 2985 its top becomes 2625.
    pic_DownBorder.Move(0, pic_DownBorder.Top(), W, 360);
    pic_DownBorder.setTop(H - pic_DownBorder.Height());
    row(pic_DownBorder, 96, 0, t);
    if (full) pic_DownBorder.Refresh();

    // A list under 720 twips high has an empty viewport.
    const double inner = std::max(0.0, H - pic_UpBorder.Height() - pic_DownBorder.Height());
    pic_Viewport.Move(0, pic_UpBorder.Height(), W, inner);
    if (full) pic_Viewport.Cls();
    // Rows counted at 15 twips per pixel whatever the screen's factor.
    for (int y = 0; 15 * y < H - 720; y += 24) row(pic_Viewport, 24, y, t);
    if (full) pic_Viewport.Refresh();
}

// The bitmap is loaded before layout so the paints have a source; a failed load throws before
// anything is redrawn.
void ctrl_ListObject::DrawMenu() {
    pic_Source.setPicture(tk::LoadPicture(m_SkinPath + "/img_ListObject.bmp"));
    layout(true);
}

void ctrl_ListObject::Refresh() {
    layout(false);
}

void ctrl_ListObject::UserControl_Resize() {
    Refresh();
}

void ctrl_ListObject::AddItem(const std::string& m_Item) {
    // k is the new item's index from 0; the count rises only at the end, so a throw leaves it
    // unchanged.
    const int k = m_ItemCount;
    // Tops are 16-bit: the 92nd item would sit past 32767.
    const long top = 360L * k + 75;
    // Item 90 gets top 32475 and fits; item 91 would get 32835 and throws.
    if (top > INT16_MAX) throw tk::Error(tk::kErrOverflow, tk::runtimeErrorText(tk::kErrOverflow));
    // Item 0 takes over the template itself; later items are clones carrying its font, colour and
    // height, and each hover handler captures its own index k.
    tk::Label* l = lbl_Item[0].get();
    if (k > 0) {
        const tk::Label& tpl = *lbl_Item[0];
        auto made = std::make_unique<tk::Label>(&pic_Viewport);
        made->setVisible(false);
        styleCaption(*made);
        made->setFont(tpl.Font());
        made->setForeColor(tpl.ForeColor());
        made->Move(0, 0, 0, tpl.Height());
        made->onMouseMove = [this, k](int b, int s, float x, float y) { lightItem(k, b, s, x, y); };
        lbl_Item.push_back(std::move(made));
        l = lbl_Item.back().get();
    }
    l->Move(0, double(top), Width(), l->Height());
    l->Caption(m_Item);
    // Captions lie under the highlight, as captions lie under picture surfaces.
    l->ZOrder(1);
    l->setVisible(true);
    m_ItemCount = k + 1;
}

void ctrl_ListObject::lightItem(int k, int Button, int Shift, float X, float Y) {
    // Fires onMouseMove first, with copies of the arguments, then records k as the item a press or
    // click reports. The highlight is redrawn from source row 48 and placed 75 twips above the
    // caption, so its own caption, at 75, lines up with the item's.
    int index = k;
    if (onMouseMove) onMouseMove(index, Button, Shift, X, Y);
    m_CurrentItem = k;
    pic_MouseMove.Move(pic_MouseMove.Left(), pic_MouseMove.Top(), Width(), 360);
    pic_MouseMove.Cls();
    row(pic_MouseMove, 48, 0, 23);
    pic_MouseMove.setTop(lbl_Item[size_t(k)]->Top() - 75);
    lbl_MouseMove.Caption(lbl_Item[size_t(k)]->Caption());
    lbl_MouseMove.setForeColor(m_MouseMoveColor);
    lbl_MouseMove.Move(lbl_MouseMove.Left(), 75, Width(), lbl_MouseMove.Height());
    pic_MouseMove.setVisible(true);
}

void ctrl_ListObject::scroll(double by) {
    // No bound: the items may leave the viewport either way.
    for (auto& l : lbl_Item) l->setTop(l->Top() + by);
    // Every element moves, the template included, since it is item 0 once any item exists; the
    // highlight is hidden so it does not stay over a row the captions have left.
    pic_MouseMove.setVisible(false);
}

void ctrl_ListObject::setSkinPath(const std::string& v) {
    m_SkinPath = v;
    PropertyChanged("SkinPath");
}
void ctrl_ListObject::setForeColor(tk::Color v) {
    m_ForeColor = v;
    PropertyChanged("ForeColor");
    // The template is recoloured too, so later clones copy the new colour.
    for (auto& l : lbl_Item) l->setForeColor(v);
}
void ctrl_ListObject::setMouseMoveColor(tk::Color v) {
    m_MouseMoveColor = v;
    PropertyChanged("MouseMoveColor");
}
void ctrl_ListObject::setMouseDownColor(tk::Color v) {
    m_MouseDownColor = v;
    PropertyChanged("MouseDownColor");
}

// Resets stored values only; nothing is redrawn or recoloured.
void ctrl_ListObject::InitProperties() {
    m_SkinPath = ctrl::defaultSkinPath();
    m_ForeColor = m_MouseMoveColor = m_MouseDownColor = 0;
}

void ctrl_ListObject::ReadProperties(const tk::PropertyBag& bag) {
    m_SkinPath = bag.ReadProperty("SkinPath", ctrl::defaultSkinPath());
    // Drawn right after the path is read, so a bad bitmap throws before any colour is read.
    // ForeColor goes only to the template, which later items copy; the press colour is applied at
    // each press.
    DrawMenu();
    m_ForeColor = bag.ReadProperty<tk::Color>("ForeColor", 0);
    lbl_Item[0]->setForeColor(m_ForeColor);
    m_MouseMoveColor = bag.ReadProperty<tk::Color>("MouseMoveColor", 0);
    lbl_MouseMove.setForeColor(m_MouseMoveColor);
    m_MouseDownColor = bag.ReadProperty<tk::Color>("MouseDownColor", 0);
}

void ctrl_ListObject::WriteProperties(tk::PropertyBag& bag) {
    bag.WriteProperty("SkinPath", m_SkinPath, ctrl::defaultSkinPath());
    bag.WriteProperty<tk::Color>("ForeColor", m_ForeColor, 0);
    bag.WriteProperty<tk::Color>("MouseMoveColor", m_MouseMoveColor, 0);
    bag.WriteProperty<tk::Color>("MouseDownColor", m_MouseDownColor, 0);
}
