/*
 * Calls createWidget when a picture box is constructed, then passes each of its four widget mouse
 * callbacks to the matching raise call, naming this box as the sender.
 */
#include "platform/toolkit/PictureBox.h"

namespace tk {

PictureBox::PictureBox(Control* parent) : Surface(parent) {
    createWidget();
}

void PictureBox::widgetMouseDown(int b, int s, double x, double y) {
    raiseMouseDown(*this, b, s, x, y);
}
void PictureBox::widgetMouseMove(int b, int s, double x, double y) {
    raiseMouseMove(*this, b, s, x, y);
}
void PictureBox::widgetMouseUp(int b, int s, double x, double y) {
    raiseMouseUp(*this, b, s, x, y);
}
void PictureBox::widgetDblClick(int b, int s, double x, double y) {
    raiseDblClick(*this, b, s, x, y);
}

}  // namespace tk
