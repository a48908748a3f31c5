/*
 * Handles both kinds of drop: drags started inside the program and files dropped from the desktop.
 * beginDrag records the source in the file-wide source pointer and, with a real pointer, starts a
 * QDrag one event-loop turn later, marked only by a private MIME format. acceptsDrag and
 * deliverDrop pick the handler by that format. The end of a drag, an internal drop, cancelDrag and
 * forgetDragSource clear source.
 */
#include "platform/toolkit/DragEvents.h"

#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "platform/toolkit/Control.h"
#include "platform/toolkit/ControlWidget.h"
#include "platform/toolkit/Screen.h"

namespace tk {
namespace {

// The control being dragged inside the program, or null; beginDrag ignores new drags while it is
// set.
Control* source = nullptr;

// Without a display there is no pointer to drag with: the drag then waits for the test driver.
bool realPointer() {
    const QString p = QGuiApplication::platformName();
    return p != "offscreen" && p != "minimal";
}

float mouseX(const Control& c, double px) {
    // Drop points arrive in pixels; any other mouse scale gets twips. Example: px 10 with
    // TwipsPerPixelX 15 gives 150.
    return static_cast<float>(c.mouseScale() == ScaleMode::Pixels ? px : px * Screen::TwipsPerPixelX());
}
float mouseY(const Control& c, double px) {
    return static_cast<float>(c.mouseScale() == ScaleMode::Pixels ? px : px * Screen::TwipsPerPixelY());
}

std::vector<std::string> localFiles(const QMimeData* data) {
    std::vector<std::string> files;
    if (!data || !data->hasUrls()) return files;
    // Only local file URLs with a non-empty path count; other URLs in the drop are left out.
    for (const QUrl& u : data->urls())
        if (u.isLocalFile() && !u.toLocalFile().isEmpty()) files.push_back(u.toLocalFile().toStdString());
    return files;
}

void runDrag(QPointer<QWidget> w, Control* c) {
    // The timer may fire after the widget is gone or after the drag was cancelled or replaced;
    // then nothing starts.
    if (!w || source != c) return;
    auto* drag = new QDrag(w);
    auto* mime = new QMimeData;
    // The payload is empty: the source is known from source, and the format only marks the drag as
    // internal.
    mime->setData(detail::internalDragFormat(), QByteArray());
    drag->setMimeData(mime);
    if (!c->DragIcon().isNull()) drag->setPixmap(QPixmap::fromImage(c->DragIcon().image()));
    drag->exec(Qt::MoveAction | Qt::CopyAction);
    // exec blocks until the drag ends; source is cleared only if a drop has not already taken or
    // replaced it.
    if (source == c) source = nullptr;
}

}  // namespace

Control* dragSource() {
    return source;
}

}  // namespace tk

namespace tk::detail {

const char* internalDragFormat() {
    return "application/x-deckmora-control-drag";
}

void beginDrag(Control& c) {
    if (source) return;
    source = &c;
    // The drag's own event loop starts after the handler that asked for it has returned.
    if (realPointer() && c.widget()) {
        QPointer<QWidget> w = c.widget();
        QTimer::singleShot(0, w, [w, p = &c] { runDrag(w, p); });
    }
}

void cancelDrag() {
    // Without a real pointer no QDrag is running, so only the pointer is cleared.
    if (source && realPointer()) QDrag::cancel();
    source = nullptr;
}

void forgetDragSource(const Control* c) {
    if (source == c) source = nullptr;
}

bool acceptsDrag(Control* owner, const QMimeData* data) {
    auto* t = dynamic_cast<DragEvents*>(owner);
    if (!t || !data) return false;
    // An internal drag is taken only while a source is set and the control has an onDragDrop
    // handler.
    if (data->hasFormat(internalDragFormat())) return source && t->onDragDrop;
    // A desktop drop needs manual OLE drop mode, a handler and at least one local file.
    return t->OLEDropMode() == vbOLEDropManual && t->onOLEDragDrop && !localFiles(data).empty();
}

bool deliverDrop(Control* owner, QDropEvent* e) {
    if (!acceptsDrag(owner, e->mimeData())) return false;
    auto* t = dynamic_cast<DragEvents*>(owner);
    const QPointF p = e->position();
    const float x = mouseX(*owner, p.x()), y = mouseY(*owner, p.y());
    if (e->mimeData()->hasFormat(internalDragFormat())) {
        // source is cleared before the handler runs, so the handler may start a new drag and
        // runDrag later sees the drop as done.
        Control* s = source;
        source = nullptr;
        e->setDropAction(Qt::MoveAction);
        e->accept();
        t->onDragDrop(*s, x, y);
        return true;
    }
    const std::vector<std::string> files = localFiles(e->mimeData());
    // Qt's copy, move and link action bits are 1, 2 and 4, the same as the vbDropEffect values, so
    // masking with 7 keeps exactly those.
    int effect = static_cast<int>(e->possibleActions()) & 7;
    t->onOLEDragDrop(files, effect, ControlWidget::buttonBits(e->buttons()),
                     ControlWidget::shiftBits(e->modifiers()), x, y);
    // The handler may change effect by reference; none still accepts the drop, as ignored.
    if (effect == vbDropEffectNone) {
        e->setDropAction(Qt::IgnoreAction);
        e->accept();
        return true;
    }
    // Reporting a move would let the file manager delete the dropped file.
    e->setDropAction((effect & vbDropEffectCopy) || !(effect & vbDropEffectLink) ? Qt::CopyAction
                                                                                 : Qt::LinkAction);
    e->accept();
    return true;
}

}  // namespace tk::detail
