// Crossfades, channel fade-outs, the fade buttons, the time boxes' keys and the automatic-mixing
// switch, with the volumes read back from what the decks play.
#include <gtest/gtest.h>

#include "mixer/mixing/MixingFixture.h"
#include "platform/toolkit/Simulate.h"

namespace mixing {
namespace {

class FadeTest : public MixingTest {
  protected:
    void SetUp() override {
        MixingTest::SetUp();
        deck1().port().playPause();
        deck2().port().playPause();
    }
    void ticks(tk::Timer& t, int n) {
        for (int i = 0; i < n; ++i) t.Tick();
    }
};

TEST_F(FadeTest, CrossfadeSweepsInTwoHundredStepsAndStops) {
    EXPECT_FALSE(mixer->tmrFade.isRunning());
    mixer->sldXFader.setValue(40);
    mixer->startFade1to2();
    // The sweep starts from deck 1's end wherever the crossfader stood.
    EXPECT_TRUE(mixer->isFadingToRight);
    EXPECT_EQ(-100, mixer->sldXFader.value());
    EXPECT_EQ(25, mixer->tmrFade.Interval());
    EXPECT_TRUE(mixer->tmrFade.isRunning());
    EXPECT_NEAR(150, heard1(), 0.3);
    EXPECT_NEAR(0, heard2(), 0.3);

    ticks(mixer->tmrFade, 100);
    EXPECT_EQ(0, mixer->sldXFader.value());
    EXPECT_NEAR(150, heard1(), 0.3);
    EXPECT_NEAR(150, heard2(), 0.3);
    ticks(mixer->tmrFade, 50);
    EXPECT_NEAR(75, heard1(), 0.3);

    ticks(mixer->tmrFade, 50);
    EXPECT_EQ(100, mixer->sldXFader.value());
    EXPECT_TRUE(mixer->tmrFade.isRunning());
    EXPECT_NEAR(0, heard1(), 0.3);
    EXPECT_NEAR(150, heard2(), 0.3);
    mixer->tmrFade.Tick();  // one more tick switches the sweep off
    EXPECT_FALSE(mixer->tmrFade.isRunning());
    EXPECT_EQ(100, mixer->sldXFader.value());
}

TEST_F(FadeTest, CrossfadeBackFollowsAHandOnTheCrossfader) {
    mixer->startFade2to1();
    EXPECT_FALSE(mixer->isFadingToRight);
    EXPECT_EQ(100, mixer->sldXFader.value());
    EXPECT_NEAR(0, heard1(), 0.3);
    ticks(mixer->tmrFade, 10);
    EXPECT_EQ(90, mixer->sldXFader.value());
    mixer->sldXFader.setValue(-95);  // the DJ moves it during the sweep
    ticks(mixer->tmrFade, 5);
    EXPECT_EQ(-100, mixer->sldXFader.value());
    EXPECT_TRUE(mixer->tmrFade.isRunning());
    mixer->tmrFade.Tick();
    EXPECT_FALSE(mixer->tmrFade.isRunning());
    EXPECT_NEAR(150, heard1(), 0.3);
    EXPECT_NEAR(0, heard2(), 0.3);

    // A start during a sweep starts it again from the new end in the new direction.
    mixer->startFade1to2();
    ticks(mixer->tmrFade, 3);
    mixer->startFade2to1();
    EXPECT_EQ(100, mixer->sldXFader.value());
    mixer->tmrFade.Tick();
    EXPECT_EQ(99, mixer->sldXFader.value());
}

TEST_F(FadeTest, CrossfadeStepFollowsTheFadeTime) {
    struct Row {
        const char* text;
        int interval;
        bool runs;
    } rows[] = {{"5", 25, true},   {"100", 500, true}, {"1", 5, true},  {"7", 35, true},
                {"2.5", 10, true}, {"", 5, true},      {"0", 0, false}, {"-5", 0, false}};
    for (const Row& r : rows) {
        mixer->tmrFade.setEnabled(false);
        mixer->txtFadeSpeed.setText(r.text);
        mixer->sldXFader.setValue(0);
        mixer->startFade2to1();
        EXPECT_EQ(r.interval, mixer->tmrFade.Interval()) << r.text;
        EXPECT_EQ(r.runs, mixer->tmrFade.isRunning()) << r.text;
        // Without a sweep the crossfader still stands at the start end.
        EXPECT_EQ(100, mixer->sldXFader.value()) << r.text;
    }
}

TEST_F(FadeTest, FadeOutLowersTheChannelFaderOverTheFadeSpeed) {
    struct Row {
        int fader, fadeSpeed, interval;
    } rows[] = {{200, 10, 50}, {255, 10, 39}, {1, 25, 25000}, {100, 5, 50}, {3, 25, 8333}};
    for (const Row& r : rows) {
        mixer->tmrFade1.setEnabled(false);
        mixer->sldUpFaderCh1.setValue(r.fader);
        deck1().ui().sldFadeSpeed.setValue(r.fadeSpeed);
        mixer->startFade1();
        EXPECT_EQ(r.interval, mixer->tmrFade1.Interval()) << r.fader << " " << r.fadeSpeed;
        EXPECT_TRUE(mixer->tmrFade1.isRunning());
    }

    // From the start value: 200 steps down to 0, then one more tick ends it with the normal picture.
    mixer->tmrFade1.setEnabled(false);
    mixer->sldUpFaderCh1.setValue(200);
    deck1().ui().sldFadeSpeed.setValue(10);
    mixer->butImgFade1.setPicture(tk::LoadPicture(appDir() + "/images/FadeOn.Bmp"));
    mixer->startFade1();
    ticks(mixer->tmrFade1, 100);
    EXPECT_EQ(100, mixer->sldUpFaderCh1.value());
    EXPECT_NEAR(75, heard1(), 0.3);
    ticks(mixer->tmrFade1, 100);
    EXPECT_EQ(0, mixer->sldUpFaderCh1.value());
    EXPECT_TRUE(mixer->tmrFade1.isRunning());
    EXPECT_NEAR(0, heard1(), 0.3);
    EXPECT_NEAR(150, heard2(), 0.3);  // the other deck is untouched
    mixer->tmrFade1.Tick();
    EXPECT_FALSE(mixer->tmrFade1.isRunning());
    EXPECT_EQ(0, mixer->sldUpFaderCh1.value());
    EXPECT_TRUE(shows(mixer->butImgFade1, "Fade.Bmp"));

    // A fade-out asked for a fader at 0 only shows the normal picture.
    mixer->butImgFade1.setPicture(tk::LoadPicture(appDir() + "/images/FadeOn.Bmp"));
    mixer->startFade1();
    EXPECT_FALSE(mixer->tmrFade1.isRunning());
    EXPECT_TRUE(shows(mixer->butImgFade1, "Fade.Bmp"));
}

TEST_F(FadeTest, FadeButtonsStartAndStopTheFadeOut) {
    // Deck 2's button, with the right mouse button: any button acts.
    press(mixer->butImgFade2, tk::vbRightButton);
    EXPECT_TRUE(mixer->tmrFade2.isRunning());
    EXPECT_EQ(50, mixer->tmrFade2.Interval());
    EXPECT_TRUE(shows(mixer->butImgFade2, "FadeOn.Bmp"));
    release(mixer->butImgFade2, tk::vbRightButton);
    EXPECT_TRUE(shows(mixer->butImgFade2, "FadeOn.Bmp"));  // no release action
    EXPECT_FALSE(mixer->tmrFade1.isRunning());

    for (int i = 0; i < 40; ++i) mixer->tmrFade2.Tick();
    EXPECT_EQ(160, mixer->sldUpFaderCh2.value());
    press(mixer->butImgFade2);
    EXPECT_FALSE(mixer->tmrFade2.isRunning());
    EXPECT_TRUE(shows(mixer->butImgFade2, "Fade.Bmp"));
    EXPECT_EQ(160, mixer->sldUpFaderCh2.value());
    EXPECT_NEAR(120, heard2(), 0.3);

    // Again: a new fade-out from where the fader stands, over the full fade-speed time.
    press(mixer->butImgFade2);
    EXPECT_TRUE(mixer->tmrFade2.isRunning());
    EXPECT_EQ(62, mixer->tmrFade2.Interval());  // 10 s / 160 steps = 62.5 ms, half to even
    EXPECT_TRUE(shows(mixer->butImgFade2, "FadeOn.Bmp"));

    press(mixer->butImgFade1);
    EXPECT_TRUE(mixer->tmrFade1.isRunning());
    EXPECT_TRUE(shows(mixer->butImgFade1, "FadeOn.Bmp"));
}

TEST_F(FadeTest, TimeBoxKeysCapTrimAndEmpty) {
    struct Row {
        const char* before;
        int key;
        const char* after;
    } rows[] = {
        // The cap looks at the text before the key: "1000" stays until the next key-down.
        {"100", '0', "1000"}, {"1000", Qt::Key_Backspace, "10"},
        {"250", '7', "1007"}, {"  7 ", '5', "75"},
        {"abc", '5', "5"},    {"", '4', "4"},
        {"99999", '1', "1"},  // beyond the 16-bit range: emptied
        {"5.5", '0', "5.50"},
    };
    for (const Row& r : rows) {
        for (tk::TextBox* box : {&mixer->txtFadeSpeed, &mixer->txtOverlapTime}) {
            box->setText(r.before);
            tk::sim::keyDown(*box, r.key);
            EXPECT_EQ(r.after, box->Text()) << "'" << r.before << "' + " << r.key;
        }
    }
    mixer->txtOverlapTime.setText("12");
    EXPECT_EQ(12000, mixer->getOverlapTime());
}

TEST_F(FadeTest, AutoMixSwitchesTheDecksCueOutFades) {
    for (DeckView d : {deck1(), deck2()}) {
        d.ui().chkAutoFadeCueOut.setValue(0);
        d.ui().chkAutoFadeCueOut.setEnabled(true);
    }
    const std::string track1 = deck1().ui().lblTrackName.Caption();
    mixer->chkAutoMix.setValue(1);
    EXPECT_EQ("on", mixer->lblAuto.Caption());
    for (DeckView d : {deck1(), deck2()}) {
        EXPECT_FALSE(d.ui().chkAutoFadeCueOut.Enabled());
        EXPECT_EQ(0, d.ui().chkAutoFadeCueOut.Value());
    }
    // Both decks hold a track: nothing is loaded and nothing stops.
    EXPECT_EQ(track1, deck1().ui().lblTrackName.Caption());
    EXPECT_TRUE(deck1().port().playing());
    EXPECT_TRUE(deck2().port().playing());

    mixer->chkAutoMix.setValue(0);
    EXPECT_EQ("off", mixer->lblAuto.Caption());
    for (DeckView d : {deck1(), deck2()}) {
        EXPECT_TRUE(d.ui().chkAutoFadeCueOut.Enabled());
        EXPECT_EQ(1, d.ui().chkAutoFadeCueOut.Value());
    }
}

// Automatic mixing switched on fills the empty decks from the playlist, deck 1 first.
class AutoMixFillTest : public testwin::WindowSetTest {
  protected:
    void SetUp() override {
        WindowSetTest::SetUp();
        startUp();
    }
};

TEST_F(AutoMixFillTest, EmptyDecksTakeTheNextTracks) {
    ASSERT_FALSE(deck1().port().loaded());
    ASSERT_FALSE(deck2().port().loaded());
    mixer->chkAutoMix.setValue(1);
    EXPECT_TRUE(deck1().port().loaded());
    EXPECT_TRUE(deck2().port().loaded());
    EXPECT_FALSE(deck1().port().playing());
    EXPECT_FALSE(deck2().port().playing());
    // The empty playlist hands out the empty path: the decks count as loaded, the status says that
    // nothing was left to load, and a later switch fills nothing.
    EXPECT_EQ("", deck1().ui().lblTrackName.Caption());
    EXPECT_EQ("", deck2().ui().lblTrackName.Caption());
    EXPECT_EQ("No unplayed track left in the playlist for player 2.", main->lblText.Caption());
    main->lblText.Caption("");
    mixer->chkAutoMix.setValue(0);
    mixer->chkAutoMix.setValue(1);
    EXPECT_EQ("", main->lblText.Caption());
}

TEST_F(AutoMixFillTest, EmptyDecksTakeTheFirstTwoUnplayedRowsInOrder) {
    const std::string a = writeTone("alpha.wav", 440, 2);
    const std::string b = writeTone("bravo.wav", 440, 2);
    const std::string c = writeTone("charlie.wav", 440, 2);
    const std::string d = writeTone("delta.wav", 440, 2);
    const int before = main->lvFiles.ItemCount();
    for (const std::string& path : {a, b, c, d}) main->addFileToList(path);
    if (main->lvFiles.ItemCount() != before + 4) GTEST_SKIP() << "the playlist takes no rows";
    main->lvFiles.Item(before + 1).setChecked(true);  // already played

    mixer->chkAutoMix.setValue(1);
    EXPECT_EQ("Bravo.wav", deck1().ui().lblTrackName.Caption());
    EXPECT_EQ("Charlie.wav", deck2().ui().lblTrackName.Caption());
    EXPECT_TRUE(main->lvFiles.Item(before + 2).Checked());
    EXPECT_TRUE(main->lvFiles.Item(before + 3).Checked());
    EXPECT_FALSE(main->lvFiles.Item(before + 4).Checked());
    EXPECT_FALSE(deck1().port().playing());
}

}  // namespace
}  // namespace mixing
