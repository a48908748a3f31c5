// The time labels, the position bar and the spectrum of a deck.
#include <functional>
#include <vector>

#include "TempoFixture.h"
#include "platform/sound/Devices.h"
#include "platform/toolkit/Screen.h"
#include "platform/toolkit/Simulate.h"

namespace {
constexpr tk::Color kBarColour = tk::RGB(192, 255, 255);
bool isPeak(long long c) {
    return c == 0x0000FF || c == 0x0080FF || c == 0x00C000;
}
}  // namespace

class DisplaysTest : public TempoDeckTest {};

TEST_F(DisplaysTest, TimeLabelsBeforeALoadAfterASeekAndWhilePlaying) {
    frmPlayer& d = deck1();
    d.tmrSpec.Tick();
    EXPECT_EQ(d.lblTime.Caption(), "00:00.00");
    EXPECT_EQ(d.lblRemain.Caption(), "00:00.00");

    d.loadFile(writeTrack("time.wav", {.seconds = 70}), true);
    seek(deck1(), 61239);
    d.tmrSpec.Tick();
    EXPECT_EQ(d.lblTime.Caption(), "01:01.23");  // hundredths cut, not rounded
    EXPECT_EQ(d.lblRemain.Caption(), "00:08.76");

    seek(deck1(), 1000);
    d.playPause();
    snd::manualDevice(0).render(44100);
    d.tmrSpec.Tick();
    EXPECT_EQ(d.lblTime.Caption().substr(0, 6), "00:02.");
    EXPECT_EQ(d.lblRemain.Caption().substr(0, 6), "01:08.");
}

TEST_F(DisplaysTest, PositionBarFillsToTheAnalysisPositionAndKeepsItAtTheEnd) {
    frmPlayer& d = deck1();
    d.loadFile(writeTrack("bar.wav", {.seconds = 20}), true);
    d.playPause();
    seek(deck1(), 10000);
    d.tmrPosition.Tick();
    const int w = static_cast<int>(d.picPosition.ScaleWidth()) & ~3;  // w / 2 is even
    // Odd pixels lie between the grid lines.
    EXPECT_EQ(d.picPosition.Point(w / 2 - 6 + 1, 5), kBarColour);
    EXPECT_EQ(d.picPosition.Point(w / 2 + 6 + 1, 5), 0);
    EXPECT_EQ(d.picPosition.Point(w / 2 - 6, 5), tk::RGB(40, 40, 40));

    seek(deck1(), 20000);  // at the end: the bar keeps what it showed
    d.tmrPosition.Tick();
    EXPECT_EQ(d.picPosition.Point(w / 2 + 6 + 1, 5), 0);
    EXPECT_EQ(d.picPosition.Point(w / 2 - 6 + 1, 5), kBarColour);
}

// A tick that would fill the bar to the same pixel leaves it alone; a fill to another pixel redraws it.
TEST_F(DisplaysTest, PositionBarDrawsOnlyWhenItsFillChanges) {
    frmPlayer& d = deck1();
    d.loadFile(writeTrack("still.wav", {.seconds = 20}), true);
    d.playPause();
    seek(deck1(), 10000);
    d.tmrPosition.Tick();
    d.picPosition.PSet(0, 0, tk::kWhite);  // a mark that only a redraw wipes
    d.tmrPosition.Tick();
    EXPECT_EQ(d.picPosition.Point(0, 0), tk::kWhite);
    seek(deck1(), 15000);
    d.tmrPosition.Tick();
    EXPECT_EQ(d.picPosition.Point(0, 0), tk::RGB(40, 40, 40));
}

TEST_F(DisplaysTest, ClickingTheBarSeeksEachStreamByItsOwnLength) {
    frmPlayer& d = deck1();
    d.loadFile(writeTrack("seek.wav", {.seconds = 40}), true);
    const double w = d.picPosition.ScaleWidth();
    tk::sim::mouseDown(d.picPosition, tk::vbLeftButton, w / 4, 5);
    seek(deck1(), 30000);
    d.tmrPosition.Tick();  // the drag holds the timer's drawing back
    tk::sim::mouseUp(d.picPosition, tk::vbLeftButton, w / 4, 5);
    for (int t : times(deck1())) EXPECT_NEAR(t, 10000, 200);

    // A release beside the bar counts as its end.
    tk::sim::mouseDown(d.picPosition, tk::vbLeftButton, 10, 5);
    tk::sim::mouseUp(d.picPosition, tk::vbLeftButton, w + 50, 5);
    for (int t : times(deck1())) EXPECT_EQ(t, 40000);
    tk::sim::mouseDown(d.picPosition, tk::vbLeftButton, 10, 5);
    tk::sim::mouseUp(d.picPosition, tk::vbLeftButton, -30, 5);
    for (int t : times(deck1())) EXPECT_EQ(t, 0);
}

// A low tone: its peak marker stands for 16 ticks after the signal stops and then
// sinks, while its bar falls by a tenth per tick.
TEST_F(DisplaysTest, SpectrumPeakHoldsThenSinks) {
    frmPlayer& d = deck1();
    d.loadFile(writeTrack("low-tone.wav", {.seconds = 2, .hz = 43.06640625 * 2}), true);  // bin 2: bar 1
    d.playPause();
    snd::manualDevice(0).render(8820);
    d.tmrSpec.Tick();
    const int peakY = [&] {
        for (int y = 0; y < 73; ++y)
            if (isPeak(d.picSpec.Point(6, y))) return y;
        return -1;
    }();
    ASSERT_GE(peakY, 0);
    EXPECT_LT(peakY, 40);

    d.pauseMusic();
    seek(deck1(), 0);
    for (int i = 0; i < 16; ++i) {
        snd::manualDevice(0).render(2073);
        d.tmrSpec.Tick();
    }
    EXPECT_TRUE(isPeak(d.picSpec.Point(6, peakY)));
    for (int i = 0; i < 30; ++i) d.tmrSpec.Tick();
    EXPECT_FALSE(isPeak(d.picSpec.Point(6, peakY)));
}

// A tick that would draw the same spectrum again leaves the picture alone; a change redraws it.
TEST_F(DisplaysTest, SpectrumDrawsOnlyWhenItChanges) {
    frmPlayer& d = deck1();
    d.tmrSpec.Tick();
    d.picSpec.PSet(0, 0, tk::kWhite);  // a mark that only a redraw wipes
    d.tmrSpec.Tick();
    EXPECT_EQ(d.picSpec.Point(0, 0), tk::kWhite);

    d.loadFile(writeTrack("change.wav", {.seconds = 2, .hz = 43.06640625 * 2}), true);
    d.playPause();
    snd::manualDevice(0).render(8820);
    d.tmrSpec.Tick();
    EXPECT_EQ(d.picSpec.Point(0, 0), 0);
}

// On a loaded deck that does not play, the waveform's scroll, the position bar and the time labels
// with the spectrum rest once a tick finds nothing new to show; every path that moves the
// position, the picture or the track, or starts the deck, wakes all three, and the ticks that
// follow show the change.
TEST_F(DisplaysTest, APausedDecksDisplaysRestAndEveryPathThatMovesItWakesThem) {
    frmPlayer& d = deck1();
    const std::string track = writeTrack("rest.wav", {.seconds = 30});
    const std::string other = writeTrack("rest2.wav", {.seconds = 12});
    std::array<tk::Timer*, 3> displays{&d.tmrWaveUpdate, &d.tmrPosition, &d.tmrSpec};
    auto tickUntilRest = [&] {
        for (int i = 0; i < 100; ++i)
            for (tk::Timer* t : displays)
                if (t->isRunning()) t->Tick();
    };
    auto resting = [&] {
        std::string r;
        for (tk::Timer* t : displays) r += t->isRunning() ? '-' : 'r';
        return r;
    };
    // The pointer 40 screen pixels to the right moves the picture 10 pixels. (This deck has no
    // picture to seek in: the release only ends the drag, and the scroll puts the picture back.)
    double playX = 0;  // the picture's place with the play line at the track's start
    auto dragPicture = [&] {
        auto moveTo = [&](int screenX) {
            tk::sim::mouseMove(d.picWaveForm, tk::vbLeftButton, screenX - d.picWaveForm.screenLeftPixels(),
                               5);
        };
        const int start = d.picWaveForm.screenLeftPixels() + 150;
        tk::sim::mouseDown(d.picWaveForm, tk::vbLeftButton, 150, 5);
        moveTo(start);
        moveTo(start + 40);
        d.tmrWaveUpdate.Tick();  // held: the picture stays under the pointer
        ASSERT_EQ(d.picWaveForm.Left(), playX + 10 * tk::Screen::TwipsPerPixelX());
        tk::sim::mouseUp(d.picWaveForm, tk::vbLeftButton, 50, 5);
    };
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* timeShown;  // the elapsed time once the ticks have run, or "" for no check
    };
    const std::vector<Case> cases{
        {"to start", [&] { tk::sim::mouseUp(d.butImgToStart, tk::vbLeftButton, 2, 2); }, "00:00.00"},
        {"cue recall",
         [&] {
             Access::cueIn(d)[0] = 4000;
             d.cueUp();
         },
         "00:04.00"},
        {"fast forward",
         [&] {
             tk::sim::mouseDown(d.butImgFF, tk::vbLeftButton, 2, 2);
             d.tmrScan.Tick();
             tk::sim::mouseUp(d.butImgFF, tk::vbLeftButton, 2, 2);
         },
         "00:20.20"},
        {"position bar click",
         [&] {
             tk::sim::mouseDown(d.picPosition, tk::vbLeftButton, 0, 5);
             tk::sim::mouseUp(d.picPosition, tk::vbLeftButton, d.picPosition.ScaleWidth() / 2, 5);
         },
         "00:15.00"},
        {"waveform drag", dragPicture, "00:20.00"},
        {"load", [&] { d.loadFile(other, true); }, "00:00.00"},
        {"play", [&] { d.playPause(); }, ""},
        {"pitch", [&] { d.sldPitch.setValue(30); }, ""},
        {"re-alignment",
         [&] {
             d.playPause();
             for (tk::Timer* t : displays) t->rest();
             ana(1).Stream_SetTime(d.streams().anaStream(), 1000);
             d.tmrSyncChan.Tick();
         },
         ""},
    };
    d.Show();  // the drag's pointer is placed on the screen
    // The position bar's timer starts with the first play.
    d.loadFile(track, true);
    d.playPause();
    d.pauseMusic();
    d.tmrWaveUpdate.Tick();
    playX = d.picWaveForm.Left();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.loadFile(track, true);
        seek(deck1(), 20000);
        tickUntilRest();
        ASSERT_EQ(resting(), "rrr");
        ASSERT_EQ(d.lblTime.Caption(), "00:20.00");
        c.act();
        EXPECT_EQ(resting(), "---");
        if (*c.timeShown) {
            tickUntilRest();
            EXPECT_EQ(resting(), "rrr");
            EXPECT_EQ(d.lblTime.Caption(), c.timeShown);
            EXPECT_EQ(d.picWaveForm.Left(), playX);
        }
        if (d.playing()) d.pauseMusic();
        d.sldPitch.setValue(0);
    }
}
