/*
 * Each setter stores its value, then reports this column to the owning list view.
 */
#include "platform/toolkit/ColumnHeader.h"

#include "platform/toolkit/ListView.h"

namespace tk {

void ColumnHeader::setText(const std::string& text) {
    text_ = text;
    view_->columnChanged(*this);
}

void ColumnHeader::setWidth(double twips) {
    // A negative width becomes 0, which hides the column.
    width_ = twips < 0 ? 0 : twips;
    view_->columnChanged(*this);
}

}  // namespace tk
