#include "platform/toolkit/Simulate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/toolkit/Control.h"

namespace tk::sim {
namespace {

Qt::MouseButtons qtButtons(int bits) {
    Qt::MouseButtons b;
    if (bits & vbLeftButton) b |= Qt::LeftButton;
    if (bits & vbRightButton) b |= Qt::RightButton;
    if (bits & vbMiddleButton) b |= Qt::MiddleButton;
    return b;
}

Qt::MouseButton qtButton(int bits) {
    if (bits & vbLeftButton) return Qt::LeftButton;
    if (bits & vbRightButton) return Qt::RightButton;
    if (bits & vbMiddleButton) return Qt::MiddleButton;
    return Qt::NoButton;
}

Qt::KeyboardModifiers qtMods(int shift) {
    Qt::KeyboardModifiers m;
    if (shift & vbShiftMask) m |= Qt::ShiftModifier;
    if (shift & vbCtrlMask) m |= Qt::ControlModifier;
    if (shift & vbAltMask) m |= Qt::AltModifier;
    return m;
}

void send(Control& c, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, double x, double y,
          int shift) {
    QWidget* w = c.widget();
    if (!w) return;
    QPointF local(x, y);
    QMouseEvent e(type, local, w->mapToGlobal(local), button, held, qtMods(shift));
    QApplication::sendEvent(w, &e);
}

}  // namespace

void mouseDown(Control& c, int button, double x, double y, int shift) {
    send(c, QEvent::MouseButtonPress, qtButton(button), qtButtons(button), x, y, shift);
}

void mouseMove(Control& c, int buttons, double x, double y, int shift) {
    send(c, QEvent::MouseMove, Qt::NoButton, qtButtons(buttons), x, y, shift);
}

void mouseUp(Control& c, int button, double x, double y, int shift) {
    send(c, QEvent::MouseButtonRelease, qtButton(button), Qt::NoButton, x, y, shift);
}

void click(Control& c, double x, double y, int button) {
    mouseDown(c, button, x, y);
    mouseUp(c, button, x, y);
}

void keyDown(Control& c, int qtKey, int shift) {
    QWidget* w = c.widget();
    if (!w) return;
    // A control built from several widgets takes keys at its focus widget.
    if (QWidget* f = w->focusProxy()) w = f;
    QString text;
    if (qtKey >= 0x20 && qtKey < 0x7F) text = QString(QChar(qtKey));
    if (qtKey >= 'a' && qtKey <= 'z') qtKey = qtKey - 'a' + 'A';
    QKeyEvent press(QEvent::KeyPress, qtKey, qtMods(shift), text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, qtMods(shift), text);
    QApplication::sendEvent(w, &release);
}

}  // namespace tk::sim
