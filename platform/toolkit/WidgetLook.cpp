/*
 * Gives Qt widgets a back colour, a text colour and a font, and shrinks the font of check boxes,
 * option buttons and drop-down lists until their text fits the widget's width. fit does the
 * shrinking and calls a measuring callback after each step; captionWidth and entriesWidth supply
 * those measurements, and widenDropDown sizes the open list from the same widest entry.
 */
#include "platform/toolkit/WidgetLook.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QPalette>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QWidget>
#include <algorithm>
#include <functional>

namespace tk::detail {
namespace {

// The smallest size a caption is shrunk to.
constexpr double kSmallestPoints = 4.5;

// Sets the font, a quarter point smaller at a time while the widget's text needs more than its width.
void fit(QWidget* w, const Font& font, const std::function<int()>& needed) {
    QFont f = toQFont(font);
    w->setFont(f);
    // A widget not yet laid out (width 0 or less) keeps the full font, because any text would
    // measure as too wide.
    if (w->width() <= 0) return;
    // Stops before going below kSmallestPoints: from 6 points it tries 5.75, 5.5 and so on down to
    // 4.5, and a caption that still does not fit stays at 4.5.
    while (needed() > w->width() && f.pointSizeF() - 0.25 >= kSmallestPoints) {
        f.setPointSizeF(f.pointSizeF() - 0.25);
        w->setFont(f);
    }
}

}  // namespace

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

int captionWidth(const QAbstractButton* b) {
    if (!b || b->text().isEmpty()) return 0;
    // Measured afresh: the button's own size hint keeps the size of its first font.
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    const QSize text = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
    // Any button that is not a radio button is measured as a check box.
    const auto type = qobject_cast<const QRadioButton*>(b) ? QStyle::CT_RadioButton : QStyle::CT_CheckBox;
    return b->style()->sizeFromContents(type, &opt, text, b).width();
}

int entriesWidth(const QComboBox* c) {
    int widest = 0;
    for (int i = 0; i < c->count(); ++i)
        widest = std::max(widest, c->fontMetrics().horizontalAdvance(c->itemText(i)));
    return widest;
}

void fitCaption(QAbstractButton* b, const Font& font) {
    if (!b) return;
    fit(b, font, [b] { return captionWidth(b); });
}

void widenDropDown(QComboBox* c) {
    if (!c || !c->view()) return;
    // The open list needs the widest entry, its frame on both sides, room for a scroll bar and 8
    // pixels to spare.
    const int need = entriesWidth(c) + 2 * c->view()->frameWidth() +
                     c->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, c) + 8;
    c->view()->setMinimumWidth(need);
}

void fitEntries(QComboBox* c, const Font& font) {
    if (!c) return;
    fit(c, font, [c] {
        const int widest = entriesWidth(c);
        // With no entries, or only empty ones, the width needed is 0, so the font is never shrunk.
        if (widest == 0) return 0;
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        return c->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, QSize(widest, c->height()), c).width();
    });
    widenDropDown(c);
}

}  // namespace tk::detail
