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
    DeckView d = deck1();
    d.ui().tmrSpec.Tick();
    EXPECT_EQ(d.ui().lblTime.Caption(), "00:00.00");
    EXPECT_EQ(d.ui().lblRemain.Caption(), "00:00.00");

    d.port().loadTrack(writeTrack("time.wav", {.seconds = 70}));
    seek(deck1(), 61239);
    d.ui().tmrSpec.Tick();
    EXPECT_EQ(d.ui().lblTime.Caption(), "01:01.23");  // hundredths cut, not rounded
    EXPECT_EQ(d.ui().lblRemain.Caption(), "00:08.76");

    seek(deck1(), 1000);
    d.port().playPause();
    snd::manualDevice(0).render(44100);
    d.ui().tmrSpec.Tick();
    EXPECT_EQ(d.ui().lblTime.Caption().substr(0, 6), "00:02.");
    EXPECT_EQ(d.ui().lblRemain.Caption().substr(0, 6), "01:08.");
}

TEST_F(DisplaysTest, PositionBarFillsToTheAnalysisPositionAndKeepsItAtTheEnd) {
    DeckView d = deck1();
    d.port().loadTrack(writeTrack("bar.wav", {.seconds = 20}));
    d.port().playPause();
    seek(deck1(), 10000);
    d.ui().tmrPosition.Tick();
    const int w = static_cast<int>(d.ui().picPosition.ScaleWidth()) & ~3;  // w / 2 is even
    // Odd pixels lie between the grid lines.
    EXPECT_EQ(d.ui().picPosition.Point(w / 2 - 6 + 1, 5), kBarColour);
    EXPECT_EQ(d.ui().picPosition.Point(w / 2 + 6 + 1, 5), 0);
    EXPECT_EQ(d.ui().picPosition.Point(w / 2 - 6, 5), tk::RGB(40, 40, 40));

    seek(deck1(), 20000);  // at the end: the bar keeps what it showed
    d.ui().tmrPosition.Tick();
    EXPECT_EQ(d.ui().picPosition.Point(w / 2 + 6 + 1, 5), 0);
    EXPECT_EQ(d.ui().picPosition.Point(w / 2 - 6 + 1, 5), kBarColour);
}

// A tick that would fill the bar to the same pixel leaves it alone; a fill to another pixel redraws it.
TEST_F(DisplaysTest, PositionBarDrawsOnlyWhenItsFillChanges) {
    DeckView d = deck1();
    d.port().loadTrack(writeTrack("still.wav", {.seconds = 20}));
    d.port().playPause();
    seek(deck1(), 10000);
    d.ui().tmrPosition.Tick();
    d.ui().picPosition.PSet(0, 0, tk::kWhite);  // a mark that only a redraw wipes
    d.ui().tmrPosition.Tick();
    EXPECT_EQ(d.ui().picPosition.Point(0, 0), tk::kWhite);
    seek(deck1(), 15000);
    d.ui().tmrPosition.Tick();
    EXPECT_EQ(d.ui().picPosition.Point(0, 0), tk::RGB(40, 40, 40));
}

TEST_F(DisplaysTest, ClickingTheBarSeeksEachStreamByItsOwnLength) {
    DeckView d = deck1();
    d.port().loadTrack(writeTrack("seek.wav", {.seconds = 40}));
    const double w = d.ui().picPosition.ScaleWidth();
    tk::sim::mouseDown(d.ui().picPosition, tk::vbLeftButton, w / 4, 5);
    seek(deck1(), 30000);
    d.ui().tmrPosition.Tick();  // the drag holds the timer's drawing back
    tk::sim::mouseUp(d.ui().picPosition, tk::vbLeftButton, w / 4, 5);
    for (int t : times(deck1())) EXPECT_NEAR(t, 10000, 200);

    // A release beside the bar counts as its end.
    tk::sim::mouseDown(d.ui().picPosition, tk::vbLeftButton, 10, 5);
    tk::sim::mouseUp(d.ui().picPosition, tk::vbLeftButton, w + 50, 5);
    for (int t : times(deck1())) EXPECT_EQ(t, 40000);
    tk::sim::mouseDown(d.ui().picPosition, tk::vbLeftButton, 10, 5);
    tk::sim::mouseUp(d.ui().picPosition, tk::vbLeftButton, -30, 5);
    for (int t : times(deck1())) EXPECT_EQ(t, 0);
}

// A low tone: its peak marker stands for 16 ticks after the signal stops and then
// sinks, while its bar falls by a tenth per tick.
TEST_F(DisplaysTest, SpectrumPeakHoldsThenSinks) {
    DeckView d = deck1();
    d.port().loadTrack(writeTrack("low-tone.wav", {.seconds = 2, .hz = 43.06640625 * 2}));  // bin 2: bar 1
    d.port().playPause();
    snd::manualDevice(0).render(8820);
    d.ui().tmrSpec.Tick();
    const int peakY = [&] {
        for (int y = 0; y < 73; ++y)
            if (isPeak(d.ui().picSpec.Point(6, y))) return y;
        return -1;
    }();
    ASSERT_GE(peakY, 0);
    EXPECT_LT(peakY, 40);

    d.pauseMusic();
    seek(deck1(), 0);
    for (int i = 0; i < 16; ++i) {
        snd::manualDevice(0).render(2073);
        d.ui().tmrSpec.Tick();
    }
    EXPECT_TRUE(isPeak(d.ui().picSpec.Point(6, peakY)));
    for (int i = 0; i < 30; ++i) d.ui().tmrSpec.Tick();
    EXPECT_FALSE(isPeak(d.ui().picSpec.Point(6, peakY)));
}

// A tick that would draw the same spectrum again leaves the picture alone; a change redraws it.
TEST_F(DisplaysTest, SpectrumDrawsOnlyWhenItChanges) {
    DeckView d = deck1();
    d.ui().tmrSpec.Tick();
    d.ui().picSpec.PSet(0, 0, tk::kWhite);  // a mark that only a redraw wipes
    d.ui().tmrSpec.Tick();
    EXPECT_EQ(d.ui().picSpec.Point(0, 0), tk::kWhite);

    d.port().loadTrack(writeTrack("change.wav", {.seconds = 2, .hz = 43.06640625 * 2}));
    d.port().playPause();
    snd::manualDevice(0).render(8820);
    d.ui().tmrSpec.Tick();
    EXPECT_EQ(d.ui().picSpec.Point(0, 0), 0);
}

// On a loaded deck that does not play, the waveform's scroll, the position bar and the time labels
// with the spectrum rest once a tick finds nothing new to show; every path that moves the
// position, the picture or the track, or starts the deck, wakes all three, and the ticks that
// follow show the change.
TEST_F(DisplaysTest, APausedDecksDisplaysRestAndEveryPathThatMovesItWakesThem) {
    DeckView d = deck1();
    const std::string track = writeTrack("rest.wav", {.seconds = 30});
    const std::string other = writeTrack("rest2.wav", {.seconds = 12});
    std::array<tk::Timer*, 3> displays{&d.ui().tmrWaveUpdate, &d.ui().tmrPosition, &d.ui().tmrSpec};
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
            tk::sim::mouseMove(d.ui().picWaveForm, tk::vbLeftButton,
                               screenX - d.ui().picWaveForm.screenLeftPixels(), 5);
        };
        const int start = d.ui().picWaveForm.screenLeftPixels() + 150;
        tk::sim::mouseDown(d.ui().picWaveForm, tk::vbLeftButton, 150, 5);
        moveTo(start);
        moveTo(start + 40);
        d.ui().tmrWaveUpdate.Tick();  // held: the picture stays under the pointer
        ASSERT_EQ(d.ui().picWaveForm.Left(), playX + 10 * tk::Screen::TwipsPerPixelX());
        tk::sim::mouseUp(d.ui().picWaveForm, tk::vbLeftButton, 50, 5);
    };
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* timeShown;  // the elapsed time once the ticks have run, or "" for no check
    };
    const std::vector<Case> cases{
        {"to start", [&] { tk::sim::mouseUp(d.ui().butImgToStart, tk::vbLeftButton, 2, 2); }, "00:00.00"},
        {"cue recall",
         [&] {
             d.cueIn()[0] = 4000;
             d.cueUp();
         },
         "00:04.00"},
        {"fast forward",
         [&] {
             tk::sim::mouseDown(d.ui().butImgFF, tk::vbLeftButton, 2, 2);
             d.ui().tmrScan.Tick();
             tk::sim::mouseUp(d.ui().butImgFF, tk::vbLeftButton, 2, 2);
         },
         "00:20.20"},
        {"position bar click",
         [&] {
             tk::sim::mouseDown(d.ui().picPosition, tk::vbLeftButton, 0, 5);
             tk::sim::mouseUp(d.ui().picPosition, tk::vbLeftButton, d.ui().picPosition.ScaleWidth() / 2, 5);
         },
         "00:15.00"},
        {"waveform drag", dragPicture, "00:20.00"},
        {"load", [&] { d.port().loadTrack(other); }, "00:00.00"},
        {"play", [&] { d.port().playPause(); }, ""},
        {"pitch", [&] { d.ui().sldPitch.setValue(30); }, ""},
        {"re-alignment",
         [&] {
             d.port().playPause();
             for (tk::Timer* t : displays) t->rest();
             ana(1).Stream_SetTime(d.streams().anaStream(), 1000);
             d.ui().tmrSyncChan.Tick();
         },
         ""},
    };
    d.window().Show();  // the drag's pointer is placed on the screen
    // The position bar's timer starts with the first play.
    d.port().loadTrack(track);
    d.port().playPause();
    d.pauseMusic();
    d.ui().tmrWaveUpdate.Tick();
    playX = d.ui().picWaveForm.Left();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.port().loadTrack(track);
        seek(deck1(), 20000);
        tickUntilRest();
        ASSERT_EQ(resting(), "rrr");
        ASSERT_EQ(d.ui().lblTime.Caption(), "00:20.00");
        c.act();
        EXPECT_EQ(resting(), "---");
        if (*c.timeShown) {
            tickUntilRest();
            EXPECT_EQ(resting(), "rrr");
            EXPECT_EQ(d.ui().lblTime.Caption(), c.timeShown);
            EXPECT_EQ(d.ui().picWaveForm.Left(), playX);
        }
        if (d.port().playing()) d.pauseMusic();
        d.ui().sldPitch.setValue(0);
    }
}
