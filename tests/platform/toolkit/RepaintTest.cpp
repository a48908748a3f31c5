// What the toolkit repaints: only real changes of a label, a line's pixels, an image or a surface's
// pixels; a knob at rest not at all; changes of one window share one paint, at most one per frame
// of the screen. A caption too long for its label is
// drawn smaller, whole. Quick presses that the window system reports as double clicks still press;
// a modal window is modal while it runs.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontMetrics>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "controls/KnobCtrl.h"
#include "platform/toolkit/DoEvents.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Line.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/Simulate.h"
#include "platform/toolkit/Timer.h"
#include "support/PaintCounter.h"

namespace {

void settle() {
    for (int i = 0; i < 5; ++i) tk::doEvents();
}

// Runs `seen` at each paint of the widgets it is installed on, as the paint begins.
struct PaintWatch : QObject {
    std::function<void()> seen;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) seen();
        return false;
    }
};

class RepaintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        frm.Move(0, 0, 3000, 3000);
        lbl.Move(0, 0, 1500, 300);
        lbl.Caption("Time");
        pic.Move(0, 600, 900, 600);
        pic.setScaleMode(tk::ScaleMode::Pixels);
        img.Move(1500, 0);
        img.setPicture(picture(0x0000FF));
        ln.setPoints(600, 1500, 600, 2250);
        frm.Show();
        settle();
    }
    void TearDown() override { frm.Hide(); }

    static tk::Picture picture(tk::Color c) {
        tk::Canvas cv(8, 8, c);
        return cv.toPicture();
    }

    tk::Form frm;
    tk::Label lbl{&frm};
    tk::PictureBox pic{&frm};
    tk::Image img{&frm};
    tk::Line ln{&frm};
};

TEST_F(RepaintTest, SettersRepaintOnlyOnARealChange) {
    struct Case {
        const char* what;
        std::function<void()> same, other;
        QWidget* widget;
    };
    const tk::Font font = lbl.Font();
    tk::Font bigger = font;
    bigger.Size += 2;
    const Case cases[] = {
        {"caption", [&] { lbl.Caption("Time"); }, [&] { lbl.Caption("Remain"); }, lbl.widget()},
        {"fore colour", [&] { lbl.setForeColor(lbl.ForeColor()); }, [&] { lbl.setForeColor(0x00C000); },
         lbl.widget()},
        {"back colour", [&] { lbl.setBackColor(lbl.BackColor()); }, [&] { lbl.setBackColor(0x404040); },
         lbl.widget()},
        {"font", [&] { lbl.setFont(font); }, [&] { lbl.setFont(bigger); }, lbl.widget()},
        {"alignment", [&] { lbl.setAlignment(lbl.Alignment()); }, [&] { lbl.setAlignment(tk::vbCenter); },
         lbl.widget()},
        {"picture", [&] { img.setPicture(picture(0x0000FF)); }, [&] { img.setPicture(picture(0x00FF00)); },
         img.widget()},
        // A fifth of a pixel (15 twips) leaves the line on its pixels; a whole one moves it.
        {"line", [&] { ln.setPoints(603, 1500, 603, 2250); }, [&] { ln.setPoints(615, 1500, 615, 2250); },
         ln.widget()},
    };
    for (const Case& c : cases) {
        PaintCounter paints;
        c.same();
        settle();
        EXPECT_EQ(paints.of(c.widget), 0) << c.what;
        c.other();
        settle();
        EXPECT_GE(paints.of(c.widget), 1) << c.what;
    }
}

TEST_F(RepaintTest, ACaptionTooLongForItsLabelIsShrunkUntilItFits) {
    struct Case {
        const char* caption;
        bool wrap;
        bool shrinks;
    } cases[] = {{"Time", false, false},
                 {"Alternate Sound Card", false, true},
                 {"Each player can send output to a different audio device", true, true}};
    for (const Case& c : cases) {
        lbl.setWordWrap(c.wrap);
        lbl.Caption(c.caption);
        const QFont f = tk::toQFont(lbl.shownFont());
        EXPECT_EQ(f.pointSizeF() < lbl.Font().Size, c.shrinks) << c.caption;
        const int flags = Qt::AlignTop | (c.wrap ? Qt::TextWordWrap : 0);
        const QRect text =
            QFontMetrics(f).boundingRect(QRect(0, 0, lbl.pixelWidth(), 1000), flags, c.caption);
        EXPECT_LE(text.width(), lbl.pixelWidth()) << c.caption;
        EXPECT_LE(text.height(), lbl.pixelHeight() + 1) << c.caption;
    }
}

TEST_F(RepaintTest, ASurfacePaintsOnlyWhenItsPixelsChange) {
    pic.FillRect(0, 0, 60, 40, 0);
    pic.FillRect(5, 5, 10, 30, 0x00FF00);
    settle();
    PaintCounter paints;
    // A timer's redraw of the same picture: cleared and drawn again, the same pixels.
    for (int round = 0; round < 3; ++round) {
        pic.FillRect(0, 0, 60, 40, 0);
        pic.FillRect(5, 5, 10, 30, 0x00FF00);
        settle();
    }
    EXPECT_EQ(paints.of(pic.widget()), 0);
    pic.PSet(20, 20, 0xFFFFFF);
    settle();
    EXPECT_EQ(paints.of(pic.widget()), 1);
    EXPECT_EQ(pic.Point(20, 20), 0xFFFFFF);
}

// Two displays of one window changed at different moments (a label by one timer, a picture by
// another) wait for the window's short hold and are painted together, once each; DoEvents paints
// at once what waits.
TEST_F(RepaintTest, ChangesOfOneWindowShareOnePaintAfterAShortHold) {
    PaintCounter paints;
    lbl.Caption("Remain");
    QCoreApplication::sendPostedEvents();
    pic.PSet(3, 3, 0xFFFFFF);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(paints.of(lbl.widget()), 0);
    EXPECT_EQ(paints.of(pic.widget()), 0);
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(paints.of(lbl.widget()), 1);
    EXPECT_EQ(paints.of(pic.widget()), 1);

    lbl.Caption("Time");
    tk::doEvents();
    EXPECT_EQ(paints.of(lbl.widget()), 2);
}

// While a 10 ms timer on the toolkit's clock runs, the repaints its ticks cause (and those of the
// window's other displays) come in its wake-ups, at most 15 ms after the change: a repaint needs
// no wake-up of its own.
TEST_F(RepaintTest, RepaintsShareTheWakeUpsOfTheTimersOnTheClock) {
    int wakeUps = 0;
    QObject guard;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &guard,
                     [&] { ++wakeUps; });
    std::vector<int> tickWakeUps, paintWakeUps;
    PaintWatch watch;
    watch.seen = [&] { paintWakeUps.push_back(wakeUps); };
    lbl.widget()->installEventFilter(&watch);
    tk::Timer display(10), other(35);
    int n = 0;
    display.onTimer = [&] {
        tickWakeUps.push_back(wakeUps);
        lbl.Caption(std::to_string(++n));
    };
    other.onTimer = [&] { pic.PSet(n % 60, 3, tk::RGB(n % 250, 0, 0)); };
    display.setOnClock(true);
    other.setOnClock(true);
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    lbl.widget()->removeEventFilter(&watch);
    ASSERT_GE(paintWakeUps.size(), 5u);
    for (int w : paintWakeUps)
        EXPECT_NE(std::find(tickWakeUps.begin(), tickWakeUps.end(), w), tickWakeUps.end()) << w;
}

// A display changed at every tick of a 10 ms timer: its window paints at most once per frame of
// its screen, and the last change is shown.
TEST_F(RepaintTest, AWindowPaintsAtMostOncePerFrameOfItsScreen) {
    const double frameMs = 1000.0 / frm.widget()->screen()->refreshRate();
    QElapsedTimer clock;
    clock.start();
    std::vector<double> paintsAt;
    std::string painted;
    PaintWatch watch;
    watch.seen = [&] {
        paintsAt.push_back(clock.nsecsElapsed() / 1e6);
        painted = lbl.Caption();
    };
    lbl.widget()->installEventFilter(&watch);
    tk::Timer display(10);
    int n = 0;
    display.onTimer = [&] { lbl.Caption(std::to_string(++n)); };
    display.setOnClock(true);
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    display.setEnabled(false);
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    lbl.widget()->removeEventFilter(&watch);
    ASSERT_GE(paintsAt.size(), 3u);
    // A paint begins after its window's clock says the frame has passed: a millisecond's grace
    // for the two clocks' readings.
    for (std::size_t i = 1; i < paintsAt.size(); ++i)
        EXPECT_GE(paintsAt[i] - paintsAt[i - 1], frameMs - 1) << i;
    EXPECT_EQ(painted, std::to_string(n));  // the last change is on the screen
}

TEST_F(RepaintTest, AKnobAtRestNeitherPaintsNorAnnounces) {
    KnobCtrl knb{&frm};
    knb.Move(1500, 900, 615, 990);
    int announced = 0;
    knb.onValueChanged = [&](short) { ++announced; };
    knb.value(60);
    settle();
    announced = 0;
    PaintCounter paints;
    for (int i = 0; i < 50; ++i) tk::doEvents();
    EXPECT_EQ(paints.of(knb.face().widget()), 0);
    EXPECT_EQ(announced, 0);
}

TEST_F(RepaintTest, EveryQuickPressReachesThePressHandlerAndADoubleClickStillCounts) {
    int presses = 0, releases = 0, doubles = 0;
    img.onMouseDown = [&](int, int, float, float) { ++presses; };
    img.onMouseUp = [&](int, int, float, float) { ++releases; };
    img.onDblClick = [&] { ++doubles; };
    tk::sim::click(img, 2, 2);
    tk::sim::quickClick(img, tk::vbLeftButton, 2, 2);  // reported as a double click
    EXPECT_EQ(doubles, 1);
    tk::sim::quickClick(img, tk::vbRightButton, 2, 2);
    EXPECT_EQ(presses, 3);
    EXPECT_EQ(releases, 3);
}

TEST_F(RepaintTest, AModalWindowIsModalWhileItRuns) {
    tk::Form dlg;
    dlg.Move(0, 0, 1500, 1500);
    QWidget* modal = nullptr;
    QTimer::singleShot(0, [&] {
        modal = QApplication::activeModalWidget();
        dlg.Unload();
    });
    dlg.Show(true);
    EXPECT_EQ(modal, dlg.widget());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
