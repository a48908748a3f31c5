#pragma once
// Windows are borderless tool windows by default (the skinned ones draw their own frame). The
// system's plain dialogs take the window system's border and title bar instead:
//
//   tk::setBorderStyle(*this, tk::vbSizable, true);           // ordinary, resizable, in the task bar
//   tk::setBorderStyle(*this, tk::vbFixedToolWindow, false);  // small title, close button only
//
// Set the style before the window is first shown. A fixed style keeps the size the window has
// when it is set.
#include "platform/toolkit/Control.h"

namespace tk {

class Form;

inline constexpr int vbBSNone = 0, vbFixedSingle = 1, vbSizable = 2, vbFixedDialog = 3, vbFixedToolWindow = 4,
                     vbSizableToolWindow = 5;

void setBorderStyle(Form& window, int style, bool showInTaskbar);

// The window's outer size in twips: the window system's frame and title bar included where it
// draws them (without a window manager the outer size is the window's own).
double outerWidth(const Form& window);
double outerHeight(const Form& window);

// The pointing hand over a link-style control.
void setHandPointer(Control& control);

}  // namespace tk
