// Pitch: the rate on all three channels, the range and step buttons at their bounds, the centre
// mark and the anchor's snap-back.
#include "DeckFixture.h"
#include "platform/toolkit/DoEvents.h"
#include "platform/toolkit/InputInjection.h"
#include "platform/toolkit/Simulate.h"

// Each test starts with a 2-second track loaded on deck 1. click is a press then a release, and
// setRange steps the range buttons one press at a time until pitchRange equals r.
class PitchTest : public DeckAloneTest {
  protected:
    void SetUp() override {
        DeckAloneTest::SetUp();
        deck1().port().loadTrack(writeTrack("pitch.wav", {.seconds = 2}));
    }
    static void click(tk::Control& c) {
        press(c);
        release(c);
    }
    // Loops until pitchRange equals r, so r must lie within the bounds the buttons reach (1 to 96,
    // see the bounds test). Otherwise the loop never ends.
    void setRange(int r) {
        while (deck1().pitchRange() < r) click(deck1().ui().butImgPitchRangeUp);
        while (deck1().pitchRange() > r) click(deck1().ui().butImgPitchRangeDown);
    }
};

TEST_F(PitchTest, SliderAndRangeGiveTheRateOnAllThreeChannels) {
    struct Case {
        int range, slider;
        const char* shown;
        int hz;
    };
    // The rate is 44100 x (1 + range x slider / 10000), and the label shows range x slider / 100.
    // For example, 8 and 100 give 47628, and 96 and -100 give 1764. 1 and 50 give 44320.5, which
    // halves to even 44320.
    const Case cases[] = {
        {8, 100, "8", 47628}, {8, -100, "-8", 40572},  {8, 1, "0.08", 44135},
        {8, 0, "0", 44100},   {96, -100, "-96", 1764}, {1, 50, "0.5", 44320},
    };
    // The loaded track plays at 44100 Hz before any pitch change, and every expected rate is built
    // on that.
    EXPECT_EQ(deck1().trackRate(), 44100);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.range) + " / " + std::to_string(c.slider));
        setRange(c.range);
        deck1().ui().sldPitch.setValue(c.slider);
        EXPECT_EQ(deck1().ui().lblPitchRange.Caption(), std::to_string(c.range));
        EXPECT_EQ(deck1().ui().lblPitch.Caption(), c.shown);
        // rates gives the rate of each of the three channels, and all three must agree.
        EXPECT_EQ(rates(deck1()), (std::array<int, 3>{c.hz, c.hz, c.hz}));
    }
}

// The same slider position means the percentage of the new range.
TEST_F(PitchTest, RangeChangeReappliesTheSliderPosition) {
    deck1().ui().sldPitch.setValue(50);
    // 45864 = 44100 x 1.04 means 50 on the slider gives 4 % at the starting range of 8, so one up
    // press makes the range 9.
    EXPECT_EQ(rates(deck1())[0], 45864);
    click(deck1().ui().butImgPitchRangeUp);
    EXPECT_EQ(deck1().pitchRange(), 9);
    EXPECT_EQ(deck1().ui().lblPitch.Caption(), "4.5");
    // 44100 x 1.045 = 46084.5, halves to even.
    EXPECT_EQ(rates(deck1()), (std::array<int, 3>{46084, 46084, 46084}));
}

TEST_F(PitchTest, RangeButtonsDoNothingAtAllAtTheirBounds) {
    // One step below the top, so the next press reaches the upper bound of 96 and still shows the
    // pressed picture.
    setRange(95);
    press(deck1().ui().butImgPitchRangeUp);
    EXPECT_EQ(deck1().pitchRange(), 96);
    EXPECT_EQ(deck1().ui().butImgPitchRangeUp.Picture(), image("PlusOn.bmp"));
    release(deck1().ui().butImgPitchRangeUp);
    EXPECT_EQ(deck1().ui().butImgPitchRangeUp.Picture(), image("Plus.bmp"));

    // At the bound a press adds nothing to the injected presses, keeps the plain picture and
    // leaves the range at 96.
    size_t injected = tk::injectedPresses().size();
    press(deck1().ui().butImgPitchRangeUp);
    EXPECT_EQ(deck1().pitchRange(), 96);
    EXPECT_EQ(deck1().ui().butImgPitchRangeUp.Picture(), image("Plus.bmp"));
    EXPECT_EQ(tk::injectedPresses().size(), injected);
    release(deck1().ui().butImgPitchRangeUp);

    // The lower bound is 1. A down press there likewise injects nothing and changes neither the
    // range nor its label.
    setRange(1);
    injected = tk::injectedPresses().size();
    press(deck1().ui().butImgPitchRangeDown);
    EXPECT_EQ(deck1().pitchRange(), 1);
    EXPECT_EQ(deck1().ui().lblPitchRange.Caption(), "1");
    EXPECT_EQ(deck1().ui().butImgPitchRangeDown.Picture(), image("Minus.bmp"));
    EXPECT_EQ(tk::injectedPresses().size(), injected);
}

// At the slider's end the press is injected but the step and the pressed picture are skipped.
TEST_F(PitchTest, StepButtonsStopAtTheSliderEnds) {
    // From 99 one step reaches 100. The second press at 100 is still injected, which makes two in
    // total, but it neither steps nor shows PlusOn.bmp.
    deck1().ui().sldPitch.setValue(99);
    size_t injected = tk::injectedPresses().size();
    press(deck1().ui().butImgPitchUp);
    EXPECT_EQ(deck1().ui().sldPitch.value(), 100);
    EXPECT_EQ(deck1().ui().butImgPitchUp.Picture(), image("PlusOn.bmp"));
    release(deck1().ui().butImgPitchUp);
    EXPECT_EQ(deck1().ui().butImgPitchUp.Picture(), image("Plus.bmp"));
    press(deck1().ui().butImgPitchUp);
    EXPECT_EQ(deck1().ui().sldPitch.value(), 100);
    EXPECT_EQ(deck1().ui().butImgPitchUp.Picture(), image("Plus.bmp"));
    EXPECT_EQ(tk::injectedPresses().size(), injected + 2);
    release(deck1().ui().butImgPitchUp);
    // 47628 is 44100 x 1.08, the full 8 % of range 8.
    EXPECT_EQ(rates(deck1())[0], 47628);

    deck1().ui().sldPitch.setValue(-100);
    // The right button steps too. At -100 it does not move the slider, and the picture stays
    // Minus.bmp.
    press(deck1().ui().butImgPitchDown, tk::vbRightButton);
    EXPECT_EQ(deck1().ui().sldPitch.value(), -100);
    EXPECT_EQ(deck1().ui().butImgPitchDown.Picture(), image("Minus.bmp"));
    deck1().ui().sldPitch.setValue(-99);
    press(deck1().ui().butImgPitchDown, tk::vbRightButton);
    EXPECT_EQ(deck1().ui().sldPitch.value(), -100);
    // A step is no release of the slider: the anchor does not pull it back.
    EXPECT_FALSE(deck1().pitchReturning());
}

// Two presses 100 ms apart: the window system reports the second as a double click.
TEST_F(PitchTest, EveryQuickPressOfAStepButtonIsAStep) {
    // The plain click takes the slider from 0 to 1 and each quick click adds one, ending at 2.
    // Down then goes 2, 1, 0, -1.
    deck1().ui().sldPitch.setValue(0);
    click(deck1().ui().butImgPitchUp);
    tk::sim::quickClick(deck1().ui().butImgPitchUp, tk::vbLeftButton, 2, 2);
    EXPECT_EQ(deck1().ui().sldPitch.value(), 2);
    EXPECT_EQ(deck1().ui().butImgPitchUp.Picture(), image("Plus.bmp"));
    click(deck1().ui().butImgPitchDown);
    tk::sim::quickClick(deck1().ui().butImgPitchDown, tk::vbLeftButton, 2, 2);
    tk::sim::quickClick(deck1().ui().butImgPitchDown, tk::vbLeftButton, 2, 2);
    EXPECT_EQ(deck1().ui().sldPitch.value(), -1);
}

// The mark is dark at 1. The centre button sets the slider to 0, which lights the mark and
// restores 44100.
TEST_F(PitchTest, CentreMarkIsLitExactlyAtPitchZero) {
    const tk::Color lit = tk::RGB(20, 250, 20), dark = tk::RGB(20, 20, 20);
    deck1().ui().sldPitch.setValue(1);
    EXPECT_EQ(deck1().ui().lnCentreMark.BorderColor(), dark);
    click(deck1().ui().butImgCenterPitch);
    EXPECT_EQ(deck1().ui().sldPitch.value(), 0);
    EXPECT_EQ(deck1().ui().lnCentreMark.BorderColor(), lit);
    EXPECT_EQ(rates(deck1())[0], 44100);
}

// The anchor click stores the current slider value, 20. The release after moving to 60 starts the
// return, and a single tmrCueOut tick puts the slider back at 20.
TEST_F(PitchTest, AnchorPullsTheReleasedSliderBack) {
    DeckView d = deck1();
    d.ui().sldPitch.setValue(20);
    click(d.ui().lblAnchorPitch);
    EXPECT_EQ(d.ui().lblAnchorPitch.Caption(), "Anchor Pitch ON");
    EXPECT_EQ(d.pitchAnchor(), 20);
    d.ui().sldPitch.setValue(60);
    d.ui().sldPitch.onMouseUp(0);  // the release that ends a drag
    EXPECT_TRUE(d.pitchReturning());
    d.ui().tmrCueOut.Tick();
    EXPECT_EQ(d.ui().sldPitch.value(), 20);
    EXPECT_FALSE(d.pitchReturning());
    EXPECT_EQ(rates(deck1())[0], 44100 + 706);  // 1.6 %: 44805.6

    // A second click turns the anchor off by storing -1, so a later release leaves the slider
    // where it is.
    click(d.ui().lblAnchorPitch);
    EXPECT_EQ(d.ui().lblAnchorPitch.Caption(), "Anchor Pitch OFF");
    EXPECT_EQ(d.pitchAnchor(), -1);
    d.ui().sldPitch.setValue(60);
    d.ui().sldPitch.onMouseUp(0);
    d.ui().tmrCueOut.Tick();
    EXPECT_EQ(d.ui().sldPitch.value(), 60);
    EXPECT_FALSE(d.pitchReturning());

    // An anchor taken at -1 is no anchor.
    d.ui().sldPitch.setValue(-1);
    // The anchor stored here equals -1, the off value, so the release at 60 is not pulled back.
    click(d.ui().lblAnchorPitch);
    d.ui().sldPitch.setValue(60);
    d.ui().sldPitch.onMouseUp(0);
    d.ui().tmrCueOut.Tick();
    EXPECT_EQ(d.ui().sldPitch.value(), 60);
}

// The automation timer rests while the deck neither plays nor has a release to answer, and a start
// or a release sets it going again on its own.
TEST_F(PitchTest, AutomationTimerRestsUntilAStartOrARelease) {
    // With no play and no release pending, a tick leaves the timer stopped.
    DeckView d = deck1();
    d.ui().tmrCueOut.Tick();
    EXPECT_FALSE(d.ui().tmrCueOut.isRunning());

    d.ui().sldPitch.setValue(20);
    click(d.ui().lblAnchorPitch);
    d.ui().sldPitch.setValue(60);
    d.ui().sldPitch.onMouseUp(0);
    EXPECT_TRUE(d.ui().tmrCueOut.isRunning());
    // Gives the running timer up to 100 waits of 5 ms to return the slider. Once it arrives the
    // timer stops by itself.
    for (int i = 0; i < 100 && d.pitchReturning(); ++i) tk::pauseWithEvents(5);
    EXPECT_EQ(d.ui().sldPitch.value(), 20);
    EXPECT_FALSE(d.ui().tmrCueOut.isRunning());

    // Starting play restarts the timer, and ticks keep it running while the deck plays. After a
    // pause the next tick stops it.
    d.port().playPause();
    EXPECT_TRUE(d.ui().tmrCueOut.isRunning());
    d.ui().tmrCueOut.Tick();
    EXPECT_TRUE(d.ui().tmrCueOut.isRunning());
    d.port().playPause();
    d.ui().tmrCueOut.Tick();
    EXPECT_FALSE(d.ui().tmrCueOut.isRunning());
}

// Without a track the labels still follow the slider.
TEST_F(PitchTest, EmptyDeckShowsThePitch) {
    // Deck 2 has no track, yet -50 at range 8 still shows -4, and the mark stays dark.
    deck2().ui().sldPitch.setValue(-50);
    EXPECT_EQ(deck2().ui().lblPitch.Caption(), "-4");
    EXPECT_EQ(deck2().ui().lnCentreMark.BorderColor(), tk::RGB(20, 20, 20));
}
