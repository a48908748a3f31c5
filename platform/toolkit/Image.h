#pragma once
// An image control: shows a picture at its natural size (it takes the picture's size unless
// Stretch is set, then the picture fills the control). Picture buttons are images whose picture is
// replaced while the program runs:
//
//   butImgFF.onMouseDown = [this](int b, int s, float x, float y) {
//       butImgFF.setPicture(tk::LoadPicture(tk::appFolder() + "\\images\\FFOn.bmp"));
//   };
// Where no picture covers it, the container shows through.
#include "platform/toolkit/Control.h"
#include "platform/toolkit/MouseEvents.h"
#include "platform/toolkit/Picture.h"

namespace tk {

class Image : public Control, public MouseEvents {
  public:
    explicit Image(Control* parent);

    const tk::Picture& Picture() const { return picture_; }
    void setPicture(const tk::Picture& p);
    bool Stretch() const { return stretch_; }
    void setStretch(bool v);

    void widgetPaint(QWidget* w, const QRegion& region) override;
    void widgetMouseDown(int button, int shift, double x, double y) override;
    void widgetMouseMove(int button, int shift, double x, double y) override;
    void widgetMouseUp(int button, int shift, double x, double y) override;
    void widgetDblClick(int button, int shift, double x, double y) override;

  private:
    tk::Picture picture_;
    bool stretch_ = false;
};

}  // namespace tk
