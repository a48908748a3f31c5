#pragma once
// KnobCtrl: the program's rotary control for a value from 0 to 100. A title above, a round face
// with a dot on a 270-degree arc (0 lower left, 50 straight up, 100 lower right) and the number
// below. Dragging vertically over the face with any button turns it, one step per pixel.
//
// The knob raises onValueChanged every time code or the mouse applies a value, also when the value
// did not change, and at creation and after its properties are read or written. Showing the knob
// and repainting its face draw the dot at the held value again but announce it only when it was
// not announced yet: a knob at rest raises nothing. Handlers must give the same result when run
// again with the same value.
//
//   KnobCtrl knbMasterVol{&picMixer};
//   knbMasterVol.ReadProperties(tk::PropertyBag{{"title", "Master"}, {"value", "75"}});
//   knbMasterVol.Move(2640, 1200, 615, 975);
//   knbMasterVol.onValueChanged = [this](short value) { knbMasterVol_valueChanged(value); };
#include <functional>
#include <string>

#include "platform/toolkit/Label.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/UserControl.h"

class KnobCtrl : public tk::UserControl {
  public:
    explicit KnobCtrl(tk::Control* parent);

    // Public members, in the order other windows know them.
    // Applies a value; the caller's variable receives it limited to 0 .. 100.
    void setValue(short& v);
    void setValue(short&& v) { setValue(v); }
    const std::string& Title() const { return lblTitle.Caption(); }
    void Title(const std::string& text) { lblTitle.Caption(text); }
    short value() const;
    // Stores the number and applies it (out-of-range numbers end at 0 or 100).
    void value(int v);
    bool showValue() const { return m_ShowValue; }
    void showValue(bool v);

    // Event: the value just applied. Changing the argument has no effect on the knob.
    std::function<void(short value)> onValueChanged;

    // Repaints the face (the dot at the held value).
    void Refresh() override;

    void InitProperties() override;
    void ReadProperties(const tk::PropertyBag& bag) override;
    void WriteProperties(tk::PropertyBag& bag) override;

    // The dot's centre for the value shown (pixels on the face).
    double dotX() const { return m_DotX; }
    double dotY() const { return m_DotY; }
    const tk::PictureBox& face() const { return picKnob; }

    // The built-in 40 x 40 face.
    static tk::Picture defaultFace();

  protected:
    void UserControl_Show() override;
    void UserControl_Resize() override;

  private:
    void DrawPointer(int theta);
    void showNumberIfWhole();
    // Applies the held value; without `announce` an already announced value is only drawn.
    void applyHeld(bool announce);

    tk::Label lblTitle;
    tk::PictureBox picKnob;
    tk::Label lblValue;
    std::string m_ValueText = "0";
    bool m_ShowValue = true;
    bool m_Dragging = false;
    short m_LastY = 0;
    short m_Announced = -1;  // the value last raised in onValueChanged (-1: none yet)
    double m_DotX = 0, m_DotY = 0;
};
