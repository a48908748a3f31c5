#pragma once
// One column of a list view in report view: its header text and width in twips. Index counts
// from 1 in the column order; a width of 0 hides the column.
#include <string>

namespace tk {

class ListView;

class ColumnHeader {
  public:
    ColumnHeader(ListView* view, int index, std::string text, double width)
        : view_(view), index_(index), text_(std::move(text)), width_(width) {}

    int Index() const { return index_; }
    const std::string& Text() const { return text_; }
    void setText(const std::string& text);
    double Width() const { return width_; }
    void setWidth(double twips);

  private:
    friend class ListView;
    ListView* view_;
    int index_;
    std::string text_;
    double width_;
};

}  // namespace tk
