/*
 * Maps the classic border-style numbers onto Qt window flags and size limits, and reads a window's
 * outer size in twips.
 */
#include "platform/toolkit/WindowStyle.h"

#include <QWidget>

#include "platform/toolkit/Form.h"
#include "platform/toolkit/Screen.h"

namespace tk {

void setBorderStyle(Form& window, int style, bool showInTaskbar) {
    QWidget* w = window.widget();
    if (!w) return;
    // Tool styles, and any window kept out of the task bar, both become Qt::Tool windows.
    const bool tool = style == vbFixedToolWindow || style == vbSizableToolWindow;
    Qt::WindowFlags flags = (tool || !showInTaskbar) ? Qt::Tool : Qt::Window;
    if (style == vbBSNone) {
        flags |= Qt::FramelessWindowHint;
    } else if (style != vbSizable) {
        // Fixed and tool windows: a title with the close button only.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    }
    // setWindowFlags hides a visible widget, so the window is shown again when it was visible
    // before.
    const bool shown = w->isVisible();
    w->setWindowFlags(flags);
    const bool fixed = style == vbFixedSingle || style == vbFixedDialog || style == vbFixedToolWindow;
    if (fixed) {
        // The fixed styles pin the current size; the other styles lift any earlier pin.
        w->setFixedSize(w->size());
    } else {
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    if (shown) w->show();
}

double outerWidth(const Form& window) {
    const QWidget* w = window.widget();
    // Without a widget, the window's own Width() is returned.
    return w ? Screen::toTwipsX(w->frameGeometry().width()) : window.Width();
}

double outerHeight(const Form& window) {
    const QWidget* w = window.widget();
    return w ? Screen::toTwipsY(w->frameGeometry().height()) : window.Height();
}

void setHandPointer(Control& control) {
    if (QWidget* w = control.widget()) w->setCursor(Qt::PointingHandCursor);
}

}  // namespace tk
