#include "controls/KnobCtrl.h"

#include <cmath>
#include <cstdlib>

#include "platform/toolkit/Error.h"
#include "platform/toolkit/Round.h"
#include "platform/toolkit/Screen.h"

#if __has_include("assets/Resources.h")
#include "assets/Resources.h"
#define KNOB_HAVE_RESOURCES 1
#endif

using tk::R;

namespace {
constexpr tk::Color kKnobBack = 0x404040;
constexpr tk::Color kKnobText = 0xC0C0C0;
constexpr double kPi = 3.14159265358979;

short clampValue(long v) {
    return static_cast<short>(v < 0 ? 0 : v > 100 ? 100 : v);
}

// The held decimal text as a number; a text that is no number counts as 0.
long parseHeld(const std::string& text) {
    char* end = nullptr;
    double d = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(d)) return 0;
    return static_cast<long>(tk::roundHalfEven(d < -1e6 ? -1e6 : d > 1e6 ? 1e6 : d));
}
}  // namespace

KnobCtrl::KnobCtrl(tk::Control* parent)
    : tk::UserControl(parent), lblTitle(this), picKnob(this), lblValue(this) {
    setScaleMode(tk::ScaleMode::Pixels);
    tk::Surface::setBackColor(kKnobBack);
    Move(0, 0, 615, 990);

    // The parts keep their places whatever size the host gives the knob.
    tk::Font small{"Tahoma", 6.75, false};
    tk::Font bold{"Tahoma", 6.75, true};
    lblTitle.Move(0, 0, 615, 255);
    lblTitle.setAlignment(tk::vbCenter);
    lblTitle.setForeColor(kKnobText);
    lblTitle.setFont(bold);
    lblTitle.setBackStyle(tk::vbTransparent);

    picKnob.Move(0, 180, 615, 615);
    picKnob.setScaleMode(tk::ScaleMode::Pixels);
    picKnob.setAutoRedraw(false);
    picKnob.setBackColor(kKnobBack);
    picKnob.setPicture(defaultFace());
    // A repaint draws the dot at the held value again; it announces only a value not yet announced.
    picKnob.onPaint = [this] { applyHeld(false); };
    picKnob.onMouseDown = [this](int, int, float, float) { m_Dragging = true; };
    picKnob.onMouseMove = [this](int, int, float, float Y) {
        if (m_Dragging) {
            short v = static_cast<short>(R(value() + (m_LastY - static_cast<double>(Y))));
            setValue(v);
        }
        m_LastY = static_cast<short>(R(Y));
    };
    picKnob.onMouseUp = [this](int, int, float, float) { m_Dragging = false; };

    lblValue.Move(0, 780, 615, 255);
    lblValue.setAlignment(tk::vbCenter);
    lblValue.setForeColor(kKnobText);
    lblValue.setFont(small);
    lblValue.setBackStyle(tk::vbTransparent);
    showNumberIfWhole();

    applyHeld(true);  // creation applies the held "0"
}

tk::Picture KnobCtrl::defaultFace() {
#ifdef KNOB_HAVE_RESOURCES
    try {
        return tk::LoadPicture(deckmora::resources::kKnobFace);
    } catch (const tk::Error&) {
        // The compiled-in picture would not decode: the knob is placed without a face (an empty
        // picture, below) rather than failing the window that places it.
    }
#endif
    return tk::Picture();
}

short KnobCtrl::value() const {
    return clampValue(parseHeld(m_ValueText));
}

void KnobCtrl::value(int v) {
    m_ValueText = std::to_string(v);
    short s = clampValue(v);
    setValue(s);
}

void KnobCtrl::applyHeld(bool announce) {
    short v = value();
    if (announce || v != m_Announced) {
        setValue(v);
        return;
    }
    // Nothing changed: the dot and the number show the held value, and nobody is told again.
    DrawPointer(R(270.0 / 100.0 * v + 45.0));
    lblValue.Caption(m_ValueText);
}

void KnobCtrl::setValue(short& v) {
    if (v < 0) v = 0;
    if (v > 100) v = 100;
    m_ValueText = std::to_string(v);
    m_Announced = v;
    if (onValueChanged) onValueChanged(v);
    DrawPointer(R(270.0 / 100.0 * v + 45.0));
    lblValue.Caption(m_ValueText);
}

void KnobCtrl::DrawPointer(int theta) {
    picKnob.Cls();
    const double cx = picKnob.pixelWidth() / 2.0f - 1.0f;
    const double cy = R(picKnob.pixelHeight() / 2.0 - 1.0);
    m_DotX = cx - 10.0 * std::sin(theta * kPi / 180.0);
    m_DotY = cy + 10.0 * std::sin((90.0 - theta) * kPi / 180.0);
    picKnob.Circle(m_DotX, m_DotY, 2, tk::RGB(220, 220, 220));
    picKnob.Circle(m_DotX, m_DotY, 1, 0xFFFFFF);
}

void KnobCtrl::Refresh() {
    // The knob's own surface keeps its drawing; only the face paints (and applies) anew.
    picKnob.Refresh();
}

void KnobCtrl::showValue(bool v) {
    m_ShowValue = v;
    showNumberIfWhole();
}

// A host that makes the knob shorter than its number's place (the mixer's monitor knob) cuts the
// number off: then it shows none of it rather than the top of its digits.
void KnobCtrl::showNumberIfWhole() {
    const int room = pixelHeight() - tk::Screen::toPixelsY(lblValue.Top());
    lblValue.setVisible(m_ShowValue && room >= tk::Canvas::TextHeight("0", lblValue.Font()));
}

void KnobCtrl::UserControl_Resize() {
    showNumberIfWhole();
}

void KnobCtrl::UserControl_Show() {
    applyHeld(false);
}

void KnobCtrl::InitProperties() {
    lblTitle.Caption("Caption");
    m_ValueText = std::to_string(0);
    lblValue.Caption("0");
}

void KnobCtrl::ReadProperties(const tk::PropertyBag& bag) {
    m_ValueText = bag.ReadProperty("value", "0");
    showValue(bag.ReadProperty("showValue", true));
    Title(bag.ReadProperty("title", "Title"));
    applyHeld(true);
}

void KnobCtrl::WriteProperties(tk::PropertyBag& bag) {
    bag.WriteProperty("value", m_ValueText, "0");
    bag.WriteProperty("showValue", showValue(), true);
    bag.WriteProperty("title", Title(), "Title");
    applyHeld(true);
}
