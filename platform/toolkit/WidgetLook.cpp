#include "platform/toolkit/WidgetLook.h"

#include <QPalette>
#include <QWidget>

namespace tk::detail {

void applyLook(QWidget* w, Color back, Color fore, const Font& font) {
    if (!w) return;
    QPalette p = w->palette();
    const QColor b = toQColor(back), f = toQColor(fore);
    p.setColor(QPalette::Window, b);
    p.setColor(QPalette::Base, b);
    p.setColor(QPalette::Button, b);
    p.setColor(QPalette::WindowText, f);
    p.setColor(QPalette::Text, f);
    p.setColor(QPalette::ButtonText, f);
    w->setPalette(p);
    w->setAutoFillBackground(true);
    w->setFont(toQFont(font));
}

}  // namespace tk::detail
