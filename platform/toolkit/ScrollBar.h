#pragma once
// A horizontal scroll bar: a Value between Min and Max, moved by SmallChange with the arrows and
// LargeChange with a click beside the thumb. onChange runs when the value changes (by the user or
// by code; setting the value it has raises nothing), onScroll while the user drags the thumb.
// A value outside Min..Max fails with error 380 and changes nothing.
//
//   DateScroll.setMin(-32767);
//   DateScroll.setMax(0);
//   DateScroll.setLargeChange(30);
//   DateScroll.onChange = [this] { DateScroll_Change(); };
#include <functional>

#include "platform/toolkit/Control.h"

class QScrollBar;

namespace tk {

class HScrollBar : public Control {
  public:
    explicit HScrollBar(Control* parent);

    int Value() const { return value_; }
    void setValue(int v);
    int Min() const { return min_; }
    // Changing the range pulls the value into it.
    void setMin(int v);
    int Max() const { return max_; }
    void setMax(int v);
    int SmallChange() const { return small_; }
    void setSmallChange(int v);
    int LargeChange() const { return large_; }
    void setLargeChange(int v);

    std::function<void()> onChange;
    std::function<void()> onScroll;

  private:
    void range();

    QScrollBar* bar_;
    int value_ = 0, min_ = 0, max_ = 32767, small_ = 1, large_ = 1;
    bool fromCode_ = false;
};

}  // namespace tk
