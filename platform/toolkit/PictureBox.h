#pragma once
// A picture box: a surface placed in a window, with the toolkit's mouse events. Invisible picture
// holders are picture boxes with setVisible(false) and setAutoSize(true); they still keep what is
// drawn on them and serve as BitBlt sources. Picture boxes take drops (DragEvents.h).
//
//   tk::PictureBox picPosition{this};
//   picPosition.Move(240, 4680, 5015, 180);
//   picPosition.setScaleMode(tk::ScaleMode::Pixels);
//   picPosition.onMouseDown = [this](int b, int s, float x, float y) { picPosition_MouseDown(b, s, x, y); };
#include "platform/toolkit/DragEvents.h"
#include "platform/toolkit/MouseEvents.h"
#include "platform/toolkit/Surface.h"

namespace tk {

class PictureBox : public Surface, public MouseEvents, public DragEvents {
  public:
    explicit PictureBox(Control* parent);

    void widgetMouseDown(int button, int shift, double x, double y) override;
    void widgetMouseMove(int button, int shift, double x, double y) override;
    void widgetMouseUp(int button, int shift, double x, double y) override;
    void widgetDblClick(int button, int shift, double x, double y) override;
};

}  // namespace tk
