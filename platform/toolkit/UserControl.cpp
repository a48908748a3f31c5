/*
 * Forwards the surface's widget events to the component's UserControl_* hooks: showing and
 * resizing run Surface's own handling before the hook, and mouse positions pass through
 * toMouseX/toMouseY first.
 */
#include "platform/toolkit/UserControl.h"

#include "platform/toolkit/Form.h"
#include "platform/toolkit/Screen.h"

namespace tk {

UserControl::UserControl(Control* parent) : Surface(parent) {
    createWidget();
}

void UserControl::widgetMouseDown(int b, int s, double x, double y) {
    // A press first makes the control's window the active form, when it has one.
    if (Form* f = parentForm()) Screen::setActiveForm(f);
    UserControl_MouseDown(b, s, toMouseX(x), toMouseY(y));
}
void UserControl::widgetMouseMove(int b, int s, double x, double y) {
    UserControl_MouseMove(b, s, toMouseX(x), toMouseY(y));
}
void UserControl::widgetMouseUp(int b, int s, double x, double y) {
    UserControl_MouseUp(b, s, toMouseX(x), toMouseY(y));
}

void UserControl::widgetShown() {
    Surface::widgetShown();
    UserControl_Show();
}

void UserControl::widgetHidden() {
    UserControl_Hide();
}

void UserControl::sizeChanged() {
    Surface::sizeChanged();
    UserControl_Resize();
}

}  // namespace tk
