// The waveform: its build on the scan engine (width, grid, labels, peaks where the track is loud),
// its scrolling with the play position, and seeking by pressing and dragging it.
#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdlib>
#include <vector>

#include "CuesFixture.h"
#include "foundation/modTrackData.h"
#include "platform/sound/Devices.h"
#include "platform/toolkit/DoEvents.h"
#include "platform/toolkit/Screen.h"
#include "platform/toolkit/Simulate.h"

namespace {

constexpr tk::Color kBack = 0x202020;
constexpr tk::Color kLeft = 0xFF0000;

// The highest row (smallest y) in column x that holds the left envelope's colour; 99 for none.
int leftPeakRow(const tk::PictureBox& pic, int x) {
    for (int y = 0; y < 57; ++y)
        if (pic.Point(x, y) == kLeft) return y;
    return 99;
}

}  // namespace

using WaveTest = CuesTest;

TEST_F(WaveTest, PeaksStandWhereTheTrackIsLoud) {
    frmPlayer& d = deck1();
    mixer->chkLockBPM1.setValue(1);
    d.loadFile(writeSections("quiet loud quiet.wav", {{2, 0.02}, {2, 0.9}, {2, 0.02}}), true);
    // A new build clears the tempo lock.
    EXPECT_EQ(mixer->chkLockBPM1.Value(), 0);
    EXPECT_DOUBLE_EQ(Access::waveWidth(d), 120);
    EXPECT_DOUBLE_EQ(Access::waveLeft(d), 128);
    EXPECT_TRUE(d.tmrWaveForm.Enabled());
    buildWave(d);
    EXPECT_FALSE(d.tmrWaveForm.Enabled());
    // The deck itself has not moved: only the silent scan ran.
    EXPECT_EQ(times(d)[0], 0);
    for (int x = 44; x <= 78; x += 2) EXPECT_LT(leftPeakRow(d.picWaveForm, x), 8) << "x " << x;
    for (int x : {5, 20, 35, 85, 100, 115}) EXPECT_GT(leftPeakRow(d.picWaveForm, x), 24) << "x " << x;
    // The right envelope falls from the middle line in its own colour.
    bool right = false;
    for (int y = 45; y < 57; ++y) right = right || d.picWaveForm.Point(60, y) == tk::RGB(120, 120, 255);
    EXPECT_TRUE(right);
    EXPECT_EQ(d.picWaveForm.Point(0, 0), kBack);
    EXPECT_EQ(d.picWaveForm.Point(1, 3), 0);  // a grid line
}

// 242500 ms: 4850 pixels, labels every 5 s up to 235 s.
TEST_F(WaveTest, WidthAndTimeLabelsFollowTheLength) {
    frmPlayer& d = deck1();
    d.loadFile(writeTrack("long.wav", {.seconds = 242.5, .hz = 440, .rate = 2000}), true);
    EXPECT_DOUBLE_EQ(Access::waveWidth(d), 4850);
    auto labelled = [&](double seconds) {
        int x0 = static_cast<int>(4850 * seconds / 242.5);
        for (int x = x0; x < x0 + 20; ++x)
            for (int y = 24; y < 36; ++y)
                if (d.picWaveForm.Point(x, y) != kBack && d.picWaveForm.Point(x, y) != 0) return true;
        return false;
    };
    EXPECT_TRUE(labelled(5));
    EXPECT_TRUE(labelled(235));
    EXPECT_FALSE(labelled(240));
}

// A second build while the first still runs starts again from an empty picture.
TEST_F(WaveTest, SecondBuildStartsAfresh) {
    frmPlayer& d = deck1();
    d.loadFile(writeTrack("loud.wav", {.seconds = 3, .hz = 440}), true);
    buildWave(d, 40);
    ASSERT_TRUE(d.tmrWaveForm.Enabled());
    ASSERT_LT(leftPeakRow(d.picWaveForm, 10), 30);
    d.loadFile(writeSections("silent.wav", {{3, 0}}), true);
    buildWave(d);
    EXPECT_GT(leftPeakRow(d.picWaveForm, 10), 24);
}

TEST_F(WaveTest, PictureScrollsUnderThePlayLine) {
    frmPlayer& d = deck1();
    d.loadFile(writeTrack("scroll.wav", {.seconds = 10, .hz = 440}), true);
    seek(d, 2500);
    Access::waveUpdateTick(d);
    EXPECT_DOUBLE_EQ(Access::waveLeft(d), 128 - 50);
    EXPECT_DOUBLE_EQ(d.lnPlayMarker.X1() / tk::Screen::TwipsPerPixelX(), 49);
    EXPECT_DOUBLE_EQ(d.lnMarker.X1() / tk::Screen::TwipsPerPixelX(), 49);
}

// Every 4 screen pixels of pointer movement move the picture one pixel; the release seeks there.
TEST_F(WaveTest, DragSeeksToThePointUnderThePlayLine) {
    frmPlayer& d = deck1();
    d.Show();
    d.loadFile(writeTrack("drag.wav", {.seconds = 20, .hz = 440}), true);
    seek(d, 5000);
    Access::waveUpdateTick(d);
    auto moveTo = [&](int screenX) {
        tk::sim::mouseMove(d.picWaveForm, tk::vbLeftButton, screenX - d.picWaveForm.screenLeftPixels(), 20);
    };
    int start = d.picWaveForm.screenLeftPixels() + 150;
    tk::sim::mouseDown(d.picWaveForm, tk::vbLeftButton, 150, 20);
    moveTo(start);
    EXPECT_DOUBLE_EQ(Access::waveLeft(d), 28);
    moveTo(start - 100);
    EXPECT_DOUBLE_EQ(Access::waveLeft(d), 3);
    EXPECT_DOUBLE_EQ(d.lnMarker.X1() / tk::Screen::TwipsPerPixelX(), 124);
    // While held, the play line follows the real position, not the picture.
    seek(d, 5500);
    Access::waveUpdateTick(d);
    EXPECT_DOUBLE_EQ(Access::waveLeft(d), 3);
    EXPECT_DOUBLE_EQ(d.lnPlayMarker.X1() / tk::Screen::TwipsPerPixelX(), 109);
    tk::sim::mouseUp(d.picWaveForm, tk::vbLeftButton, 50, 20);
    EXPECT_EQ(times(d), (std::array<int, 3>{6250, 6250, 6250}));

    // A press and release without moving seeks to the position taken to whole pixels.
    seek(d, 7030);
    Access::waveUpdateTick(d);
    tk::sim::click(d.picWaveForm, 40, 20);
    EXPECT_EQ(times(d), (std::array<int, 3>{7050, 7050, 7050}));

    // Dragged far beyond the end, the seek stops at the track's end.
    tk::sim::mouseDown(d.picWaveForm, tk::vbLeftButton, 150, 20);
    moveTo(start);
    moveTo(start - 4000);
    tk::sim::mouseUp(d.picWaveForm, tk::vbLeftButton, 50, 20);
    EXPECT_EQ(times(d)[0], 20000);
}

// Without a track there is no length to seek in: the release only ends the drag.
TEST_F(WaveTest, ReleaseWithoutATrackSeeksNothing) {
    frmPlayer& d = deck1();
    tk::sim::mouseDown(d.picWaveForm, tk::vbLeftButton, 10, 10);
    tk::sim::mouseUp(d.picWaveForm, tk::vbLeftButton, 10, 10);
    Access::waveUpdateTick(d);
    EXPECT_DOUBLE_EQ(Access::waveLeft(d), 0);
}

// A paused deck loaded at a stored cue-in point in the middle of its track shows the picture at
// that point once the build has drawn it, with the display timers ticking only while they do not
// rest: on a fresh deck (as after a restart) and on one whose displays rested on another track.
TEST_F(WaveTest, APausedDeckShowsItsWaveAtAStoredCueIn) {
    frmPlayer& d = deck1();
    d.Show();
    // Loud from 8 s to 14 s; the stored cue-in at 10 s is 200 pixels into the picture.
    const std::string track = writeSections("cue in the middle.wav", {{8, 0.02}, {6, 0.9}, {6, 0.02}});
    const std::string other = writeTrack("other.wav", {.seconds = 5, .hz = 440});
    TrackData stored;
    for (std::string& f : stored.fields) f = "0";
    stored.fields[TrackData::cueInMs] = "10000";
    ASSERT_TRUE(saveTrackData(track, stored));
    auto tickDisplays = [&] {
        if (d.tmrWaveUpdate.isRunning()) Access::waveUpdateTick(d);
    };
    for (bool afterAnother : {false, true}) {
        SCOPED_TRACE(afterAnother ? "after another track rested" : "fresh deck");
        if (afterAnother) {
            d.loadFile(other, true);
            buildWave(d);
            for (int i = 0; i < 20; ++i) tickDisplays();
            ASSERT_TRUE(d.tmrWaveUpdate.isResting());
        }
        d.loadFile(track, true);
        ASSERT_EQ(times(d)[0], 10000);
        ASSERT_FALSE(d.playing());
        // The build and the display timers take turns, as the clock would run them.
        for (int i = 0; i < 5000 && d.tmrWaveForm.Enabled(); ++i) {
            snd::manualDevice(0).render(441);
            Access::waveTick(d);
            tickDisplays();
        }
        for (int i = 0; i < 20; ++i) tickDisplays();
        EXPECT_DOUBLE_EQ(Access::waveLeft(d), 128 - 200);
        // What the window shows around the play line is the loud part's envelope.
        tk::doEvents();
        const QImage shown = d.picData.widget()->grab().toImage();
        for (int x : {128 - 30, 128 + 10, 128 + 30}) {
            bool loud = false;
            // The left envelope's colour (kLeft, blue) as the screen has it.
            for (int y = 0; y < 8; ++y) loud = loud || (shown.pixel(x, y) & 0xFFFFFF) == 0x0000FF;
            EXPECT_TRUE(loud) << "x " << x;
        }
    }
}

// The deck with its waveform and a cue point, as a picture for a look.
TEST_F(WaveTest, DeckPictureWithAWaveform) {
    frmPlayer& d = deck1();
    d.Show();
    d.loadFile(writeSections("picture.wav", {{3, 0.1}, {4, 0.8}, {3, 0.3}, {4, 0.9}}), true);
    buildWave(d);
    seek(d, 4000);
    Access::waveUpdateTick(d);
    tk::sim::click(d.butImgCueIn);
    seek(d, 6000);
    Access::waveUpdateTick(d);
    tk::sim::click(d.butImgCueOut);
    seek(d, 5000);
    Access::waveUpdateTick(d);
    tk::doEvents();
    if (const char* out = std::getenv("DECKMORA_TEST_OUT")) {
        EXPECT_TRUE(d.widget()->grab().save(QString(out) + "/deck1-waveform.png"));
    }
    // The markers as the screen has them, a second (20 pixels) either side of the play line
    // (orange): cue in green, cue out red, each a line down the picture, and nowhere else.
    const QImage shown = d.picData.widget()->grab().toImage();
    auto columnsOf = [&](QRgb colour) {
        std::vector<int> xs;
        for (int x = 0; x < shown.width(); ++x) {
            int y = 0;
            while (y < shown.height() && (shown.pixel(x, y) & 0xFFFFFF) != colour) ++y;
            if (y < shown.height()) xs.push_back(x);
        }
        return xs;
    };
    const std::vector<int> play = columnsOf(0xC04000);
    ASSERT_EQ(play.size(), 1u);
    EXPECT_EQ(columnsOf(0x00FF00), std::vector<int>{play[0] - 20});
    EXPECT_EQ(columnsOf(0xFF0000), std::vector<int>{play[0] + 20});
}
