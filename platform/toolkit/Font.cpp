#include "platform/toolkit/Font.h"

#include <QFont>
#include <QString>

namespace tk {

QFont toQFont(const Font& f) {
    QFont q(QString::fromStdString(f.Name));
    q.setStyleHint(QFont::SansSerif);
    q.setPointSizeF(f.Size > 0 ? f.Size : 8.25);
    q.setBold(f.Bold);
    q.setItalic(f.Italic);
    q.setUnderline(f.Underline);
    return q;
}

}  // namespace tk
