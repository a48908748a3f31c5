#pragma once
// A shape control: a rectangle outline in BorderColor along the inside of its own bounds, placed
// in the container's twips. Its inside is transparent and it takes no mouse input.
//
//   tk::Shape shpBorder{this};
//   shpBorder.Move(0, 0, 5325, 360);
//   shpBorder.setBorderColor(0);
#include "platform/toolkit/Color.h"
#include "platform/toolkit/Control.h"

namespace tk {

class Shape : public Control {
  public:
    explicit Shape(Control* parent);

    Color BorderColor() const { return color_; }
    void setBorderColor(Color c);
    int BorderWidth() const { return width_; }
    void setBorderWidth(int px);

    void widgetPaint(QWidget* w, const QRegion& region) override;

  private:
    Color color_ = kWindowText;
    int width_ = 1;
};

}  // namespace tk
