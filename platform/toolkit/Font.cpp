#include "platform/toolkit/Font.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace tk {

namespace {
// The windows were laid out for narrow desktop faces; where those are not installed, the
// condensed DejaVu face keeps captions inside their labels (the plain one is about 12 % wider).
void installSubstitutes() {
    static const bool done = [] {
        const QStringList narrow{"DejaVu Sans Condensed", "DejaVu Sans"};
        for (const char* face : {"Tahoma", "Arial Narrow", "MS Sans Serif", "Microsoft Sans Serif"})
            QFont::insertSubstitutions(QString::fromLatin1(face), narrow);
        return true;
    }();
    (void)done;
}
}  // namespace

QFont toQFont(const Font& f) {
    installSubstitutes();
    QFont q(QString::fromStdString(f.Name));
    q.setStyleHint(QFont::SansSerif);
    q.setPointSizeF(f.Size > 0 ? f.Size : 8.25);
    q.setBold(f.Bold);
    q.setItalic(f.Italic);
    q.setUnderline(f.Underline);
    return q;
}

}  // namespace tk
