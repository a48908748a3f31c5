/*
 * Keeps an integer value between m_Min and m_Max and shows it as a thumb picture on a rail, all
 * drawn in pixels. placeThumb turns the value into the thumb's left or top, while a drag runs the
 * other way: dragTo moves the thumb under the pointer, PositionToValue turns that place into a
 * value and snaps the thumb onto it, and setValue stores it and raises the events. m_Range must
 * equal m_Max minus m_Min for both conversions, so every path that changes a bound also updates
 * it. UserControl_Resize sizes the control to its pictures, places the thumb and groove, then
 * redraws.
 */
#include "controls/vexSlider.h"

#include "platform/toolkit/Error.h"
#include "platform/toolkit/Round.h"
#include "platform/toolkit/Screen.h"

#if __has_include("assets/Resources.h")
#include "assets/Resources.h"
// Set only when the resource header exists, enabling the compiled-in thumb icon.
#define VEX_HAVE_RESOURCES 1
#endif

using tk::R;

namespace {
constexpr tk::Color kDefaultBackColor = tk::kButtonFace;  // &H8000000F

// Maps rail styles 0 to 4 to edge kinds for DrawEdge; style 4 draws with kind 0, and any other
// style clears draw so no edge is drawn.
unsigned edgeKindOf(int railStyle, bool& draw) {
    draw = true;
    switch (railStyle) {
        case 0:
            return tk::EDGE_SUNKEN;
        case 1:
            return tk::EDGE_RAISED;
        case 2:
            return tk::BDR_SUNKENOUTER;
        case 3:
            return tk::BDR_RAISEDINNER;
        case 4:
            return 0;
        default:
            draw = false;
            return 0;
    }
}
}  // namespace

// Twips per pixel are read once here and used to turn pixel sizes back into twips in
// UserControl_Resize.
vexSlider::vexSlider(tk::Control* parent)
    : tk::UserControl(parent),
      m_TwipsPerPixelX(tk::Screen::TwipsPerPixelX()),
      m_TwipsPerPixelY(tk::Screen::TwipsPerPixelY()) {
    setScaleMode(tk::ScaleMode::Pixels);
    tk::Surface::setBackColor(kDefaultBackColor);
}

tk::Picture vexSlider::defaultSliderIcon() {
#ifdef VEX_HAVE_RESOURCES
    try {
        return tk::LoadPicture(deckmora::resources::kSliderIcon);
    } catch (const tk::Error&) {
        // The compiled-in picture would not decode: the slider is placed without a thumb picture
        // (an empty one, below) rather than failing the window that places it.
    }
#endif
    // Without the resource header this returns an empty picture, so a new slider has no thumb
    // image.
    return tk::Picture();
}

// Only UserControl_MouseDown reads this flag; setters, MouseUp and onClick are unaffected by it.
void vexSlider::setEnabled(bool v) {
    m_Enabled = v;
}

// Redraws at once so the new colour shows under the rail and thumb.
void vexSlider::setBackColor(tk::Color c) {
    tk::Surface::setBackColor(c);
    DrawSlider();
}

// A max equal to or below the minimum is refused before anything changes, so m_Range is only
// updated for an accepted bound.
void vexSlider::setMax(int v) {
    if (m_Min >= v) throw tk::Error(tk::kErrInvalidPropertyValue);
    m_Max = v;
    m_Range = m_Max - m_Min;
}

// The value moves to the new minimum through setValue, which may raise events; placeThumb then
// runs with an offset of 0, so m_Range not yet being updated does not change where the thumb goes.
void vexSlider::setMin(int v) {
    if (v >= m_Max) throw tk::Error(tk::kErrInvalidPropertyValue);
    m_Min = v;
    setValue(v);
    m_Range = m_Max - m_Min;
}

void vexSlider::setValue(int v) {
    if (!trySetValue(v)) throw tk::Error(tk::kErrInvalidPropertyValue);
}

// m_Value is stored even when it equals m_LastValue, but placing, drawing and events happen only
// on a change. Example with 0..10 and last value 3: trySetValue(10) places and draws the thumb,
// then raises onValueChanged and onArrivedLast; a second trySetValue(10) returns true and raises
// nothing.
bool vexSlider::trySetValue(int v) {
    if (v < m_Min || v > m_Max) return false;
    m_Value = v;
    if (v == m_LastValue) return true;
    // While dragging, PositionToValue has already placed the thumb, so it is not moved again here.
    if (!m_Dragging) placeThumb();
    DrawSlider();
    m_LastValue = v;
    if (onValueChanged) onValueChanged();
    if (m_Value == m_Max && onArrivedLast) onArrivedLast();
    if (m_Value == m_Min && onArrivedFirst) onArrivedFirst();
    return true;
}

// The thumb goes back to the minimum end before the new layout is computed.
void vexSlider::setOrientation(int v) {
    m_Orientation = v;
    ResetThumb();
    UserControl_Resize();
}

// Rail style and both pictures decide the control's size, so each of these setters re-runs the
// layout.
void vexSlider::setRailStyle(int v) {
    m_RailStyle = v;
    UserControl_Resize();
}

void vexSlider::setSliderIcon(const tk::Picture& p) {
    m_SliderIcon = p;
    UserControl_Resize();
}

void vexSlider::setRailPicture(const tk::Picture& p) {
    m_RailPicture = p;
    UserControl_Resize();
}

void vexSlider::setShowValueTip(bool v) {
    m_ShowValueTip = v;
}

// Example, horizontal: range 0..10, value 5, width 100 and a thumb 16 wide give left 5 * 84 / 10 =
// 42. Vertical measures from the bottom: height 52, thumb 16, value 5 give top 36 - 18 = 18, and
// the minimum sits at top 36. Other orientations leave the thumb where it is.
void vexSlider::placeThumb() {
    // A range of 0 leaves the thumb where it is.
    if (m_Range == 0) return;
    const double offset = static_cast<double>(m_Value) - m_Min;
    if (m_Orientation == 0) {
        m_SliderLeft = static_cast<float>(offset * (W() - thumbWidth()) / m_Range);
    } else if (m_Orientation == 1) {
        m_SliderTop = static_cast<float>(H() - thumbHeight() - offset * (H() - thumbHeight()) / m_Range);
    }
}

// Inverse of placeThumb. Example: left 40 on a track of 84 with range 0..10 gives 40 / 84 * 10 =
// 4.76, rounded to 5, which then snaps the thumb to left 42.
int vexSlider::PositionToValue() {
    int v = m_Value;
    if (m_Orientation == 0) {
        const int track = W() - thumbWidth();
        if (track <= 0) return m_Value;  // no track: the position gives no value
        v = R(m_SliderLeft / static_cast<double>(track) * m_Range + m_Min);
    } else if (m_Orientation == 1) {
        const int track = H() - thumbHeight();
        if (track <= 0) return m_Value;
        v = R((track - m_SliderTop) / static_cast<double>(track) * m_Range + m_Min);
    }
    if (v < m_Min) v = m_Min;
    if (v > m_Max) v = m_Max;
    // The thumb always rests on a value position.
    const int keep = m_Value;
    // m_Value is borrowed for placeThumb and restored, so only the setValue that follows stores
    // the new value.
    m_Value = v;
    placeThumb();
    m_Value = keep;
    return v;
}

// The grab offset keeps the same point of the thumb under the pointer; the thumb is held between 0
// and the end of the track before its place becomes a value.
void vexSlider::dragTo(float x, float y) {
    if (m_Orientation == 0) {
        float left = x - m_GrabX;
        const float maxLeft = static_cast<float>(W() - thumbWidth());
        if (left > maxLeft) left = maxLeft;
        if (left < 0) left = 0;
        m_SliderLeft = left;
    } else if (m_Orientation == 1) {
        float top = y - m_GrabY;
        const float maxTop = static_cast<float>(H() - thumbHeight());
        if (top > maxTop) top = maxTop;
        if (top < 0) top = 0;
        m_SliderTop = top;
    } else {
        return;
    }
    setValue(PositionToValue());
}

void vexSlider::UserControl_MouseDown(int Button, int Shift, float X, float Y) {
    if (!m_Enabled || Button != tk::vbLeftButton) return;
    // Set before dragTo so the value change that follows leaves the thumb where PositionToValue
    // snapped it.
    m_Dragging = true;
    const bool onThumb = X >= m_SliderLeft && X < m_SliderLeft + thumbWidth() && Y >= m_SliderTop &&
                         Y < m_SliderTop + thumbHeight();
    if (onThumb) {
        m_GrabX = X - m_SliderLeft;
        m_GrabY = Y - m_SliderTop;
    } else {
        // The thumb's centre jumps under the pointer.
        m_GrabX = thumbWidth() / 2.0f;
        m_GrabY = thumbHeight() / 2.0f;
        dragTo(X, Y);
    }
    if (m_ShowValueTip) ShowTip();
    if (onMouseDown) onMouseDown(Shift);
}

void vexSlider::UserControl_MouseMove(int, int, float X, float Y) {
    if (m_Dragging) dragTo(X, Y);
}

// onClick fires for any left release inside the control, even when disabled or when no drag began;
// onMouseUp only ends a drag that MouseDown started.
void vexSlider::UserControl_MouseUp(int Button, int Shift, float X, float Y) {
    const bool inside = X >= 0 && X < W() && Y >= 0 && Y < H();
    if (inside && Button == tk::vbLeftButton && onClick) onClick();
    const bool wasDragging = m_Dragging;
    m_Dragging = false;
    if (wasDragging && onMouseUp) onMouseUp(Shift);
}

// With a rail picture the control takes the rail's length plus 4 (2 pixels at each end, matching
// where DrawSlider paints it) and the larger of rail and thumb across; without one the cross size
// snaps to the thumb and a zero length becomes one thumb.
void vexSlider::UserControl_Resize() {
    const bool railPic = usesRailPicture();
    const int rw = m_RailPicture.Width(), rh = m_RailPicture.Height();
    const int tw = thumbWidth(), th = thumbHeight();
    if (m_Orientation == 0 || m_Orientation == 1) {
        const bool horizontal = m_Orientation == 0;
        int w = W(), h = H();
        if (railPic) {
            if (horizontal) {
                w = rw + 4;
                h = rh > th ? rh : th;
            } else {
                w = rw > tw ? rw : tw;
                h = rh + 4;
            }
        } else if (horizontal) {
            if (w == 0) w = tw;
            h = th;
        } else {
            if (h == 0) h = th;
            w = tw;
        }
        // Sizes go to the host in twips, each axis with its own factor.
        if (w != W() || h != H())
            Move(Left(), Top(), static_cast<double>(w) * m_TwipsPerPixelX,
                 static_cast<double>(h) * m_TwipsPerPixelY);

        // Across the rail the thumb is centred on a thicker rail picture, otherwise it sits at 0.
        if (horizontal)
            m_SliderTop = railPic && rh > th ? (rh - th) / 2.0f : 0.0f;
        else
            m_SliderLeft = railPic && rw > tw ? (rw - tw) / 2.0f : 0.0f;
        placeThumb();

        // The groove is 4 pixels thick, centred across the thumb, and runs between the thumb's
        // centres at the two ends plus 2 pixels beyond each. Example, horizontal, thumb 16 x 16,
        // width 100: top 6, bottom 10, left 6, right 94.
        if (horizontal) {
            m_EdgeRect.Top = R((th - 4) / 2.0);
            m_EdgeRect.Bottom = m_EdgeRect.Top + 4;
            m_EdgeRect.Left = R(tw / 2.0 - 2);
            m_EdgeRect.Right = R(m_EdgeRect.Left + W() - tw + 4.0);
        } else {
            m_EdgeRect.Top = R(th / 2.0 - 2);
            m_EdgeRect.Bottom = R(m_EdgeRect.Top + H() - th + 4.0);
            m_EdgeRect.Left = R((tw - 4) / 2.0);
            m_EdgeRect.Right = m_EdgeRect.Left + 4;
        }
    }
    DrawSlider();
}

// Draws when the control is first shown.
void vexSlider::UserControl_Show() {
    DrawSlider();
}

void vexSlider::DrawSlider() {
    Cls();
    // Style 99 paints the rail picture 2 pixels from the left or top edge and centred across; with
    // no rail picture it draws no rail at all.
    if (m_RailStyle == 99) {
        if (!m_RailPicture.isNull()) {
            if (m_Orientation == 0)
                PaintPicture(m_RailPicture, 2, (H() - m_RailPicture.Height()) / 2.0);
            else if (m_Orientation == 1)
                PaintPicture(m_RailPicture, (W() - m_RailPicture.Width()) / 2.0, 2);
        }
    } else {
        bool draw;
        const unsigned kind = edgeKindOf(m_RailStyle, draw);
        if (draw) DrawEdge(m_EdgeRect, kind, tk::BF_RECT);
    }
    // The thumb is painted last, over the rail.
    PaintPicture(m_SliderIcon, m_SliderLeft, m_SliderTop);
    if (m_ShowValueTip && m_Dragging) ShowTip();
}

// Puts the thumb at the minimum end: the left for horizontal, the bottom for vertical; other
// orientations leave it.
void vexSlider::ResetThumb() {
    if (m_Orientation == 0) {
        m_SliderLeft = 0;
        m_SliderTop = 0;
    } else if (m_Orientation == 1) {
        m_SliderLeft = 0;
        m_SliderTop = static_cast<float>(H() - thumbHeight());
    }
}

// A newly placed slider: vertical, range 0..10, 525 x 780 twips, thumb at the bottom.
void vexSlider::InitProperties() {
    m_Enabled = true;
    m_Orientation = 1;
    m_RailStyle = 0;
    m_ShowValueTip = true;
    m_Min = 0;
    m_Max = 10;
    m_Value = 0;
    m_Range = 10;
    m_LastValue = 0;
    m_SliderIcon = defaultSliderIcon();
    Move(Left(), Top(), 525, 780);
    ResetThumb();
}

// Stored values are taken without range checks and nothing is drawn here; the thumb place is
// computed from them and later layout redraws. m_LastValue matches the read value, so setting that
// value again raises no events.
void vexSlider::ReadProperties(const tk::PropertyBag& bag) {
    tk::Surface::setBackColor(bag.ReadProperty("BackColor", kDefaultBackColor));
    m_Enabled = bag.ReadProperty("Enabled", true);
    m_Orientation = bag.ReadProperty("Orientation", 1);
    m_RailStyle = bag.ReadProperty("RailStyle", 0);
    m_ShowValueTip = bag.ReadProperty("ShowValueTip", true);
    m_Min = bag.ReadProperty("Min", 0);
    m_Max = bag.ReadProperty("Max", 10);
    m_Value = bag.ReadProperty("Value", 0);
    m_SliderIcon = bag.ReadProperty("SliderIcon", tk::Picture());
    m_RailPicture = bag.ReadProperty("RailPicture", tk::Picture());
    m_Range = m_Max - m_Min;
    m_LastValue = m_Value;
    // Both formulas, whatever the orientation.
    if (m_Range != 0) {
        const double offset = static_cast<double>(m_Value) - m_Min;
        m_SliderLeft = static_cast<float>(offset * (W() - thumbWidth()) / m_Range);
        m_SliderTop = static_cast<float>(H() - thumbHeight() - offset * (H() - thumbHeight()) / m_Range);
    }
}

// Each default matches the fallback ReadProperties uses for the same key.
void vexSlider::WriteProperties(tk::PropertyBag& bag) {
    bag.WriteProperty("BackColor", tk::Surface::BackColor(), kDefaultBackColor);
    bag.WriteProperty("Enabled", m_Enabled, true);
    bag.WriteProperty("SliderIcon", m_SliderIcon, tk::Picture());
    bag.WriteProperty("Orientation", m_Orientation, 1);
    bag.WriteProperty("RailPicture", m_RailPicture, tk::Picture());
    bag.WriteProperty("RailStyle", m_RailStyle, 0);
    bag.WriteProperty("ShowValueTip", m_ShowValueTip, true);
    bag.WriteProperty("Min", m_Min, 0);
    bag.WriteProperty("Max", m_Max, 10);
    bag.WriteProperty("Value", m_Value, 0);
}
