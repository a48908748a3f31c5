#pragma once
// Test helpers: mouse and key input sent to a control's widget through the real event path
// (coordinates in pixels relative to the control). Nothing goes through the window system.
//
//   tk::sim::mouseDown(sldPitch, tk::vbLeftButton, 5, 40);
//   tk::sim::mouseMove(sldPitch, tk::vbLeftButton, 5, 60);
//   tk::sim::mouseUp(sldPitch, tk::vbLeftButton, 5, 60);
//   tk::sim::keyDown(txtFadeSpeed, '5');
namespace tk {
class Control;
}

namespace tk::sim {

void mouseDown(Control& c, int button, double x, double y, int shift = 0);
// buttons: the buttons held during the move.
void mouseMove(Control& c, int buttons, double x, double y, int shift = 0);
void mouseUp(Control& c, int button, double x, double y, int shift = 0);
// Press and release at one point.
void click(Control& c, double x = 1, double y = 1, int button = 1);
// A key press (Qt key code, or a character such as '5') with its text, then its release.
void keyDown(Control& c, int qtKey, int shift = 0);

}  // namespace tk::sim
