#pragma once
// vexSlider: the program's linear value control. An integer value between min and max, shown as a
// thumb picture travelling along a rail (an edge groove or a rail picture), horizontal (minimum at
// the left) or vertical (minimum at the bottom). Drawing and mouse coordinates are pixels.
//
// A window places one with its stored design data, then sizes it:
//   vexSlider sldXFader{this};
//   sldXFader.ReadProperties(tk::PropertyBag{{"Orientation", 0}, {"RailStyle", 99}, {"Min", -100},
//                                            {"Max", 100}, {"SliderIcon", thumb}, {"RailPicture", rail}});
//   sldXFader.Move(960, 6120, 2070, 465);
//   sldXFader.onValueChanged = [this] { sldXFader_valueChanged(); };
// Setting value, min or max against the range throws tk::Error 380 and changes nothing;
// trySetValue sets a value only where it lies within the range and says whether it did.
#include <functional>

#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Picture.h"
#include "platform/toolkit/UserControl.h"

class vexSlider : public tk::UserControl {
  public:
    explicit vexSlider(tk::Control* parent);

    // Public members, in the order other windows know them.
    bool Enabled() const { return m_Enabled; }
    void setEnabled(bool v) override;  // stored only: the control stays live for Click
    tk::Color BackColor() const { return tk::Surface::BackColor(); }
    void setBackColor(tk::Color c);
    int max() const { return m_Max; }
    void setMax(int v);
    int min() const { return m_Min; }
    void setMin(int v);
    int value() const { return m_Value; }
    void setValue(int v);
    // As setValue, but a value outside min..max is refused with false, changing nothing.
    bool trySetValue(int v);
    int Orientation() const { return m_Orientation; }
    void setOrientation(int v);
    int RailStyle() const { return m_RailStyle; }
    void setRailStyle(int v);
    const tk::Picture& SliderIcon() const { return m_SliderIcon; }
    void setSliderIcon(const tk::Picture& p);
    const tk::Picture& RailPicture() const { return m_RailPicture; }
    void setRailPicture(const tk::Picture& p);
    bool ShowValueTip() const { return m_ShowValueTip; }
    void setShowValueTip(bool v);

    // Events, in declaration order.
    std::function<void()> onClick;
    std::function<void()> onArrivedFirst;
    std::function<void()> onArrivedLast;
    std::function<void()> onValueChanged;
    std::function<void(int Shift)> onMouseDown;
    std::function<void(int Shift)> onMouseUp;

    void DrawSlider();
    void ResetThumb();

    // Component life cycle.
    void InitProperties() override;
    void ReadProperties(const tk::PropertyBag& bag) override;
    void WriteProperties(tk::PropertyBag& bag) override;

    // Where the thumb rests and the groove runs (pixels).
    float thumbLeft() const { return m_SliderLeft; }
    float thumbTop() const { return m_SliderTop; }
    const tk::RECT& edgeRect() const { return m_EdgeRect; }
    bool isDragging() const { return m_Dragging; }

    // The built-in 16 x 16 thumb icon of a newly placed slider.
    static tk::Picture defaultSliderIcon();

  protected:
    void UserControl_Resize() override;
    void UserControl_Show() override;
    void UserControl_MouseDown(int Button, int Shift, float X, float Y) override;
    void UserControl_MouseMove(int Button, int Shift, float X, float Y) override;
    void UserControl_MouseUp(int Button, int Shift, float X, float Y) override;

  private:
    void placeThumb();
    void dragTo(float x, float y);
    int PositionToValue();
    void ShowTip() {}  // the value tip was never built: switching it has no visible effect
    bool usesRailPicture() const { return m_RailStyle == 99 && !m_RailPicture.isNull(); }
    int thumbWidth() const { return m_SliderIcon.Width(); }
    int thumbHeight() const { return m_SliderIcon.Height(); }
    int W() const { return pixelWidth(); }
    int H() const { return pixelHeight(); }

    int m_Value = 0;
    int m_Min = 0;
    int m_Max = 10;
    int m_Range = 10;
    int m_LastValue = 0;
    int m_Orientation = 1;
    int m_RailStyle = 0;
    bool m_Enabled = true;
    bool m_ShowValueTip = true;
    bool m_Dragging = false;
    float m_GrabX = 0, m_GrabY = 0;
    int m_TwipsPerPixelX, m_TwipsPerPixelY;
    tk::RECT m_EdgeRect;
    tk::Picture m_SliderIcon;
    float m_SliderLeft = 0, m_SliderTop = 0;
    tk::Picture m_RailPicture;
};
