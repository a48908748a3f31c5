/*
 * Builds Qt mouse, key and drop events for a control's widget and delivers them with
 * QApplication::sendEvent, so tests drive controls through the same handlers as real input. Button
 * and shift bits use the vb masks and are turned into Qt flags here. Composite actions are
 * sequences of the basic ones: click is a press then a release, and dblClick adds a double-click
 * event and a second release. The ListView helpers take 1-based indexes and aim at points taken
 * from the tree's layout.
 */
#include "platform/toolkit/Simulate.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QUrl>

#include "platform/toolkit/Control.h"
#include "platform/toolkit/DragEvents.h"
#include "platform/toolkit/ListView.h"

namespace tk::sim {
namespace {

Qt::MouseButtons qtButtons(int bits) {
    Qt::MouseButtons b;
    if (bits & vbLeftButton) b |= Qt::LeftButton;
    if (bits & vbRightButton) b |= Qt::RightButton;
    if (bits & vbMiddleButton) b |= Qt::MiddleButton;
    return b;
}

// With several bits set, the left button takes precedence, then right, then middle.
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
    // A scroll area takes mouse input through its child widget, so the event goes to the child at
    // that point, with x and y mapped into it and the fractional part kept.
    if (qobject_cast<QAbstractScrollArea*>(w)) {
        if (QWidget* part = w->childAt(local.toPoint())) {
            local = QPointF(part->mapFrom(w, local.toPoint())) + (local - local.toPoint());
            w = part;
        }
    }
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
    // No buttons are reported as held after the release, even if the test still holds others.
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
    // Only printable ASCII codes carry text; lower-case letters keep their text but are sent with
    // the upper-case key code, so 'a' gives key A with text a.
    if (qtKey >= 0x20 && qtKey < 0x7F) text = QString(QChar(qtKey));
    if (qtKey >= 'a' && qtKey <= 'z') qtKey = qtKey - 'a' + 'A';
    QKeyEvent press(QEvent::KeyPress, qtKey, qtMods(shift), text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, qtMods(shift), text);
    QApplication::sendEvent(w, &release);
}

void dblClick(Control& c, double x, double y) {
    mouseDown(c, vbLeftButton, x, y);
    mouseUp(c, vbLeftButton, x, y);
    quickClick(c, vbLeftButton, x, y);
}

void quickClick(Control& c, int button, double x, double y) {
    send(c, QEvent::MouseButtonDblClick, qtButton(button), qtButtons(button), x, y, 0);
    mouseUp(c, button, x, y);
}

void clickColumn(ListView& v, int index) {
    QTreeWidget* t = v.tree();
    QHeaderView* h = t->header();
    // Columns are 1-based; the click lands at the middle of the header section, mapped from the
    // header viewport into the tree's coordinates.
    const int section = index - 1;
    const QPoint inHeader(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2);
    const QPoint p = h->viewport()->mapTo(t, inHeader);
    click(v, p.x(), p.y());
}

void rowPoint(ListView& v, int index, double& x, double& y) {
    QTreeWidget* t = v.tree();
    // index is 1-based; the point is the centre of the row's rectangle, mapped from the viewport
    // into tree coordinates.
    const QRect r = t->visualItemRect(t->topLevelItem(index - 1));
    const QPoint p = t->viewport()->mapTo(t, r.center());
    x = p.x();
    y = p.y();
}

void clickCheck(ListView& v, int index) {
    QTreeWidget* t = v.tree();
    const QRect r = t->visualItemRect(t->topLevelItem(index - 1));
    // The check box sits at the start of the first column.
    const int indicator = t->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, t);
    // Aims near the middle of the check indicator at the row's left edge, mapped into tree
    // coordinates.
    const QPoint p = t->viewport()->mapTo(t, QPoint(r.left() + 2 + indicator / 2 + 1, r.center().y()));
    click(v, p.x(), p.y());
}

namespace {

void sendDrop(Control& target, QMimeData& data, double x, double y, Qt::DropActions actions) {
    QWidget* w = target.widget();
    if (!w) return;
    // As the window system does: the drag enters first, which picks the control taking the drop.
    QDragEnterEvent enter(QPoint(static_cast<int>(x), static_cast<int>(y)), actions, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    QDropEvent e(QPointF(x, y), actions, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

}  // namespace

void dragDrop(Control& target, double x, double y) {
    // Does nothing unless a drag is under way; the payload carries only the internal format with
    // empty data, and the source is known through dragSource().
    if (!dragSource()) return;
    QMimeData data;
    data.setData(detail::internalDragFormat(), QByteArray());
    sendDrop(target, data, x, y, Qt::MoveAction | Qt::CopyAction);
    // A drop that no control took ends the drag as well.
    if (dragSource()) dragSource()->Drag(vbCancelDrag);
}

void dropFiles(Control& target, const std::vector<std::string>& paths, double x, double y, int effect) {
    QByteArray list;
    for (const std::string& p : paths)
        list += QUrl::fromLocalFile(QString::fromStdString(p)).toEncoded() + "\r\n";
    QMimeData data;
    data.setData("text/uri-list", list);
    // Only the low three bits of effect are kept, matching Qt's copy, move and link actions.
    sendDrop(target, data, x, y, Qt::DropActions(effect & 7));
}

}  // namespace tk::sim
