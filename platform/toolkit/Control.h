#pragma once
// Base of every control and window. A window is a class whose members are its controls; each
// control is built with its container (the window, a picture box or a user control) and placed in
// the container's twips:
//
//   class frmMixer : public tk::Form {
//       tk::PictureBox picMixer{this};
//       tk::Label lblMon12{&picMixer};
//   public:
//       frmMixer() { picMixer.Move(360, 840, 3375, 2250); lblMon12.Move(1830, 2000, 615, 255); }
//   };
//
// Declare containers before the controls they hold (members are destroyed in reverse order).
// Mouse arguments: Button 1 left, 2 right, 4 middle; Shift 1 shift, 2 ctrl, 4 alt; X and Y in the
// scale of the control's mouse coordinates (see ScaleMode).
#include <memory>
#include <string>

#include "platform/toolkit/Picture.h"

class QRegion;
class QWidget;

namespace tk {

class Form;

inline constexpr int vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4;
inline constexpr int vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4;
inline constexpr int vbDefault = 0, vbSizeWE = 9;

enum class ScaleMode { Twips = 1, Pixels = 3 };

// Drag actions (DragEvents.h tells how a drag ends).
inline constexpr int vbCancelDrag = 0, vbBeginDrag = 1;

class Control {
  public:
    // parent == nullptr only for windows.
    explicit Control(Control* parent);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Place and size in the container's twips (for a window: screen twips). A negative width or
    // height keeps the current one.
    void Move(double left, double top, double width = -1, double height = -1);
    double Left() const { return left_; }
    double Top() const { return top_; }
    double Width() const { return width_; }
    double Height() const { return height_; }
    void setLeft(double v) { Move(v, top_); }
    void setTop(double v) { Move(left_, v); }
    void setWidth(double v) { Move(left_, top_, v, height_); }
    void setHeight(double v) { Move(left_, top_, width_, v); }
    // Size in whole pixels.
    int pixelWidth() const;
    int pixelHeight() const;

    // The control's own visibility (true even while its window is hidden).
    bool Visible() const { return visible_; }
    virtual void setVisible(bool v);
    bool Enabled() const { return enabled_; }
    virtual void setEnabled(bool v);
    // 0: in front of its siblings, 1: behind them.
    void ZOrder(int position = 0);
    // Repaint at once.
    virtual void Refresh();
    void setToolTipText(const std::string& text);
    // The pointer shown over the control: vbDefault or vbSizeWE (the west-east sizing arrow).
    void setMousePointer(int pointer);
    // The control's left edge in screen pixels (mouse X plus this gives the pointer's screen X).
    int screenLeftPixels() const;

    // Starts (vbBeginDrag) or cancels (vbCancelDrag) a drag of this control inside the program;
    // returns at once, the drag follows the pointer until the button is released.
    void Drag(int action = vbBeginDrag);
    // The picture that follows the pointer during a drag.
    const tk::Picture& DragIcon() const { return dragIcon_; }
    void setDragIcon(const tk::Picture& p) { dragIcon_ = p; }

    Control* Parent() const { return parent_; }
    // The window this control lies on (itself for a window).
    Form* parentForm();
    // The control's widget, once made (nullptr after the window system destroyed it).
    QWidget* widget() const;

    // Scale of the mouse coordinates this control reports: its own for containers, otherwise the
    // container's.
    virtual ScaleMode mouseScale() const;

    // Called by the control's widget (pixels relative to the widget). Public so that the widget
    // helpers and the test helpers can reach them.
    virtual void widgetMouseDown(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {}
    virtual void widgetMouseMove(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {}
    virtual void widgetMouseUp(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {}
    virtual void widgetDblClick(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {}
    virtual void widgetShown() {}
    virtual void widgetHidden() {}
    // Paints the widget; the default paints nothing.
    virtual void widgetPaint(QWidget* /*w*/, const QRegion& /*region*/) {}
    // The window system resized the widget (a window maximised or restored).
    void widgetResized(int widthPx, int heightPx);
    // A window's close request; false keeps it open.
    virtual bool widgetClose() { return true; }
    // A window became active or changed its state (normal, minimised, maximised).
    virtual void widgetActivated() {}
    virtual void widgetStateChanged() {}

  protected:
    // Subclasses create their widget (parented to containerWidget()) and hand it over here.
    void attach(QWidget* w);
    QWidget* containerWidget() const { return parent_ ? parent_->widget() : nullptr; }
    // After the pixel size changed.
    virtual void sizeChanged() {}
    // Pixels to the control's mouse scale.
    float toMouseX(double px) const;
    float toMouseY(double px) const;

  private:
    void applyGeometry();

    struct WidgetRef;  // a guarded pointer to the widget

    Control* parent_;
    std::unique_ptr<WidgetRef> widget_;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    tk::Picture dragIcon_;
};

}  // namespace tk
