#include "platform/toolkit/DoEvents.h"

#include <QCoreApplication>

namespace tk {

void doEvents() {
    if (!QCoreApplication::instance()) return;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace tk
