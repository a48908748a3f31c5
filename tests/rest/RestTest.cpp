// The program at rest: the whole window set up with no track loaded raises no value event and
// paints no more than its display timers explain.
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <set>

#include "controls/KnobCtrl.h"
#include "controls/vexSlider.h"
#include "mainwindow/WindowSetFixture.h"
#include "platform/toolkit/ControlWidget.h"
#include "support/PaintCounter.h"

namespace {

void runEventLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

tk::Control* ownerOf(QWidget* w) {
    auto* cw = dynamic_cast<tk::detail::ControlWidget*>(w);
    return cw ? cw->owner() : nullptr;
}

class RestTest : public testwin::WindowSetTest {
  protected:
    // Every knob and slider of the windows tells this test of each value it announces; the
    // windows' own handlers still run after it.
    void countValueEvents() {
        for (QWidget* w : QApplication::allWidgets()) {
            tk::Control* c = ownerOf(w);
            if (auto* k = dynamic_cast<KnobCtrl*>(c)) {
                knobFaces.insert(k->face().widget());
                auto old = k->onValueChanged;
                k->onValueChanged = [this, old](short v) {
                    ++valueEvents;
                    if (old) old(v);
                };
            } else if (auto* s = dynamic_cast<vexSlider*>(c)) {
                auto old = s->onValueChanged;
                s->onValueChanged = [this, old] {
                    ++valueEvents;
                    if (old) old();
                };
            }
        }
    }

    int valueEvents = 0;
    std::set<const QWidget*> knobFaces;
};

TEST_F(RestTest, TwoSecondsWithNoTrackRaiseNoValueEventAndPaintOnlyAtTheDisplayTimersRates) {
    startUp();
    ASSERT_TRUE(player1->Visible());
    // Each deck shows an effects page with its knobs: their handlers set the effects.
    player1->butFlange.onClick();
    player2->butReverb.onClick();
    runEventLoop(300);  // the windows' first paints
    countValueEvents();
    ASSERT_GE(knobFaces.size(), 20u);

    PaintCounter paints;
    runEventLoop(2000);

    // No value event: none of the handlers that set volumes, pan or effects on the engines ran.
    EXPECT_EQ(valueEvents, 0);
    // No knob has a timer: none paints at rest.
    for (const QWidget* face : knobFaces) EXPECT_EQ(paints.of(face), 0);
    // The display timers of a deck (spectrum every 47 ms, tempo tick every 20 ms) and of the mixer
    // (meters every 35 ms): at most one paint per tick of each on each of its displays.
    const double seconds = 2.0;
    const double bound = seconds * (2 * (1000.0 / 47 + 1000.0 / 20) + 2 * (1000.0 / 35));
    EXPECT_LE(paints.total(), bound);
    EXPECT_LE(paints.most().second, seconds * 1000.0 / 20 + 2);
    RecordProperty("paints", paints.total());
}

}  // namespace
