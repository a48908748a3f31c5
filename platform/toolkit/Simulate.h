#pragma once
// Test helpers: mouse and key input sent to a control's widget through the real event path
// (coordinates in pixels relative to the control). Nothing goes through the window system.
//
//   tk::sim::mouseDown(sldPitch, tk::vbLeftButton, 5, 40);
//   tk::sim::mouseMove(sldPitch, tk::vbLeftButton, 5, 60);
//   tk::sim::mouseUp(sldPitch, tk::vbLeftButton, 5, 60);
//   tk::sim::keyDown(txtFadeSpeed, '5');
//   tk::sim::clickColumn(lvFiles, 4);                       // the "BPM" header
//   lvFiles.Drag(); tk::sim::dragDrop(picWaveForm, 30, 20);  // drop the drag at a point
//   tk::sim::dropFiles(pFileList, {"/music/a.mp3"}, 10, 10); // as a file manager drops files
// Over a list, tree or other scrolling control, mouse input goes to the part under the point
// (its rows or its header), as the window system delivers it.
#include <string>
#include <vector>

namespace tk {
class Control;
class ListView;
}  // namespace tk

namespace tk::sim {

void mouseDown(Control& c, int button, double x, double y, int shift = 0);
// buttons: the buttons held during the move.
void mouseMove(Control& c, int buttons, double x, double y, int shift = 0);
void mouseUp(Control& c, int button, double x, double y, int shift = 0);
// Press and release at one point.
void click(Control& c, double x = 1, double y = 1, int button = 1);
// A key press (Qt key code, or a character such as '5') with its text, then its release.
void keyDown(Control& c, int qtKey, int shift = 0);
// A left double click at one point: press, release, double click, release.
void dblClick(Control& c, double x = 1, double y = 1);
// A click that follows the last press within the double-click time, as the window system reports
// it: a double click in place of the press, then the release.
void quickClick(Control& c, int button, double x = 1, double y = 1);

// Left click on the header of column index (from 1).
void clickColumn(ListView& v, int index);
// Left click on the check box of row index (from 1).
void clickCheck(ListView& v, int index);
// Middle of row index (from 1) in the list view's pixels.
void rowPoint(ListView& v, int index, double& x, double& y);

// Ends the drag started with Control::Drag by a drop at the point of the target (pixels).
void dragDrop(Control& target, double x, double y);
// Drops files on the target as a file manager does: their file URLs, with the offered effects.
void dropFiles(Control& target, const std::vector<std::string>& paths, double x, double y, int effect = 7);

}  // namespace tk::sim
