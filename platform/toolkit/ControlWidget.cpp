#include "platform/toolkit/ControlWidget.h"

#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <set>

#include "foundation/Swallowed.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/DragEvents.h"
#include "platform/toolkit/Timer.h"

namespace tk::detail {

void guarded(const std::function<void()>& handler, std::source_location where) {
    if (!handler) return;
    try {
        handler();
    } catch (...) {
        noteSwallowed(where);
    }
}

namespace {

// A window repaints what changed 5 to 15 ms after the first change, together with whatever else
// changed meanwhile: displays driven by different timers share one paint and one flush to the
// window system. The repaint comes at the next 10 ms mark of the toolkit's clock, where the
// decks' 10 ms timers tick: it needs no wake-up of its own while they run. A window paints at
// most once per frame of its screen: the screen could not show a second paint, so one that
// follows the last one sooner waits for the next mark after that frame, and shows what changed
// meanwhile. No change is lost, and a display's newest picture is never more than a frame and a
// mark late.
constexpr int kPaintHoldMinMs = 5;
constexpr int kPaintHoldGridMs = 10;
constexpr double kFallbackFrameMs = 1000.0 / 60;

long long clockNowMs() {
    return QDeadlineTimer::current(Qt::PreciseTimer).deadline();
}

std::set<ControlWidget*>& holding() {
    static std::set<ControlWidget*> windows;
    return windows;
}

}  // namespace

ControlWidget::ControlWidget(Control* owner, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), owner_(owner) {
    setMouseTracking(true);
    // Whether a drop is taken is decided per drag by the control; the rest go to the container.
    setAcceptDrops(true);
}

ControlWidget::~ControlWidget() {
    if (paintHold_) cancelClockCall(paintHold_);
    holding().erase(this);
}

// Qt asks a window to repaint once per batch of changes; the request waits for the hold. (Qt
// sends no further request until this one is served.)
bool ControlWidget::event(QEvent* e) {
    if (e->type() == QEvent::UpdateRequest && isWindow()) {
        if (!paintHold_) {
            const double sinceLast = static_cast<double>(clockNowMs() - lastPaintMs_);
            const int wait =
                static_cast<int>(std::ceil(std::max<double>(kPaintHoldMinMs, frameMs() - sinceLast)));
            paintHold_ = clockCall(wait, kPaintHoldGridMs, [this] {
                paintHold_ = 0;
                paintNow();
            });
            holding().insert(this);
        }
        return true;
    }
    return QWidget::event(e);
}

double ControlWidget::frameMs() const {
    const QScreen* s = screen();
    const double hz = s ? s->refreshRate() : 0;
    return hz >= 1 ? 1000.0 / hz : kFallbackFrameMs;
}

void ControlWidget::paintNow() {
    if (paintHold_) cancelClockCall(paintHold_);
    paintHold_ = 0;
    holding().erase(this);
    lastPaintMs_ = clockNowMs();
    QEvent request(QEvent::UpdateRequest);
    QWidget::event(&request);
}

void ControlWidget::serveHeldPaint() {
    if (paintHold_) paintNow();
}

void ControlWidget::serveHeldPaints() {
    // A paint may start or end holds of other windows: take one at a time.
    while (!holding().empty()) (*holding().begin())->paintNow();
}

int ControlWidget::buttonBits(Qt::MouseButtons b) {
    int v = 0;
    if (b & Qt::LeftButton) v |= vbLeftButton;
    if (b & Qt::RightButton) v |= vbRightButton;
    if (b & Qt::MiddleButton) v |= vbMiddleButton;
    return v;
}

int ControlWidget::shiftBits(Qt::KeyboardModifiers m) {
    int v = 0;
    if (m & Qt::ShiftModifier) v |= vbShiftMask;
    if (m & Qt::ControlModifier) v |= vbCtrlMask;
    if (m & Qt::AltModifier) v |= vbAltMask;
    return v;
}

void ControlWidget::paintEvent(QPaintEvent* e) {
    if (owner_) owner_->widgetPaint(this, e->region());
}

void ControlWidget::mousePressEvent(QMouseEvent* e) {
    if (!owner_) return;
    QPointF p = e->position();
    guarded(
        [&] { owner_->widgetMouseDown(buttonBits(e->button()), shiftBits(e->modifiers()), p.x(), p.y()); });
}

void ControlWidget::mouseMoveEvent(QMouseEvent* e) {
    if (!owner_) return;
    QPointF p = e->position();
    guarded(
        [&] { owner_->widgetMouseMove(buttonBits(e->buttons()), shiftBits(e->modifiers()), p.x(), p.y()); });
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (!owner_) return;
    QPointF p = e->position();
    guarded([&] { owner_->widgetMouseUp(buttonBits(e->button()), shiftBits(e->modifiers()), p.x(), p.y()); });
}

// The window system reports a press that follows the last one quickly as a double click. It is a
// press all the same: a tap or a step button counts every one. Then the double click follows.
void ControlWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    if (!owner_) return;
    QPointF p = e->position();
    const int button = buttonBits(e->button()), shift = shiftBits(e->modifiers());
    QPointer<ControlWidget> alive(this);
    guarded([&] { owner_->widgetMouseDown(button, shift, p.x(), p.y()); });
    if (!alive || !owner_) return;
    guarded([&] { owner_->widgetDblClick(button, shift, p.x(), p.y()); });
}

void ControlWidget::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (owner_) guarded([&] { owner_->widgetShown(); });
}

void ControlWidget::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (owner_) owner_->widgetHidden();
}

void ControlWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (owner_) guarded([&] { owner_->widgetResized(width(), height()); });
}

void ControlWidget::closeEvent(QCloseEvent* e) {
    if (owner_ && !owner_->widgetClose()) {
        e->ignore();
        return;
    }
    e->accept();
}

void ControlWidget::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (!owner_) return;
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) owner_->widgetActivated();
    if (e->type() == QEvent::WindowStateChange) owner_->widgetStateChanged();
}

void ControlWidget::dragEnterEvent(QDragEnterEvent* e) {
    if (owner_ && acceptsDrag(owner_, e->mimeData())) {
        e->setDropAction(e->mimeData()->hasFormat(internalDragFormat()) ? Qt::MoveAction : Qt::CopyAction);
        e->accept();
    } else {
        e->ignore();
    }
}

void ControlWidget::dragMoveEvent(QDragMoveEvent* e) {
    if (owner_ && acceptsDrag(owner_, e->mimeData())) {
        e->setDropAction(e->mimeData()->hasFormat(internalDragFormat()) ? Qt::MoveAction : Qt::CopyAction);
        e->accept();
    } else {
        e->ignore();
    }
}

void ControlWidget::dropEvent(QDropEvent* e) {
    e->ignore();
    if (!owner_) return;
    guarded([&] { deliverDrop(owner_, e); });
}

}  // namespace tk::detail
