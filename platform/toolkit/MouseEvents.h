#pragma once
// The mouse events of the toolkit's own controls (picture boxes, images, labels, windows):
//
//   butImgPlay.onMouseDown = [this](int Button, int Shift, float X, float Y) { butImgPlay_MouseDown(...); };
//   lblRip.onClick = [this] { lblRip_Click(); };
//
// The control that took a press receives the moves and the release until the release, wherever the
// pointer goes. Click follows MouseUp when the left button is released over the control.
#include <functional>

namespace tk {

class Control;

class MouseEvents {
  public:
    std::function<void(int Button, int Shift, float X, float Y)> onMouseDown, onMouseMove, onMouseUp;
    std::function<void()> onClick, onDblClick;

  protected:
    // Called by the control with pixel coordinates relative to it.
    void raiseMouseDown(Control& c, int button, int shift, double x, double y);
    void raiseMouseMove(Control& c, int button, int shift, double x, double y);
    void raiseMouseUp(Control& c, int button, int shift, double x, double y);
    void raiseDblClick(Control& c, int button, int shift, double x, double y);

  private:
    bool leftPressed_ = false;
};

}  // namespace tk
