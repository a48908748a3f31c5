// The toolkit pieces the windows rely on: rounding, twips, property storage, asset lookup,
// timers, surfaces and the dialog seam.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/toolkit/AppFolder.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/DoEvents.h"
#include "platform/toolkit/Error.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/InputInjection.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/PropertyBag.h"
#include "platform/toolkit/Round.h"
#include "platform/toolkit/Screen.h"
#include "platform/toolkit/Simulate.h"
#include "platform/toolkit/Timer.h"

namespace {

TEST(Round, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double x;
        int r;
    } cases[] = {{2.5, 2},   {3.5, 4},    {-2.5, -2},        {-3.5, -4}, {0.5, 0},
                 {1.5, 2},   {2.4999, 2}, {2.5001, 3},       {-0.4, 0},  {112.5, 112},
                 {19.2, 19}, {35.56, 36}, {1e12, 2147483647}};
    // R rounds halves to the even neighbour, so 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2, while
    // 2.5001 gives 3. Too large a value like 1e12 ends at 2147483647, the int maximum.
    for (const Case& c : cases) EXPECT_EQ(tk::R(c.x), c.r) << c.x;
}

TEST(Screen, TwipsPerPixelFollowsTheLogicalDpiAndCanBePinned) {
    // At 96 dpi, 1440 twips per inch divided by 96 gives 15 twips per pixel.
    EXPECT_EQ(tk::Screen::TwipsPerPixelX(), 15);  // offscreen screen: 96 dpi
    tk::Screen::overrideTwipsPerPixel(12, 12);
    // 150 / 12 = 12.5, and half to even gives 12. Likewise 1350 / 12 = 112.5 gives 112.
    EXPECT_EQ(tk::Screen::toPixelsX(150), 12);  // 12.5 to the even neighbour
    EXPECT_EQ(tk::Screen::toPixelsX(1350), 112);
    // Pinning 0, 0 restores the dpi-derived 15, so 855 / 15 = 57.
    tk::Screen::overrideTwipsPerPixel(0, 0);
    EXPECT_EQ(tk::Screen::toPixelsX(855), 57);
}

TEST(PropertyBag, KeysIgnoreCaseDefaultsAreNotWrittenValuesConvert) {
    tk::PropertyBag bag;
    // WriteProperty takes name, value and default, and stores the pair only when the value differs
    // from the default.
    bag.WriteProperty("BackColor", tk::Color{0x404040}, tk::Color{0});
    bag.WriteProperty("Value", 0, 0);  // equal to its default: not written
    bag.WriteProperty("caption", std::string("Options"), "Caption");
    bag.WriteProperty("value", std::string("42"), "0");
    // Keys keep the case and order they were first written with. "Value" is missing because it
    // matched its default.
    EXPECT_EQ(bag.keys(), (std::vector<std::string>{"BackColor", "caption", "value"}));
    EXPECT_EQ(bag.ReadProperty("backcolor", tk::Color{0}), 0x404040u);
    EXPECT_EQ(bag.ReadProperty("CAPTION", "Caption"), "Options");
    EXPECT_EQ(bag.ReadProperty("Value", 0), 42);  // decimal text reads as a number
    EXPECT_EQ(bag.ReadProperty("Missing", 7), 7);
    // "Options" does not read as a number, so the default comes back.
    EXPECT_EQ(bag.ReadProperty("Caption", 5), 5);  // not a number: the default
    bag.WriteProperty("BackColor", tk::Color{0}, tk::Color{0});
    EXPECT_FALSE(bag.contains("BackColor"));  // writing the default drops the value

    // A bag filled from name and value pairs, as design data would give it. Lookups still ignore
    // case and convert to the requested type.
    tk::PropertyBag design{{"Enabled", 2}, {"Min", -100}, {"Title", "Pan"}};
    EXPECT_TRUE(design.ReadProperty("enabled", false));  // any non-zero value is true
    EXPECT_EQ(design.ReadProperty("min", 0), -100);
    EXPECT_EQ(design.ReadProperty("min", short{0}), -100);
    EXPECT_EQ(design.ReadProperty("title", "Title"), "Pan");
}

// Fixture: a temp folder with a real 5 by 3 bitmap and a file of junk bytes posing as one, set as
// the app folder. TearDown clears the folder again.
class AppFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("images");
        QImage img(5, 3, QImage::Format_RGB32);
        img.fill(Qt::red);
        ASSERT_TRUE(img.save(dir.filePath("images/plus.bmp"), "BMP"));
        QFile junk(dir.filePath("images/Broken.bmp"));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("not a picture");
        junk.close();
        tk::setAppFolder(dir.path().toStdString());
    }
    void TearDown() override { tk::setAppFolder({}); }
    QTemporaryDir dir;
};

TEST_F(AppFolderTest, AssetNamesIgnoreCaseAndBackslashes) {
    const std::string root = tk::appFolder();
    // findFile turns backslashes into slashes, matches names without regard to case, and returns
    // the path as it is spelled on disk. It returns an empty string when nothing matches.
    EXPECT_EQ(tk::findFile(root + "\\images\\Plus.bmp"), root + "/images/plus.bmp");
    EXPECT_EQ(tk::findFile(root + "/IMAGES/PLUS.BMP"), root + "/images/plus.bmp");
    EXPECT_EQ(tk::findFile(root + "\\images\\Minus.bmp"), "");
    tk::Picture p = tk::LoadPicture(root + "\\Images\\Plus.bmp");
    EXPECT_EQ(p.Width(), 5);
    EXPECT_EQ(p.Height(), 3);
}

TEST_F(AppFolderTest, MissingOrDamagedPicturesRaiseTheirErrors) {
    const std::string root = tk::appFolder();
    try {
        tk::LoadPicture(root + "\\images\\Minus.bmp");
        FAIL();
    } catch (const tk::Error& e) {
        EXPECT_EQ(e.number(), tk::kErrFileNotFound);
    }
    try {
        // The lowercase "broken.bmp" still finds "Broken.bmp", so the file is found and the error
        // is about its contents, not its absence.
        tk::LoadPicture(root + "\\images\\broken.bmp");
        FAIL();
    } catch (const tk::Error& e) {
        EXPECT_EQ(e.number(), tk::kErrInvalidPicture);
    }
    // An empty path gives a null picture instead of an error.
    EXPECT_TRUE(tk::LoadPicture("").isNull());
}

TEST(Timer, IntervalZeroOrDisabledGivesNoTicksAndFailuresEndQuietly) {
    int ticks = 0;
    tk::Timer idle(0);
    idle.onTimer = [&] { ++ticks; };
    // The second argument starts the timer switched off.
    tk::Timer off(1, false);
    off.onTimer = [&] { ++ticks; };
    EXPECT_FALSE(idle.isRunning());
    EXPECT_FALSE(off.isRunning());

    int failing = 0;
    tk::Timer t(1);
    t.onTimer = [&] {
        ++failing;
        throw std::runtime_error("tick failed");
    };
    QElapsedTimer clock;
    clock.start();
    testing::internal::CaptureStderr();
    while (failing < 3 && clock.elapsed() < 5000) tk::doEvents();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_GE(failing, 3);  // the timer keeps ticking after failed ticks
    EXPECT_EQ(ticks, 0);
    // Each failure is let go, and the first says so on standard error, once.
    EXPECT_NE(said.find("Timer.cpp"), std::string::npos) << said;
    EXPECT_NE(said.find("tick failed"), std::string::npos) << said;
    // Finding the message at the same place from both ends proves it was written exactly once.
    EXPECT_EQ(said.find("tick failed"), said.rfind("tick failed")) << said;
    // Interval 0 stops the timer.
    t.setInterval(0);
    EXPECT_FALSE(t.isRunning());
}

// Runs doEvents until `done` or `ms` have passed.
void pumpUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) tk::doEvents();
}

// A timer that rests sends no ticks until it is woken; waking starts no timer that is switched off,
// and switching a timer on or off ends its rest.
TEST(Timer, RestsUntilWokenAndWakingLeavesATimerThatIsOffAlone) {
    int ticks = 0;
    tk::Timer t(1);
    // Resting inside the tick stops further ticks. The 30 ms pump that follows proves none arrive,
    // while Enabled stays true.
    t.onTimer = [&] {
        ++ticks;
        t.rest();
    };
    pumpUntil([&] { return ticks > 0; }, 5000);
    EXPECT_EQ(ticks, 1);
    pumpUntil([] { return false; }, 30);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(t.Enabled());
    EXPECT_FALSE(t.isRunning());

    // Waking an enabled, resting timer runs it again right away.
    t.wake();
    EXPECT_TRUE(t.isRunning());
    pumpUntil([&] { return ticks > 1; }, 5000);
    EXPECT_EQ(ticks, 2);

    t.setEnabled(false);
    // A disabled timer stays stopped after a wake, as does one created off, even after rest and
    // wake.
    t.wake();
    EXPECT_FALSE(t.isRunning());
    tk::Timer off(1, false);
    off.rest();
    off.wake();
    EXPECT_FALSE(off.isRunning());

    // Rest has no effect on a disabled timer. After enabling, rest and then enable again:
    // switching ends the rest and the timer runs.
    t.rest();
    EXPECT_FALSE(t.isResting());  // a timer that is off has nothing to rest from
    t.setEnabled(true);
    t.rest();
    t.setEnabled(true);
    EXPECT_TRUE(t.isRunning());
}

// A timer skips the ticks its answer calls quiet and stays running; a shorter answer after anything
// the event loop ran (a waiting loop or doEvents) brings the tick forward; switching ends a skip.
TEST(Timer, SkipsQuietTicksUntilTheAnswerShortens) {
    int ticks = 0, quiet = 60000;
    tk::Timer t(1);
    t.onTimer = [&] { ++ticks; };
    // The answer is read as a span to skip, and the test expects 60000 to hold the timer skipping
    // while it still runs.
    t.quietFor = [&] { return quiet; };
    auto runLoop = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    pumpUntil([&] { return ticks > 0; }, 5000);
    ASSERT_EQ(ticks, 1);
    EXPECT_TRUE(t.isSkipping());
    EXPECT_TRUE(t.isRunning());
    runLoop(50);
    EXPECT_EQ(ticks, 1);

    // Changed by something the loop runs: the waiting loop asks again.
    QTimer::singleShot(5, [&] { quiet = 0; });
    QElapsedTimer clock;
    clock.start();
    while (ticks < 2 && clock.elapsed() < 5000) runLoop(10);
    EXPECT_GE(ticks, 2);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_FALSE(t.isSkipping());
    pumpUntil([&] { return ticks > 4; }, 5000);
    EXPECT_GT(ticks, 4);  // ordinary ticks again

    // Through doEvents alone.
    quiet = 60000;
    pumpUntil([&] { return t.isSkipping(); }, 5000);
    const int before = ticks;
    quiet = 0;
    pumpUntil([&] { return ticks > before; }, 5000);
    // With doEvents alone, one more tick arrives and skipping ends.
    EXPECT_EQ(ticks, before + 1);
    EXPECT_FALSE(t.isSkipping());

    quiet = 60000;
    pumpUntil([&] { return t.isSkipping(); }, 5000);
    // Changing the interval ends a skip, and rest does too.
    t.setInterval(2);
    EXPECT_FALSE(t.isSkipping());
    pumpUntil([&] { return t.isSkipping(); }, 5000);
    t.rest();
    EXPECT_FALSE(t.isSkipping());
}

// Timers on the clock whose intervals divide one another tick in the same wake-ups of the event
// loop, each at its own rate, however far apart they were started; a timer switched off by a tick
// of the same wake-up does not tick.
TEST(Timer, TimersOnTheClockShareTheirWakeUps) {
    int wakeUps = 0;
    QObject guard;
    // Each time the event loop is about to block counts as one wake-up, and every tick records the
    // count at that moment.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &guard,
                     [&] { ++wakeUps; });
    std::vector<int> fast, slow;  // the wake-up of each tick
    tk::Timer a(10), b(20, false), off(20, false);
    int offTicks = 0;
    a.onTimer = [&] { fast.push_back(wakeUps); };
    b.onTimer = [&] { slow.push_back(wakeUps); };
    off.onTimer = [&] { ++offTicks; };
    for (tk::Timer* t : {&a, &b, &off}) t->setOnClock(true);
    // b and off are enabled 4 ms after a, so sharing wake-ups cannot come from starting together.
    QTimer::singleShot(4, [&] {
        b.setEnabled(true);
        off.setEnabled(true);
    });
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_GE(slow.size(), 5u);
    EXPECT_GE(fast.size(), slow.size());
    // Each 20 ms tick must fall in a wake-up that also carried a 10 ms tick.
    for (int w : slow) EXPECT_NE(std::find(fast.begin(), fast.end(), w), fast.end()) << w;
    EXPECT_GT(offTicks, 0);

    // a now switches off off within their shared wake-up, so off must never tick again.
    a.onTimer = [&] { off.setEnabled(false); };
    const int before = offTicks;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(offTicks, before);
    EXPECT_TRUE(a.isOnClock());
}

// Lines along a row or a column between whole pixels and rectangle fills are drawn without a
// painter: pixel for pixel as the painter draws them, ends included, cut to the canvas. Other lines
// still go through the painter.
TEST(Canvas, RowColumnLinesAndFillsDrawAsThePainterDoes) {
    constexpr int kW = 23, kH = 17;
    const tk::Color ink = tk::RGB(200, 10, 10);
    const QColor qInk(200, 10, 10);
    struct Case {
        bool fill;
        double x1, y1, x2, y2;
    };
    // Cases cover reversed ends, a single point, lines clipped at or beyond the edges, a huge
    // span, a half-pixel row and a diagonal. The last two go through the painter, and fills
    // include ones that overhang the canvas.
    const Case cases[] = {
        {false, 0, 5, 10, 5},  {false, 10, 5, 0, 5},     {false, 3, 0, 3, 7},     {false, 3, 7, 3, 0},
        {false, 5, 5, 5, 5},   {false, -5, 2, 40, 2},    {false, 22, -3, 22, 30}, {false, 0, 16, 23, 16},
        {false, 30, 2, 40, 2}, {false, 4, -1e6, 4, 1e6}, {false, 0, 2.5, 9, 2.5}, {false, 1, 1, 9, 6},
        {true, 2, 2, 5, 6},    {true, -4, -4, 3, 3},     {true, 20, 10, 40, 40},  {true, 0, 0, 23, 17},
        {true, 5, 5, 6, 6},    {true, 30, 1, 40, 5},
    };
    for (const Case& c : cases) {
        QImage want(kW, kH, QImage::Format_RGB32);
        want.fill(Qt::white);
        tk::Canvas got(kW, kH, tk::kWhite);
        {
            QPainter p(&want);
            p.setRenderHint(QPainter::Antialiasing, false);
            if (c.fill) {
                const int l = static_cast<int>(c.x1), t = static_cast<int>(c.y1);
                // Canvas FillRect takes the right and bottom corners, while QRect takes a width
                // and height, so (2,2)-(5,6) is QRect(2,2,3,4).
                p.fillRect(QRect(l, t, static_cast<int>(c.x2) - l, static_cast<int>(c.y2) - t), qInk);
                got.FillRect(l, t, static_cast<int>(c.x2), static_cast<int>(c.y2), ink);
            } else {
                p.setPen(QPen(qInk, 0));
                p.drawLine(QPointF(c.x1, c.y1), QPointF(c.x2, c.y2));
                got.Line(c.x1, c.y1, c.x2, c.y2, ink);
            }
        }
        int differ = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                differ += got.Point(x, y) != (want.pixel(x, y) == qInk.rgb() ? ink : tk::kWhite);
        EXPECT_EQ(differ, 0) << (c.fill ? "fill " : "line ") << c.x1 << "," << c.y1 << " " << c.x2 << ","
                             << c.y2;
    }
}

TEST(Surface, FillRectLeavesTheRightAndBottomEdges) {
    tk::Form f;
    f.Move(0, 0, 150, 150);  // 10 x 10 pixels
    f.setBackColor(tk::kWhite);
    // Corners (2,2) and (5,6) fill columns 2 to 4 and rows 2 to 5.
    f.FillRect(2, 2, 5, 6, tk::kBlack);
    EXPECT_EQ(f.Point(2, 2), 0);
    EXPECT_EQ(f.Point(4, 5), 0);
    EXPECT_EQ(f.Point(5, 2), 0xFFFFFF);  // right edge not filled
    EXPECT_EQ(f.Point(2, 6), 0xFFFFFF);  // bottom edge not filled
    // (20,2) lies outside the 10 by 10 pixel form, so Point returns -1.
    EXPECT_EQ(f.Point(20, 2), -1);
}

TEST(Surface, BitBltCopiesFromAHiddenHolderAndAutoSizeTakesThePictureSize) {
    tk::Form f;
    f.Move(0, 0, 600, 600);
    tk::PictureBox holder(&f);
    holder.setVisible(false);
    holder.setAutoSize(true);
    tk::Canvas c(20, 10, tk::RGB(0, 0, 255));
    c.FillRect(10, 0, 20, 10, tk::RGB(255, 0, 0));
    holder.setPicture(c.toPicture());
    // AutoSize takes the picture's 20 pixels, which is 300 twips at 15 twips per pixel.
    EXPECT_EQ(holder.pixelWidth(), 20);
    EXPECT_EQ(holder.Width(), 300);
    tk::PictureBox strip(&f);
    strip.Move(0, 0, 600, 150);
    strip.setBackColor(tk::kWhite);
    // Copies the 10 by 10 block at (10,0) of the hidden holder, its red half, to (0,0) of the
    // strip.
    tk::BitBlt(strip, 0, 0, 10, 10, holder, 10, 0);
    EXPECT_EQ(strip.Point(0, 0), 0x0000FF);  // red
    // Only 10 pixels were copied, so x = 10 keeps the white back colour.
    EXPECT_EQ(strip.Point(10, 0), 0xFFFFFF);
}

TEST(Surface, DrawEdgeSunkenUsesTheClassicShades) {
    tk::Canvas c(10, 10, tk::kWhite);
    c.DrawEdge({1, 1, 9, 5}, tk::EDGE_SUNKEN, tk::BF_RECT);
    EXPECT_EQ(c.Point(1, 1), tk::RGB(128, 128, 128));  // outer shadow top-left
    EXPECT_EQ(c.Point(2, 2), tk::RGB(64, 64, 64));     // inner dark shadow
    EXPECT_EQ(c.Point(8, 4), tk::RGB(255, 255, 255));  // outer highlight bottom-right
    EXPECT_EQ(c.Point(7, 3), tk::RGB(212, 208, 200));  // inner light
    tk::Canvas blank(10, 10, tk::kWhite);
    // Edge style 0 draws nothing, so the image must equal a fresh white canvas.
    blank.DrawEdge({1, 1, 9, 5}, 0, tk::BF_RECT);
    EXPECT_EQ(blank.image(), tk::Canvas(10, 10, tk::kWhite).image());
}

TEST(Mouse, ThePressingControlGetsTheRestAndClickFollowsALeftRelease) {
    tk::Form f;
    f.Move(0, 0, 1500, 1500);
    tk::Image img(&f);
    img.Move(150, 150, 300, 300);
    std::vector<std::string> seen;
    // Press coordinates are reported in twips: pixel (2,3) times 15 gives 30,45.
    img.onMouseDown = [&](int b, int, float x, float y) {
        seen.push_back("down " + std::to_string(b) + " " + std::to_string(int(x)) + "," +
                       std::to_string(int(y)));
    };
    img.onMouseUp = [&](int b, int, float, float) { seen.push_back("up " + std::to_string(b)); };
    img.onClick = [&] { seen.push_back("click"); };
    tk::sim::mouseDown(img, tk::vbLeftButton, 2, 3);
    tk::sim::mouseUp(img, tk::vbLeftButton, 2, 3);
    tk::sim::mouseDown(img, tk::vbRightButton, 2, 3);
    tk::sim::mouseUp(img, tk::vbRightButton, 2, 3);
    tk::sim::mouseDown(img, tk::vbLeftButton, 2, 3);
    // 50 pixels is past the image's 20-pixel width. The release is still reported to the image
    // that took the press, but raises no Click.
    tk::sim::mouseUp(img, tk::vbLeftButton, 50, 3);  // released outside: no click
    EXPECT_EQ(seen, (std::vector<std::string>{"down 1 30,45", "up 1", "click", "down 2 30,45", "up 2",
                                              "down 1 30,45", "up 1"}));
}

TEST(Dialogs, TheResponderAnswersMessageBoxesAndThePicker) {
    std::vector<tk::DialogRequest> asked;
    // The responder answers every dialog in place of the user: the folder picker gets "/music" and
    // message boxes get No. Setting it to empty afterwards removes it.
    tk::setDialogResponder([&](const tk::DialogRequest& r) {
        asked.push_back(r);
        if (r.kind == tk::DialogRequest::Kind::FolderPicker) return tk::DialogReply{0, true, "/music"};
        tk::DialogReply reply;
        reply.result = tk::vbNo;
        return reply;
    });
    EXPECT_EQ(tk::MsgBox("Quit?", tk::vbYesNo | tk::vbQuestion, "Retry..."), tk::vbNo);
    std::string folder;
    EXPECT_TRUE(tk::BrowseForFolder(folder, "Choose", 1));
    EXPECT_EQ(folder, "/music");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].title, "Retry...");
    EXPECT_EQ(asked[0].buttons, tk::vbYesNo | tk::vbQuestion);
    EXPECT_EQ(asked[1].flags, 1);
    tk::setDialogResponder({});
}

TEST(InputInjection, PressesAreRecordedOnly) {
    tk::clearInjectedPresses();
    tk::injectLeftButtonDown(12, 34);
    ASSERT_EQ(tk::injectedPresses().size(), 1u);
    // Injected presses are only recorded, and dx holds the x given.
    EXPECT_EQ(tk::injectedPresses()[0].dx, 12);
    tk::clearInjectedPresses();
}

TEST(FormTest, ClosingRunsTheUnloadHandlingWhichMayCancel) {
    struct frmTest : tk::Form {
        int unloads = 0;
        int cancel = 0;
        int loads = 0;
        void Form_Load() override { ++loads; }
        void Form_Unload(int& Cancel) override {
            ++unloads;
            Cancel = cancel;
        }
    } f;
    f.Move(0, 0, 1500, 1500);
    f.Show();
    // A second Show does not load the form again.
    f.Show();
    EXPECT_EQ(f.loads, 1);
    f.cancel = 1;
    // Closing runs Form_Unload, and a non-zero Cancel keeps the form shown. With Cancel left 0,
    // the close goes through and the form is unloaded.
    f.widget()->close();
    EXPECT_EQ(f.unloads, 1);
    EXPECT_TRUE(f.widget()->isVisible());
    f.cancel = 0;
    f.widget()->close();
    EXPECT_EQ(f.unloads, 2);
    EXPECT_FALSE(f.widget()->isVisible());
    EXPECT_FALSE(f.isLoaded());
}

}  // namespace
