// The program at rest: the whole window set up with no track loaded raises no value event and
// paints no more than its display timers explain; once the displays have settled, every timer
// rests and nothing paints, until a load or a start gives the timers work again.
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <set>
#include <string>
#include <vector>

#include "controls/KnobCtrl.h"
#include "controls/vexSlider.h"
#include "platform/toolkit/ControlWidget.h"
#include "support/PaintCounter.h"
#include "support/WindowSet.h"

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
    ASSERT_TRUE(deck1().window().Visible());
    // Each deck shows an effects page with its knobs: their handlers set the effects.
    deck1().ui().butFlange.onClick();
    deck2().ui().butReverb.onClick();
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

// Counts the ticks of every timer of the program while it is alive.
class TickCounter : public QObject {
  public:
    TickCounter() { qApp->installEventFilter(this); }
    ~TickCounter() override { qApp->removeEventFilter(this); }
    int ticks = 0;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Timer && qobject_cast<QTimer*>(o) != nullptr) ++ticks;
        return false;
    }
};

TEST_F(RestTest, TimersWithNothingToDoRestUntilALoadOrAStartGivesThemWork) {
    startUp();
    struct Watched {
        std::string name;
        tk::Timer* timer;
    };
    std::vector<Watched> timers{{"mixer levels", &mixer->tmrLevels}};
    for (DeckView d : {deck1(), deck2()}) {
        const std::string n = "deck " + std::to_string(d.number()) + " ";
        for (auto [name, t] : {std::pair<const char*, tk::Timer*>{"tempo", &d.ui().tmrBPM},
                               {"spectrum", &d.ui().tmrSpec},
                               {"sync", &d.ui().tmrSyncChan},
                               {"automation", &d.ui().tmrCueOut},
                               {"scan", &d.ui().tmrScan},
                               {"waveform", &d.ui().tmrWaveUpdate},
                               {"position", &d.ui().tmrPosition}})
            timers.push_back({n + name, t});
    }
    // Enough ticks of each for the slowest display, the meters' peak markers, to reach the bottom.
    auto tickAll = [&] {
        for (int i = 0; i < 200; ++i)
            for (Watched& w : timers)
                if (w.timer->isRunning()) w.timer->Tick();
    };
    auto running = [&] {
        std::set<std::string> on;
        for (const Watched& w : timers)
            if (w.timer->isRunning()) on.insert(w.name);
        return on;
    };
    using Names = std::set<std::string>;

    auto nothingTicksOrPaints = [&] {
        runEventLoop(100);  // what the last ticks drew
        PaintCounter paints;
        TickCounter ticks;
        runEventLoop(1000);
        EXPECT_EQ(ticks.ticks, 0);
        EXPECT_EQ(paints.total(), 0);
    };

    runEventLoop(300);  // the windows' first paints
    tickAll();
    EXPECT_EQ(running(), Names{});
    nothingTicksOrPaints();

    // A load wakes the time labels and the waveform's scroll; once they show the track, a deck
    // that does not play has nothing more to show. (The tempo timer follows the tempo feed, which
    // needs the tempo library: the tempo tests see it.)
    std::erase_if(timers, [](const Watched& w) { return w.name.ends_with("tempo"); });
    deck1().loadFile(writeTone("rest.wav", 440, 5), false);
    EXPECT_EQ(running(), (Names{"deck 1 spectrum", "deck 1 waveform"}));
    tickAll();
    EXPECT_EQ(running(), Names{});

    // A start: the position bar, the sync of the copies, the automation and the meters too.
    deck1().port().playPause();
    const Names playing{"deck 1 spectrum", "deck 1 waveform",   "deck 1 position",
                        "deck 1 sync",     "deck 1 automation", "mixer levels"};
    EXPECT_EQ(running(), playing);
    tickAll();
    EXPECT_EQ(running(), playing);

    // A paused deck with its track loaded rests like one without.
    deck1().pauseMusic();
    tickAll();
    EXPECT_EQ(running(), Names{});
    nothingTicksOrPaints();
}

}  // namespace
