// Cue points: setting and recalling them, the index buttons and their bounds, the markers of the
// selected slots, and the tables' round trip through the track's data.
#include "CuesFixture.h"
#include "foundation/modTrackData.h"
#include "platform/toolkit/InputInjection.h"
#include "platform/toolkit/Screen.h"
#include "platform/toolkit/Simulate.h"

namespace {

double px(double twips) {
    return twips / tk::Screen::TwipsPerPixelX();
}

// The slots whose markers are visible (line and label), from 1.
std::vector<int> visibleSlots(const std::array<std::unique_ptr<tk::Line>, 10>& lines,
                              const std::array<std::unique_ptr<tk::Label>, 10>& labels) {
    std::vector<int> v;
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(lines[k]->Visible(), labels[k]->Visible()) << "slot " << k + 1;
        if (lines[k]->Visible()) v.push_back(k + 1);
    }
    return v;
}

}  // namespace

using CueTest = CuesTest;

TEST_F(CueTest, FreshTrackHasEveryMarkerAtTheLeftEdge) {
    DeckView d = deck1();
    d.port().loadTrack(writeTrack("fresh.wav", {.seconds = 3, .hz = 440}));
    EXPECT_EQ(d.ui().lblCueIn.Caption(), "00:00.00");
    EXPECT_EQ(d.ui().lblCueOut.Caption(), "00:00.00");
    EXPECT_EQ(visibleSlots(d.ui().lnCueIn, d.ui().lblCueInPoint), std::vector<int>{1});
    EXPECT_EQ(visibleSlots(d.ui().lnCueOut, d.ui().lblCueOutPoint), std::vector<int>{1});
    EXPECT_EQ(d.ui().lblCueInPoint[0]->Caption(), "Cue In (1)");
    EXPECT_EQ(d.ui().lblCueOutPoint[9]->Caption(), "Cue Out (10)");
    // A cue point at 0 ms puts its line one pixel left of the picture's edge and its label at 3
    // pixels. A set point uses the same offsets, as the later tests check.
    EXPECT_DOUBLE_EQ(px(d.ui().lnCueIn[0]->X1()), -1);
    EXPECT_DOUBLE_EQ(px(d.ui().lblCueInPoint[0]->Left()), 3);
    EXPECT_DOUBLE_EQ(px(d.ui().lblCueOutPoint[0]->Top()), 45);
    EXPECT_EQ(d.ui().lnCueOut[0]->BorderColor(), 0x0000FFu);
    // Pressing Cue while slot 1 is still at 0 ms takes the position from 1700 ms back to 0, and
    // all three entries of times() agree.
    seek(d, 1700);
    tk::sim::mouseDown(d.ui().butImgCue, tk::vbLeftButton, 3, 3);
    EXPECT_EQ(times(d), (std::array<int, 3>{0, 0, 0}));
    // The button shows its pressed picture only between the mouse going down and coming up.
    EXPECT_EQ(d.ui().butImgCue.Picture(), image("CueOn.bmp"));
    tk::sim::mouseUp(d.ui().butImgCue, tk::vbLeftButton, 3, 3);
    EXPECT_EQ(d.ui().butImgCue.Picture(), image("Cue.bmp"));
}

// A track that opened nothing has no length: its markers stand where unset ones do.
TEST_F(CueTest, TrackThatFailedToOpenStillLoads) {
    DeckView d = deck1();
    // Slot 1 is set before a load that cannot open. Because the track has no length, its marker
    // still sits at -1 pixel, like a point at 0 ms.
    d.cueIn()[0] = 500;
    d.port().loadTrack(testAppFolder() + "/music/missing.wav");
    EXPECT_TRUE(d.port().loaded());
    EXPECT_DOUBLE_EQ(px(d.ui().lnCueIn[0]->X1()), -1);
    EXPECT_EQ(main->lblText.Caption(), "Player 1 could not open missing.wav (file not found).");
}

TEST_F(CueTest, SetCueInAtThePlayLineAndRecallIt) {
    DeckView d = deck1();
    d.port().loadTrack(writeTrack("long.wav", {.seconds = 90, .hz = 440, .rate = 8000}));
    seek(d, 83500);
    // The tick moves the play line lnMarker to 83500 ms before the point is taken, so the new
    // marker can be checked against it below.
    d.waveUpdateTick();
    // A right-button press also sets the point. 83500 ms formats as 01:23.50 and lies 1670 pixels
    // in at 50 ms a pixel.
    tk::sim::mouseDown(d.ui().butImgCueIn, tk::vbRightButton, 4, 5);
    EXPECT_EQ(d.cueIn()[0], 83500);
    EXPECT_EQ(d.ui().lblCueIn.Caption(), "01:23.50");
    EXPECT_EQ(d.ui().lnCueIn[0]->X1(), d.ui().lnMarker.X1());
    EXPECT_DOUBLE_EQ(px(d.ui().lnCueIn[0]->X1()), 83500 / 50.0 - 1);
    EXPECT_DOUBLE_EQ(px(d.ui().lblCueInPoint[0]->Left()), 83500 / 50.0 + 3);
    EXPECT_EQ(d.ui().butImgCueIn.Picture(), image("CueInOn.bmp"));
    // Setting a point records exactly one injected press. The index buttons record none when they
    // are already at a bound, as the next test checks.
    EXPECT_EQ(tk::injectedPresses().size(), 1u);
    tk::sim::mouseUp(d.ui().butImgCueIn, tk::vbRightButton, 4, 5);
    EXPECT_EQ(d.ui().butImgCueIn.Picture(), image("CueIn.bmp"));
    // Setting a point leaves the trigger alone.
    EXPECT_EQ(d.ui().chkEnableCueOut.Value(), 0);

    seek(d, 2000);
    // From 2000 ms, cueUp returns to slot 1's cue-in point at 83500.
    d.cueUp();
    EXPECT_EQ(times(d), (std::array<int, 3>{83500, 83500, 83500}));
}

TEST_F(CueTest, IndexButtonsSelectSlotsAndStopAtTheirBounds) {
    DeckView d = deck1();
    d.port().loadTrack(writeTrack("index.wav", {.seconds = 10, .hz = 440}));
    // At "1" the decrement does nothing, but its release still shows the normal picture.
    d.ui().butImgCueOutIndexDec.setPicture(tk::Picture());
    tk::sim::mouseDown(d.ui().butImgCueOutIndexDec, tk::vbLeftButton, 2, 2);
    EXPECT_EQ(d.ui().lblCueOutIndex.Caption(), "1");
    EXPECT_TRUE(tk::injectedPresses().empty());
    EXPECT_TRUE(d.ui().butImgCueOutIndexDec.Picture().isNull());
    tk::sim::mouseUp(d.ui().butImgCueOutIndexDec, tk::vbLeftButton, 2, 2);
    EXPECT_EQ(d.ui().butImgCueOutIndexDec.Picture(), image("minus.bmp"));

    // Slot 3 set, slot 4 shown, back to 3.
    for (int i = 0; i < 2; ++i) tk::sim::click(d.ui().butImgCueOutIndexInc);
    // Two clicks from "1" select slot 3. The index caption counts from 1 while the arrays count
    // from 0, so the point lands in cueOut()[2].
    EXPECT_EQ(d.ui().lblCueOutIndex.Caption(), "3");
    seek(d, 6000);
    d.waveUpdateTick();
    tk::sim::click(d.ui().butImgCueOut);
    EXPECT_EQ(d.cueOut()[2], 6000);
    EXPECT_EQ(d.ui().lblCueOutPoint[2]->Caption(), "Cue Out (3)");
    tk::sim::mouseDown(d.ui().butImgCueOutIndexInc, tk::vbLeftButton, 2, 2);
    EXPECT_EQ(d.ui().butImgCueOutIndexInc.Picture(), image("PlusOn.bmp"));
    tk::sim::mouseUp(d.ui().butImgCueOutIndexInc, tk::vbLeftButton, 2, 2);
    EXPECT_EQ(d.ui().butImgCueOutIndexInc.Picture(), image("plus.bmp"));
    // Slot 4 holds nothing, so it shows 00:00.00. Only the selected slot's marker is visible, even
    // though slot 3 is set.
    EXPECT_EQ(d.ui().lblCueOut.Caption(), "00:00.00");
    EXPECT_EQ(visibleSlots(d.ui().lnCueOut, d.ui().lblCueOutPoint), std::vector<int>{4});
    tk::sim::click(d.ui().butImgCueOutIndexDec);
    EXPECT_EQ(d.ui().lblCueOut.Caption(), "00:06.00");
    EXPECT_EQ(visibleSlots(d.ui().lnCueOut, d.ui().lblCueOutPoint), std::vector<int>{3});
    // 6000 ms at 50 ms a pixel is 120 pixels, less one for the line's offset, giving 119.
    EXPECT_DOUBLE_EQ(px(d.ui().lnCueOut[2]->X1()), 6000 / 50.0 - 1);
    // The index never moves the play position; the cue-in side is untouched.
    EXPECT_EQ(times(d)[0], 6000);
    EXPECT_EQ(d.ui().lblCueInIndex.Caption(), "1");

    // Twelve clicks from "1" stop at "10", the last slot. Clicks past that change nothing.
    for (int i = 0; i < 12; ++i) tk::sim::click(d.ui().butImgCueInIndexInc);
    EXPECT_EQ(d.ui().lblCueInIndex.Caption(), "10");
    // Clearing the record lets the next click, made at the bound, be checked for injecting
    // nothing.
    tk::clearInjectedPresses();
    tk::sim::click(d.ui().butImgCueInIndexInc);
    EXPECT_EQ(d.ui().lblCueInIndex.Caption(), "10");
    EXPECT_TRUE(tk::injectedPresses().empty());
    EXPECT_EQ(visibleSlots(d.ui().lnCueIn, d.ui().lblCueInPoint), std::vector<int>{10});
}

// The tables go into the track's record at the next load and come back with the track; the
// selected slots stay as they were.
TEST_F(CueTest, CueTablesRoundTripThroughTheTrackData) {
    DeckView d = deck1();
    std::string a = writeTrack("a.wav", {.seconds = 10, .hz = 440}),
                b = writeTrack("b.wav", {.seconds = 4, .hz = 440});
    d.port().loadTrack(a);
    tk::sim::click(d.ui().butImgCueInIndexInc);
    tk::sim::click(d.ui().butImgCueOutIndexInc);
    seek(d, 1250);
    tk::sim::click(d.ui().butImgCueIn);
    seek(d, 8000);
    tk::sim::click(d.ui().butImgCueOut);
    // Slot 10 is written directly, without the buttons, to show that slots other than the selected
    // one are saved too.
    d.cueIn()[9] = 9990;

    // Loading b stores a's tables in a's record. The deck's cue-in table then reads all zeros,
    // while the selected index stays at 2.
    d.port().loadTrack(b);
    std::vector<std::string> f = loadTrackData(a);
    ASSERT_EQ(f.size(), TrackData::kFieldCount);
    // In the stored record, cue-in index 1 is field 1, index 9 is field 9, and cue-out index 1 is
    // field 11.
    EXPECT_EQ(f[1], "1250");
    EXPECT_EQ(f[9], "9990");
    EXPECT_EQ(f[11], "8000");
    EXPECT_EQ(d.cueIn(), (std::array<std::int32_t, 10>{}));
    EXPECT_EQ(d.ui().lblCueInIndex.Caption(), "2");
    EXPECT_EQ(d.ui().lblCueInPoint[1]->Caption(), "Cue In (2)");
    EXPECT_EQ(visibleSlots(d.ui().lnCueIn, d.ui().lblCueInPoint), std::vector<int>{2});

    d.port().loadTrack(a);
    EXPECT_EQ(d.cueIn()[1], 1250);
    EXPECT_EQ(d.cueIn()[9], 9990);
    EXPECT_EQ(d.cueOut()[1], 8000);
    // Loaded at the selected cue-in point, the trigger armed by the selected cue-out point.
    EXPECT_EQ(times(d), (std::array<int, 3>{1250, 1250, 1250}));
    EXPECT_EQ(d.ui().chkEnableCueOut.Value(), 1);
    EXPECT_EQ(d.ui().lblCueIn.Caption(), "00:01.25");
    EXPECT_EQ(d.ui().lblCueOut.Caption(), "00:08.00");
    EXPECT_DOUBLE_EQ(px(d.ui().lnCueOut[1]->X1()), 8000 / 50.0 - 1);
    EXPECT_TRUE(d.ui().lnCueOut[1]->Visible());
}
