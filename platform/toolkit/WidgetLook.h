#pragma once
// Colours and font of the controls built on Qt's own widgets (check boxes, options, lists, text
// boxes). Used only inside platform/toolkit.
#include "platform/toolkit/Color.h"
#include "platform/toolkit/Font.h"

class QWidget;
class QAbstractButton;
class QComboBox;

namespace tk::detail {

void applyLook(QWidget* w, Color back, Color fore, const Font& font);

// Gives a check box or an option button its font, made smaller where its caption would not fit
// the button's width, so that the caption shows whole.
void fitCaption(QAbstractButton* b, const Font& font);
// The same for a drop-down list and its longest entry; its open list is as wide as that entry.
void fitEntries(QComboBox* c, const Font& font);
// Makes the open list of a drop-down list wide enough for its longest entry.
void widenDropDown(QComboBox* c);
// The width a button's caption needs with its font as it is now, its box or circle included.
int captionWidth(const QAbstractButton* b);

}  // namespace tk::detail
