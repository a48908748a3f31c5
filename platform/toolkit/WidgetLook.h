#pragma once
// Colours and font of the controls built on Qt's own widgets (check boxes, options, lists, text
// boxes). Used only inside platform/toolkit.
#include "platform/toolkit/Color.h"
#include "platform/toolkit/Font.h"

class QWidget;

namespace tk::detail {

void applyLook(QWidget* w, Color back, Color fore, const Font& font);

}  // namespace tk::detail
