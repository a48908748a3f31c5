#pragma once
// A line control: a straight line from (X1, Y1) to (X2, Y2) in the container's twips, in
// BorderColor. It takes no mouse input.
//
//   lnCentreMark.setPoints(4650, 2370, 4770, 2370);
#include "platform/toolkit/Color.h"
#include "platform/toolkit/Control.h"

namespace tk {

inline constexpr int vbBSSolid = 1, vbBSDot = 3;

class Line : public Control {
  public:
    explicit Line(Control* parent);

    double X1() const { return x1_; }
    double Y1() const { return y1_; }
    double X2() const { return x2_; }
    double Y2() const { return y2_; }
    void setX1(double v) { setPoints(v, y1_, x2_, y2_); }
    void setY1(double v) { setPoints(x1_, v, x2_, y2_); }
    void setX2(double v) { setPoints(x1_, y1_, v, y2_); }
    void setY2(double v) { setPoints(x1_, y1_, x2_, v); }
    void setPoints(double x1, double y1, double x2, double y2);
    Color BorderColor() const { return color_; }
    void setBorderColor(Color c);
    // vbBSSolid (the default) or vbBSDot.
    int BorderStyle() const { return style_; }
    void setBorderStyle(int style);
    int BorderWidth() const { return width_; }
    void setBorderWidth(int px);

    void widgetPaint(QWidget* w, const QRegion& region) override;

  private:
    // What the widget shows: its place and size, and the line's ends in it (pixels).
    struct Drawn {
        int left = 0, top = 0, width = 0, height = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        bool operator==(const Drawn&) const = default;
    };
    Drawn drawn() const;

    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    Color color_ = kWindowText;
    int width_ = 1;
    int style_ = 1;
};

}  // namespace tk
