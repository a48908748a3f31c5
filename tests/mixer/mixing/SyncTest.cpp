// Beat sync and the tempo lock switches.
#include <gtest/gtest.h>

#include "mixer/mixing/MixingFixture.h"
#include "platform/toolkit/Simulate.h"
#include "support/DeckView.h"

namespace mixing {
namespace {

class SyncTest : public MixingTest {
  protected:
    // A deck's pitch range, as its range buttons leave it.
    static void setRange(DeckView d, int range) {
        d.setPitchRange(range);
        d.ui().lblPitchRange.Caption(std::to_string(range));
        d.sldPitch_valueChanged();
    }
};

TEST_F(SyncTest, PitchIsSetSoTheTemposMatch) {
    struct Row {
        double self, other;
        int otherSlider;  // the other deck's pitch slider (range 8: pitch = slider x 0.08 %)
        int range;
        int slider;
    } rows[] = {
        {120, 125, 0, 8, 50},                           // 124.8 BPM: the first-order percentage
        {120, 126, 0, 8, 60},                           // 125.76 BPM
        {125, 120, 0, 8, -52},  {120, 125, 25, 8, 74},  // the other deck plays at +2.0 %
        {120, 126, 0, 16, 30},  {128, 128, 0, 8, 0},
        {92, 100, 0, 8, 100},  // exactly the end of the range is accepted
        {108, 100, 0, 8, -100},
    };
    for (const Row& r : rows) {
        const std::string row = std::to_string(r.self) + " to " + std::to_string(r.other);
        deck1().ui().sldPitch.setValue(17);
        setRange(deck1(), r.range);
        deck1().setPitchAnchor(-1);
        deck2().ui().sldPitch.setValue(r.otherSlider);
        deck1().setBpm(r.self);
        deck2().setBpm(r.other);
        main->lblText.Caption("");
        mixer->sync1to2();
        EXPECT_EQ("Beats matched.", status()) << row;
        EXPECT_EQ(r.slider, deck1().ui().sldPitch.value()) << row;
        EXPECT_EQ(r.slider, deck1().pitchAnchor()) << row;
        EXPECT_EQ(r.otherSlider, deck2().ui().sldPitch.value()) << row;
    }
    // The matched pitch reaches the deck's rate: 120 BPM at +4.8 % plays as 125.76.
    deck1().setBpm(120);
    deck2().setBpm(126);
    deck2().ui().sldPitch.setValue(0);
    setRange(deck1(), 8);
    mixer->sync1to2();
    EXPECT_EQ("4.8", deck1().ui().lblPitch.Caption());
    EXPECT_EQ(46217, deck1().getFrequncy());
}

TEST_F(SyncTest, DeckTwoMatchesDeckOne) {
    deck2().setBpm(120);
    deck1().setBpm(125);
    deck1().ui().sldPitch.setValue(25);
    mixer->sync2to1();
    EXPECT_EQ("Beats matched.", status());
    EXPECT_EQ(74, deck2().ui().sldPitch.value());
    EXPECT_EQ(74, deck2().pitchAnchor());
    EXPECT_EQ(25, deck1().ui().sldPitch.value());
}

// The matched pitch holds the slider through the anchor, and the label says so: one click on it
// releases the slider.
TEST_F(SyncTest, TheMatchedAnchorShowsOnItsLabel) {
    DeckView d = deck1();
    ASSERT_EQ(d.ui().lblAnchorPitch.Caption(), "Anchor Pitch OFF");
    d.setBpm(120);
    deck2().setBpm(125);
    mixer->sync1to2();
    ASSERT_EQ(d.pitchAnchor(), 50);
    EXPECT_EQ(d.ui().lblAnchorPitch.Caption(), "Anchor Pitch ON");
    tk::sim::click(d.ui().lblAnchorPitch, 2, 2);
    EXPECT_EQ(d.ui().lblAnchorPitch.Caption(), "Anchor Pitch OFF");
    EXPECT_EQ(d.pitchAnchor(), -1);
    d.ui().sldPitch.setValue(70);
    d.ui().sldPitch.onMouseUp(0);
    d.ui().tmrCueOut.Tick();
    EXPECT_EQ(d.ui().sldPitch.value(), 70);
    // With the anchor already on, a match moves it and the label stays on.
    tk::sim::click(d.ui().lblAnchorPitch, 2, 2);
    mixer->sync1to2();
    EXPECT_EQ(d.pitchAnchor(), 50);
    EXPECT_EQ(d.ui().lblAnchorPitch.Caption(), "Anchor Pitch ON");
}

TEST_F(SyncTest, RefusalsLeaveThePitchAlone) {
    struct Row {
        double bpm1, bpm2;
        bool oneToTwo;
        const char* message;
    } rows[] = {
        {0, 120, true, "Cannot match beats when BPM is 0."},
        {0, 120, false, "Cannot match beats when BPM is 0."},
        {120, 0, true, "Cannot match beats when BPM is 0."},
        {120, 0, false, "Cannot match beats when BPM is 0."},
        {0, 0, true, "Cannot match beats when BPM is 0."},
        // The percentage comes from |s|: slowing down too far asks for a positive number too.
        {100, 120, true, "Cannot match beats: Increase pitch range on Player 1 to 18%."},
        {140, 120, true, "Cannot match beats: Increase pitch range on Player 1 to 18%."},
        // Deck 1 plays at -0.56 %.
        {120, 100, false, "Cannot match beats: Increase pitch range on Player 2 to 17%."},
        {93, 100, false, "Cannot match beats: Increase pitch range on Player 2 to 9%."},
    };
    for (const Row& r : rows) {
        deck1().ui().sldPitch.setValue(-7);
        deck2().ui().sldPitch.setValue(0);
        deck1().setPitchAnchor(3);
        deck2().setPitchAnchor(-1);
        deck1().setBpm(r.bpm1);
        deck2().setBpm(r.bpm2);
        if (r.oneToTwo)
            mixer->sync1to2();
        else
            mixer->sync2to1();
        EXPECT_EQ(r.message, status()) << r.bpm1 << " " << r.bpm2;
        EXPECT_EQ(-7, deck1().ui().sldPitch.value());
        EXPECT_EQ(0, deck2().ui().sldPitch.value());
        EXPECT_EQ(3, deck1().pitchAnchor());
        EXPECT_EQ(-1, deck2().pitchAnchor());
    }
}

TEST_F(SyncTest, SyncButtonsSwapPicturesAndMatch) {
    deck1().setBpm(120);
    deck2().setBpm(125);
    press(mixer->butImgSync1To2, tk::vbRightButton);
    EXPECT_TRUE(shows(mixer->butImgSync1To2, "SyncRightOn.Bmp"));
    EXPECT_EQ(50, deck1().ui().sldPitch.value());
    release(mixer->butImgSync1To2, tk::vbRightButton);
    EXPECT_TRUE(shows(mixer->butImgSync1To2, "SyncRight.Bmp"));

    press(mixer->butImgSync2To1);
    EXPECT_TRUE(shows(mixer->butImgSync2To1, "SyncLeftOn.Bmp"));
    // Deck 1 now plays 120 at +4 %: deck 2 follows to 124.8.
    EXPECT_EQ("Beats matched.", status());
    EXPECT_EQ(-2, deck2().ui().sldPitch.value());
    release(mixer->butImgSync2To1);
    EXPECT_TRUE(shows(mixer->butImgSync2To1, "SyncLeft.Bmp"));
}

TEST_F(SyncTest, LockBoxesRunTheirDecksLamps) {
    deck1().setBpm(120);
    mixer->chkLockBPM1.setValue(1);
    EXPECT_TRUE(deck1().ui().tmrFlashLock.isRunning());
    EXPECT_EQ(250, deck1().ui().tmrFlashLock.Interval());  // half a beat
    EXPECT_FALSE(deck2().ui().tmrFlashLock.isRunning());

    // The same value again raises no click: the lamp keeps its interval.
    deck1().setBpm(100);
    mixer->chkLockBPM1.setValue(1);
    EXPECT_EQ(250, deck1().ui().tmrFlashLock.Interval());
    // Called directly (as a deck does after applying a track's lock), it takes the new tempo.
    mixer->chkLockBPM1_Click();
    EXPECT_EQ(300, deck1().ui().tmrFlashLock.Interval());

    deck1().ui().imgLockOn.setVisible(true);
    mixer->chkLockBPM1.setValue(0);
    EXPECT_FALSE(deck1().ui().tmrFlashLock.isRunning());
    EXPECT_FALSE(deck1().ui().imgLockOn.Visible());

    // Deck 2 without a tempo: the box ticks, no lamp starts; unticking changes nothing either.
    deck2().setBpm(0);
    mixer->chkLockBPM2.setValue(1);
    EXPECT_EQ(1, mixer->chkLockBPM2.Value());
    EXPECT_FALSE(deck2().ui().tmrFlashLock.isRunning());
    deck2().setBpm(128);
    mixer->chkLockBPM2_Click();
    EXPECT_EQ(234, deck2().ui().tmrFlashLock.Interval());  // 234.375
    deck2().setBpm(0);
    deck2().ui().imgLockOn.setVisible(true);
    mixer->chkLockBPM2.setValue(0);
    EXPECT_TRUE(deck2().ui().tmrFlashLock.isRunning());
    EXPECT_TRUE(deck2().ui().imgLockOn.Visible());

    // A tempo far below music still gives a lamp a window timer can run.
    deck1().setBpm(0.01);
    mixer->chkLockBPM1.setValue(1);
    EXPECT_EQ(65535, deck1().ui().tmrFlashLock.Interval());
}

TEST_F(SyncTest, BeatLampsAndPicturesStandOnTheMixer) {
    for (std::size_t i = 0; i < mixer->imgCirc.size(); ++i) {
        EXPECT_FALSE(mixer->imgCirc[i].Visible());
        EXPECT_FALSE(mixer->imgCirc[i].Picture().isNull()) << i;
    }
    EXPECT_FALSE(mixer->imgCirc[1].Picture() == mixer->imgCirc[2].Picture());
    EXPECT_TRUE(mixer->imgBPMCirc_1a.Picture() == mixer->imgCirc[0].Picture());
    EXPECT_TRUE(mixer->imgBPMCirc_2a.Picture() == mixer->imgCirc[0].Picture());
    EXPECT_FALSE(mixer->imgBPMOff.Visible());
    EXPECT_EQ(15, mixer->imgBPMOff.Picture().Width());
    for (int i = 0; i < 4; ++i) {
        // Empty until a deck's first tempo tick lays the unlit picture on them.
        for (const tk::Image* lamp : {&mixer->imgBPM_1a[i], &mixer->imgBPM_2a[i]})
            EXPECT_TRUE(lamp->Picture().isNull() || lamp->Picture() == mixer->imgBPMOff.Picture());
        EXPECT_EQ(1380, mixer->imgBPM_1a[i].Top());
        EXPECT_EQ(1920, mixer->imgBPM_2a[i].Top());
        EXPECT_EQ(360 + 240 * i, mixer->imgBPM_1a[i].Left());
    }
}

}  // namespace
}  // namespace mixing
