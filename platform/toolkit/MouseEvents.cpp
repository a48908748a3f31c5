/*
 * Turns positions in pixels relative to a control into its mouse scale and runs the caller's
 * handlers. A left press is remembered in leftPressed_, so a left release inside the control that
 * follows it raises onClick after onMouseUp. A press also makes the control's form the active one.
 */
#include "platform/toolkit/MouseEvents.h"

#include "platform/toolkit/Control.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Screen.h"

namespace tk {
namespace {
struct Coords {
    float x, y;
};

Coords convert(const Control& c, double x, double y) {
    // In twips scale each pixel coordinate is multiplied by the screen's twips per pixel: with 15,
    // (10, 4) becomes (150, 60).
    if (c.mouseScale() == ScaleMode::Pixels) return {static_cast<float>(x), static_cast<float>(y)};
    return {static_cast<float>(x * Screen::TwipsPerPixelX()),
            static_cast<float>(y * Screen::TwipsPerPixelY())};
}
}  // namespace

void MouseEvents::raiseMouseDown(Control& c, int button, int shift, double x, double y) {
    if (Form* f = c.parentForm()) Screen::setActiveForm(f);
    if (button == vbLeftButton) leftPressed_ = true;
    Coords p = convert(c, x, y);
    if (onMouseDown) onMouseDown(button, shift, p.x, p.y);
}

void MouseEvents::raiseMouseMove(Control& c, int button, int shift, double x, double y) {
    Coords p = convert(c, x, y);
    if (onMouseMove) onMouseMove(button, shift, p.x, p.y);
}

void MouseEvents::raiseMouseUp(Control& c, int button, int shift, double x, double y) {
    Coords p = convert(c, x, y);
    // Click needs a left press on this control since its last left release; the flag is cleared on
    // every left release.
    const bool wasLeft = leftPressed_ && button == vbLeftButton;
    if (button == vbLeftButton) leftPressed_ = false;
    if (onMouseUp) onMouseUp(button, shift, p.x, p.y);
    // The inside test uses the raw pixel position, before conversion, against the control's pixel
    // size.
    const bool inside = x >= 0 && y >= 0 && x < c.pixelWidth() && y < c.pixelHeight();
    if (wasLeft && inside && onClick) onClick();
}

void MouseEvents::raiseDblClick(Control&, int button, int, double, double) {
    // The second press of a double click has already come as MouseDown (see ControlWidget).
    if (button == vbLeftButton) leftPressed_ = true;
    if (onDblClick) onDblClick();
}

}  // namespace tk
