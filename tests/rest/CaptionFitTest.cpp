// Every caption the windows show at 1024 x 768 is whole: its text, in the font it is drawn with,
// fits the part of its control that is not cut off by the control's containers.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "mainwindow/frmSearch.h"
#include "mainwindow/frmSettings.h"
#include "platform/toolkit/ControlWidget.h"
#include "platform/toolkit/DoEvents.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/WidgetLook.h"
#include "support/WindowSet.h"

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
            } else if (auto* p = qobject_cast<QPushButton*>(w); p && !p->text().isEmpty()) {
                // A push button draws its caption inside its frame.
                QStyleOptionButton opt;
                opt.initFrom(p);
                opt.rect = vis;
                const QRect inside = p->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, p);
                const QSize text = p->fontMetrics().size(Qt::TextShowMnemonic, p->text());
                EXPECT_TRUE(text.width() <= inside.width() && text.height() <= inside.height())
                    << "button \"" << p->text().toStdString() << "\" needs " << text.width() << "x"
                    << text.height() << ", has " << inside.width() << "x" << inside.height() << " ("
                    << where(w) << ")";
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
    ASSERT_TRUE(deck1().window().Visible());
    tk::doEvents();
    expectCaptionsWhole();
    // The devices panel lies under the playlist until its button is pressed; the decks' pages
    // show one at a time; the monitor knob shows with a monitor mode.
    main->pDevices.ZOrder(0);
    main->optMonDual.setValue(true);
    tk::doEvents();
    expectCaptionsWhole();
    for (ctrl_SkinableButton* page :
         {&deck1().ui().butEQ, &deck1().ui().butFlange, &deck1().ui().butDelay, &deck1().ui().butReverb}) {
        page->onClick();
        tk::doEvents();
        expectCaptionsWhole();
    }
}

TEST_F(CaptionFitTest, EveryCaptionOfTheSearchAndSettingsDialogsIsWhole) {
    startUp();
    // A search that found files, so that the counts show what a search leaves in them.
    const std::string tree = appDir() + "/searched";
    for (const char* f : {"/a/one.mp3", "/b/two.ogg"}) {
        std::filesystem::create_directories(std::filesystem::path(tree + f).parent_path());
        std::ofstream(tree + f) << std::string(123456, 'x');
    }
    frmSearch& search = main->searchDialog();
    search.Show();
    search.lblStartdir.Caption(tree);
    search.cmdSearch.Click();
    ASSERT_EQ(2, search.lvGrid.ListCount());
    main->settingsDialog().Show();
    tk::doEvents();
    expectCaptionsWhole();
    // The captions of the counts end before the counts begin, each at the place its count leaves.
    for (auto [caption, count] : {std::pair{&search.lblSearched, &search.lbldirCount},
                                  std::pair{&search.lblfound, &search.lblfoundCount}}) {
        EXPECT_LE(caption->Left() + caption->Width(), count->Left()) << caption->Caption();
        EXPECT_GE(caption->Left() + caption->Width(), count->Left() - 60) << caption->Caption();
    }
    EXPECT_LE(search.lbldirCount.Left() + search.lbldirCount.Width(), search.lblfound.Left());
}

}  // namespace
