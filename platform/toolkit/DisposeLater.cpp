#include "platform/toolkit/DisposeLater.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include "platform/toolkit/Control.h"

namespace tk {

void disposeLater(std::unique_ptr<Control> c) {
    if (!c) return;
    c->setVisible(false);
    if (QWidget* w = c->widget()) w->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!QCoreApplication::instance()) return;  // nothing can be delivered to it any more
    Control* raw = c.release();
    QTimer::singleShot(0, QCoreApplication::instance(), [raw] { delete raw; });
}

}  // namespace tk
