// Every caption the windows show at 1024 x 768 is whole: its text, in the font it is drawn with,
// fits the part of its control that is not cut off by the control's containers.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QListWidget>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <sstream>

#include "mainwindow/WindowSetFixture.h"
#include "platform/toolkit/ControlWidget.h"
#include "platform/toolkit/DoEvents.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/WidgetLook.h"

namespace {

// The widget's rectangle (its own coordinates) less what its containers cut off.
QRect visiblePart(const QWidget* w) {
    QRect r = w->rect();
    QPoint offset(0, 0);
    for (const QWidget* c = w; c->parentWidget() && !c->isWindow(); c = c->parentWidget()) {
        offset += c->pos();
        r &= c->parentWidget()->rect().translated(-offset);
    }
    return r;
}

bool shown(const QWidget* w) {
    return w->isVisible() && w->window()->isVisible();
}

std::string where(const QWidget* w) {
    std::ostringstream o;
    o << w->window()->windowTitle().toStdString() << " at " << w->mapTo(w->window(), QPoint(0, 0)).x() << ","
      << w->mapTo(w->window(), QPoint(0, 0)).y() << " " << w->width() << "x" << w->height();
    return o.str();
}

class CaptionFitTest : public testwin::WindowSetTest {
  protected:
    // Checks every caption of every window now shown; reports each one that is cut.
    void expectCaptionsWhole() {
        int checked = 0;
        for (QWidget* w : QApplication::allWidgets()) {
            if (!shown(w)) continue;
            const QRect vis = visiblePart(w);
            if (auto* cw = dynamic_cast<tk::detail::ControlWidget*>(w)) {
                auto* l = dynamic_cast<tk::Label*>(cw->owner());
                if (!l || l->Caption().empty()) continue;
                QString t = QString::fromStdString(l->Caption());
                t.replace("\r\n", "\n");
                if (t.trimmed().isEmpty()) continue;
                int flags = Qt::AlignTop | Qt::AlignLeft;
                if (l->WordWrap()) flags |= Qt::TextWordWrap;
                const QRect text =
                    QFontMetrics(tk::toQFont(l->shownFont())).boundingRect(w->rect(), flags, t);
                const bool fits = text.width() <= w->width() && text.height() <= vis.height() + 1 &&
                                  vis.width() >= std::min(w->width(), text.width()) && vis.top() <= 0;
                EXPECT_TRUE(fits) << "label \"" << l->Caption() << "\" needs " << text.width() << "x"
                                  << text.height() << ", shows " << vis.width() << "x" << vis.height() << " ("
                                  << where(w) << ")";
                ++checked;
            } else if (auto* b = qobject_cast<QAbstractButton*>(w);
                       b && (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))) {
                if (b->text().isEmpty()) continue;
                EXPECT_LE(tk::detail::captionWidth(b), vis.width())
                    << "\"" << b->text().toStdString() << "\" (" << where(w) << ")";
                ++checked;
            } else if (auto* c = qobject_cast<QComboBox*>(w)) {
                // The closed list shows its chosen entry; the open list every entry.
                int widest = 0;
                for (int i = 0; i < c->count(); ++i)
                    widest = std::max(widest, c->fontMetrics().horizontalAdvance(c->itemText(i)));
                QStyleOptionComboBox opt;
                opt.initFrom(c);
                const QSize chosen(c->fontMetrics().horizontalAdvance(c->currentText()), 10);
                const int need = c->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, chosen, c).width();
                EXPECT_LE(need, vis.width())
                    << "\"" << c->currentText().toStdString() << "\" (" << where(w) << ")";
                EXPECT_LE(widest,
                          std::max(c->view()->minimumWidth(), c->width()) - 2 * c->view()->frameWidth())
                    << "open list of " << c->count() << " (" << where(w) << ")";
                ++checked;
            } else if (auto* lw = qobject_cast<QListWidget*>(w)) {
                for (int i = 0; i < lw->count(); ++i)
                    EXPECT_LE(lw->fontMetrics().horizontalAdvance(lw->item(i)->text()) + 4,
                              lw->viewport()->width())
                        << "\"" << lw->item(i)->text().toStdString() << "\" (" << where(w) << ")";
                ++checked;
            }
        }
        EXPECT_GT(checked, 50);
    }
};

TEST_F(CaptionFitTest, EveryCaptionOfTheWindowsAndEveryDeckPageIsWhole) {
    startUp();
    ASSERT_TRUE(player1->Visible());
    tk::doEvents();
    expectCaptionsWhole();
    // The devices panel lies under the playlist until its button is pressed; the decks' pages
    // show one at a time; the monitor knob shows with a monitor mode.
    main->pDevices.ZOrder(0);
    main->optMonDual.setValue(true);
    tk::doEvents();
    expectCaptionsWhole();
    for (ctrl_SkinableButton* page :
         {&player1->butEQ, &player1->butFlange, &player1->butDelay, &player1->butReverb}) {
        page->onClick();
        tk::doEvents();
        expectCaptionsWhole();
    }
}

}  // namespace
