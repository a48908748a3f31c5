/*
 * Runs the event loop on demand: doEvents flushes posted events, processes what is queued, then
 * serves held paints and lets Timer review skipped ticks; pauseWithEvents spins a local loop until
 * a single-shot timer quits it.
 */
#include "platform/toolkit/DoEvents.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "platform/toolkit/ControlWidget.h"
#include "platform/toolkit/Timer.h"

namespace tk {

void doEvents() {
    if (!QCoreApplication::instance()) return;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    detail::ControlWidget::serveHeldPaints();
    Timer::reviewSkips();
}

void pauseWithEvents(int ms) {
    if (!QCoreApplication::instance() || ms <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace tk
