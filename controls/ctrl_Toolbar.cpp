/*
 * Draws a strip of button backs copied from a hidden source bitmap and lays an icon image over
 * each back. AddButton fills the spare hidden icon at the end of img_Icon and appends a new spare,
 * so img_Icon always holds one element more than m_ButtonCount. Moving the pointer over an icon
 * lights its back and records it as the current button, which a click then reports. m_PlainBacks
 * records whether the strip shows only plain backs, so Refresh redraws once after each lighting.
 */
#include "controls/ctrl_Toolbar.h"

#include "controls/ctrl_Skin.h"
#include "platform/toolkit/DisposeLater.h"
#include "platform/toolkit/Error.h"
#include "platform/toolkit/RuntimeErrors.h"

namespace {
constexpr int kBack = 24, kStep = 29;  // 24 pixels of back and 5 of gap
constexpr int kIconStepTwips = 435;
}  // namespace

// Starts with the single spare icon at the default icon position; the control's size is given in
// twips.
ctrl_Toolbar::ctrl_Toolbar(tk::Control* parent)
    : tk::UserControl(parent), pic_TbrButton(this), pic_Source(this), m_SkinPath(ctrl::defaultSkinPath()) {
    pic_Source.setVisible(false);
    pic_Source.setAutoSize(true);
    addIconElement();
    img_Icon[0]->Move(m_IconLeft, m_IconTop);
    Move(0, 0, 4800, 360);
}

// Frees every icon but the first before the members themselves are destroyed.
ctrl_Toolbar::~ctrl_Toolbar() {
    img_Icon.resize(1);
}

// Appends one hidden icon. Its index k is captured so its mouse-move handler lights the right
// back, while its click handler reports m_CurrentButton, the icon the pointer last moved over.
void ctrl_Toolbar::addIconElement() {
    const int k = static_cast<int>(img_Icon.size());
    auto icon = std::make_unique<tk::Image>(&pic_TbrButton);
    icon->setVisible(false);
    icon->setStretch(true);
    icon->Move(0, 0, 180, 180);
    icon->onMouseMove = [this, k](int b, int s, float x, float y) { iconMouseMove(k, b, s, x, y); };
    // A left press restores the plain backs before the click is reported.
    icon->onMouseDown = [this](int b, int, float, float) {
        if (b == tk::vbLeftButton) Refresh();
    };
    icon->onClick = [this] {
        int index = m_CurrentButton;
        if (onClick) onClick(index);
    };
    img_Icon.push_back(std::move(icon));
}

void ctrl_Toolbar::DrawToolbar() {
    setHeight(360);
    pic_TbrButton.setBackColor(m_BackColor);
    pic_Source.setPicture(tk::LoadPicture(m_SkinPath + "/img_ToolbarBtns.bmp"));
    pic_TbrButton.Move(pic_TbrButton.Left(), pic_TbrButton.Top(), Width(), Height());
    m_PlainBacks = false;
}

// Example: with IconLeft 90, the button with k 75 sits at 90 + 435 * 75 = 32715 and is accepted; k
// 76 gives 33150 and throws, leaving the count and the icons unchanged.
void ctrl_Toolbar::AddButton(const tk::Picture& m_Picture) {
    const int k = m_ButtonCount;
    // Icon lefts are 16-bit: past 32767 the button is refused before anything is drawn.
    const long left = long(m_IconLeft) + long(kIconStepTwips) * k;
    if (left > INT16_MAX || left < INT16_MIN)
        throw tk::Error(tk::kErrOverflow, tk::runtimeErrorText(tk::kErrOverflow));
    // Each back is 24 pixels wide at a step of 29, so button k's back starts at 29 * k pixels.
    ctrl::blit(pic_TbrButton, kStep * k, 0, kBack, kBack, pic_Source, 0, 0);
    tk::Image& icon = *img_Icon[size_t(k)];
    icon.setPicture(m_Picture);
    icon.Move(double(left), m_IconTop);
    icon.setVisible(true);
    m_ButtonCount = k + 1;
    // The icon just filled was the spare; a fresh spare keeps img_Icon one longer than the button
    // count.
    addIconElement();
}

void ctrl_Toolbar::AddTooltipText(int m_Index, const std::string& m_Tooltip) {
    if (m_Index < 0 || size_t(m_Index) >= img_Icon.size())
        throw tk::Error(tk::kErrNoSuchControlElement, tk::runtimeErrorText(tk::kErrNoSuchControlElement));
    img_Icon[size_t(m_Index)]->setToolTipText(m_Tooltip);
}

// Copies the plain back (source x 0) under each button and sets m_PlainBacks, so later calls do
// nothing until iconMouseMove lights a back again.
void ctrl_Toolbar::Refresh() {
    if (m_PlainBacks) return;
    pic_TbrButton.Cls();
    for (int i = 0; i < m_ButtonCount; ++i)
        ctrl::blit(pic_TbrButton, kStep * i, 0, kBack, kBack, pic_Source, 0, 0);
    pic_TbrButton.Refresh();
    m_PlainBacks = true;
}

void ctrl_Toolbar::UnloadButtons() {
    // A click handler may unload the buttons from inside the icon's own event.
    while (img_Icon.size() > 1) {
        // Handlers are dropped first so an icon awaiting disposal raises no more mouse events.
        img_Icon.back()->onMouseMove = nullptr;
        img_Icon.back()->onMouseDown = nullptr;
        tk::disposeLater(std::move(img_Icon.back()));
        img_Icon.pop_back();
    }
    // The first icon is kept, only hidden, so it becomes the spare the next AddButton fills; its
    // handlers still carry index 0.
    img_Icon[0]->setVisible(false);
    m_ButtonCount = 0;
}

void ctrl_Toolbar::iconMouseMove(int k, int Button, int Shift, float X, float Y) {
    // Only moves made with no button held light a back.
    if (Button != 0) return;
    int index = k;
    // The host receives copies, so changing them leaves k and the lit back unaffected.
    if (onMouseMove) onMouseMove(index, Button, Shift, X, Y);
    pic_TbrButton.Cls();
    for (int i = 0; i < m_ButtonCount; ++i)
        ctrl::blit(pic_TbrButton, kStep * i, 0, kBack, kBack, pic_Source, i == k ? kBack : 0, 0);
    m_CurrentButton = k;
    // Clearing the flag lets the next Refresh put the plain backs back.
    m_PlainBacks = false;
}

void ctrl_Toolbar::UserControl_Resize() {
    Refresh();
}

// Setters only store the value and report the change; nothing is redrawn or moved until
// DrawToolbar or AddButton uses it.
void ctrl_Toolbar::setSkinPath(const std::string& v) {
    m_SkinPath = v;
    PropertyChanged("SkinPath");
}
void ctrl_Toolbar::setBackColor(tk::Color v) {
    m_BackColor = v;
    PropertyChanged("BackColor");
}
void ctrl_Toolbar::setIconLeft(std::int16_t v) {
    m_IconLeft = v;
    PropertyChanged("IconLeft");
}
void ctrl_Toolbar::setIconTop(std::int16_t v) {
    m_IconTop = v;
    PropertyChanged("IconTop");
}

void ctrl_Toolbar::InitProperties() {
    m_SkinPath = ctrl::defaultSkinPath();
    m_BackColor = 0;
    m_IconLeft = m_IconTop = 90;
}

void ctrl_Toolbar::ReadProperties(const tk::PropertyBag& bag) {
    m_SkinPath = bag.ReadProperty("SkinPath", ctrl::defaultSkinPath());
    // DrawToolbar runs before BackColor is read, so it paints the previous colour and the stored
    // one is applied just after.
    DrawToolbar();
    m_BackColor = bag.ReadProperty<tk::Color>("BackColor", 0);
    pic_TbrButton.setBackColor(m_BackColor);
    m_IconLeft = bag.ReadProperty<std::int16_t>("IconLeft", 90);
    // Only the spare icon moves; icons of buttons already added keep their positions.
    img_Icon[0]->setLeft(m_IconLeft);
    m_IconTop = bag.ReadProperty<std::int16_t>("IconTop", 90);
    img_Icon[0]->setTop(m_IconTop);
}

void ctrl_Toolbar::WriteProperties(tk::PropertyBag& bag) {
    // Each default matches the fallback ReadProperties uses for the same key.
    bag.WriteProperty("SkinPath", m_SkinPath, ctrl::defaultSkinPath());
    bag.WriteProperty<tk::Color>("BackColor", m_BackColor, 0);
    bag.WriteProperty<std::int16_t>("IconLeft", m_IconLeft, 90);
    bag.WriteProperty<std::int16_t>("IconTop", m_IconTop, 90);
}
