// The tap-tempo dialog's arithmetic on a stopwatch the test moves by hand.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "TempoFixture.h"
#include "deck/frmBPM.h"
#include "platform/toolkit/Simulate.h"

class TapDialogTest : public TempoDeckTest {
  protected:
    // The stopwatch counts 1000 per second and reads nowMs, so one count is one millisecond and
    // only the test moves the clock.
    void SetUp() override {
        TempoDeckTest::SetUp();
        state.watchSource.frequency = 1000;
        state.watchSource.counter = [this] { return nowMs; };
        dlg = std::make_unique<frmBPM>(state);
        dlg->nPlayer = 1;
        dlg->Load();
    }
    void TearDown() override {
        dlg.reset();
        TempoDeckTest::TearDown();
    }
    // Sets the clock, then a full press and release on the tap button; two calls at the same ms
    // give an interval of 0.
    void tapAt(std::int64_t ms) {
        nowMs = ms;
        tk::sim::mouseDown(dlg->butImgTap, tk::vbLeftButton, 2, 2);
        tk::sim::mouseUp(dlg->butImgTap, tk::vbLeftButton, 2, 2);
    }
    void tickAt(std::int64_t ms) {
        nowMs = ms;
        dlg->tmrBPMCount.Tick();
    }
    // Index of the first visible of the four count labels, or -1 when none shows.
    int shownLight() const {
        for (int i = 0; i < 4; ++i)
            if (dlg->lblCount[i]->Visible()) return i;
        return -1;
    }

    std::int64_t nowMs = 0;
    TapState state;
    std::unique_ptr<frmBPM> dlg;
};

TEST_F(TapDialogTest, TwoTapsHalfASecondApartAre120AndTimeOutAfterTwoBeats) {
    tapAt(1000);
    EXPECT_EQ(dlg->lblBPM.Caption(), "000.00");  // the first tap only starts the stopwatch
    tapAt(1500);
    EXPECT_EQ(dlg->lblBPM.Caption(), "120.00");
    EXPECT_EQ(dlg->tmrBPMCount.Interval(), 500);
    EXPECT_TRUE(dlg->tmrBPMCount.Enabled());
    EXPECT_EQ(shownLight(), 0);

    // 2500 − 1500 = 1000 ms is exactly two 500 ms beats; only more than that times out.
    tickAt(2500);  // exactly two beats: still running
    EXPECT_TRUE(state.tapRunning);
    tickAt(2501);
    EXPECT_FALSE(state.tapRunning);
    EXPECT_TRUE(state.tapTimedOut);
    EXPECT_FALSE(dlg->Label1.Visible());
    EXPECT_EQ(dlg->lblBPM.Caption(), "120.00");
    EXPECT_EQ(shownLight(), 1);
    tickAt(3000);  // blinking at the beat goes on
    EXPECT_TRUE(dlg->Label1.Visible());
    EXPECT_EQ(shownLight(), 2);

    // The next tap clears the display and starts anew.
    tapAt(5000);
    EXPECT_EQ(dlg->lblBPM.Caption(), "000.00");
    EXPECT_FALSE(state.tapTimedOut);
    // One 400 ms interval: 60000 / 400 = 150 BPM.
    tapAt(5400);
    EXPECT_EQ(dlg->lblBPM.Caption(), "150.00");
}

// The window system reports a press 100 ms after the last as a double click; it is a tap all the same.
TEST_F(TapDialogTest, TwoTapsATenthOfASecondApartAreTwoTaps) {
    tapAt(1000);
    nowMs = 1100;
    tk::sim::quickClick(dlg->butImgTap, tk::vbLeftButton, 2, 2);
    // One 100 ms interval gives 600; the second keeps the mean at 100 and leaves two slots
    // written.
    EXPECT_EQ(dlg->lblBPM.Caption(), "600.00");
    nowMs = 1200;
    tk::sim::quickClick(dlg->butImgTap, tk::vbLeftButton, 2, 2);
    EXPECT_EQ(dlg->lblBPM.Caption(), "600.00");
    EXPECT_EQ(state.tapIndex, 2);
}

// The BPM label opens the dialog modally; a click on a BPM label that still reaches a deck while it
// is open (one already on its way) opens no second dialog over the same taps.
TEST_F(TapDialogTest, TheDialogIsModalAndASecondClickOpensNothing) {
    // Counts visible top-level widgets that block the whole application.
    auto modalWindows = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowModality() == Qt::ApplicationModal) ++n;
        return n;
    };
    // At most five closes, so a widget that will not close cannot loop forever.
    auto closeAll = [] {
        for (int i = 0; i < 5 && QApplication::activeModalWidget(); ++i)
            QApplication::activeModalWidget()->close();
    };
    QWidget* modal = nullptr;
    int most = 0;
    QObject scope;  // what is still queued when the test ends is dropped with it
    // Fires once the dialog opened below runs its modal loop: it records the modal widget, clicks
    // both decks' BPM labels, counts and closes; the nested timer counts and closes from whatever
    // event loop runs next, in case a click entered one.
    QTimer::singleShot(0, &scope, [&] {
        modal = QApplication::activeModalWidget();
        most = modalWindows();
        QTimer::singleShot(0, &scope, [&] {
            most = std::max(most, modalWindows());
            closeAll();
        });
        tk::sim::click(deck2().ui().lblBPMLabel, 2, 2);
        tk::sim::click(deck1().ui().lblBPMLabel, 2, 2);
        most = std::max(most, modalWindows());
        closeAll();
    });
    // The checks below read the counts taken while the dialog was open.
    tk::sim::click(deck1().ui().lblBPMLabel, 2, 2);
    ASSERT_NE(modal, nullptr);
    EXPECT_NE(modal, deck1().window().widget());
    EXPECT_EQ(most, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(TapDialogTest, TheDecksPitchIsDividedOut) {
    // 50 on the slider is a 4 % pitch; 120 / 1.04 = 115.38 at two decimals.
    deck1().ui().sldPitch.setValue(50);
    ASSERT_EQ(deck1().ui().lblPitch.Caption(), "4");
    tapAt(0);
    tapAt(500);
    EXPECT_EQ(dlg->lblBPM.Caption(), "115.38");
    EXPECT_NEAR(state.tappedBPM, 120 / 1.04, 1e-9);
}

TEST_F(TapDialogTest, TheSixtyFirstIntervalAveragesTheFullTableAsOneBlock) {
    tapAt(0);
    std::int64_t t = 0;
    // The first tap only starts the stopwatch; sixty 400 ms intervals fill every slot and send the
    // index back to 0.
    for (int i = 0; i < 60; ++i) tapAt(t += 400);
    EXPECT_EQ(state.tapIndex, 0);
    for (std::int32_t v : state.tapIntervals) EXPECT_EQ(v, 400);
    tapAt(t += 1000);
    EXPECT_EQ(state.tapIntervals[0], 1000);
    EXPECT_EQ(state.tapIndex, 1);
    // (59 x 400 + 1000) / 60 = 410 ms
    EXPECT_EQ(dlg->tmrBPMCount.Interval(), 410);
    // 60000 / 410 = 146.34.
    EXPECT_EQ(dlg->lblBPM.Caption(), "146.34");
}

TEST_F(TapDialogTest, TapsWithinHalfAMillisecondGiveNoTempo) {
    tapAt(0);
    tapAt(0);
    EXPECT_EQ(dlg->lblBPM.Caption(), "000.00");
    EXPECT_FALSE(dlg->tmrBPMCount.Enabled());
    // The zero interval took a slot but counts for no mean, so 600 alone gives 100.
    tapAt(600);
    EXPECT_EQ(dlg->lblBPM.Caption(), "100.00");
}

TEST_F(TapDialogTest, ResetClearsTheDisplayButKeepsTheTempoForOK) {
    tapAt(0);
    tapAt(500);
    // Reset stops tapping and clears the label but keeps the beat timer; OK then hands deck 1 the
    // kept 120, ticks only its lock box and unloads the dialog.
    tk::sim::mouseDown(dlg->butImgReset, tk::vbLeftButton, 2, 2);
    tk::sim::mouseUp(dlg->butImgReset, tk::vbLeftButton, 2, 2);
    EXPECT_EQ(dlg->lblBPM.Caption(), "000.00");
    EXPECT_FALSE(state.tapRunning);
    EXPECT_TRUE(dlg->tmrBPMCount.Enabled());

    tk::sim::click(dlg->butImgOK);
    EXPECT_EQ(deck1().port().tempo().bpm, 120);
    EXPECT_EQ(deck1().ui().lblBPM.Caption(), "120.00");
    EXPECT_EQ(mixer->chkLockBPM1.Value(), 1);
    EXPECT_EQ(mixer->chkLockBPM2.Value(), 0);
    EXPECT_FALSE(dlg->isLoaded());
}

TEST_F(TapDialogTest, CancelHandsNothingOverAndAReopeningKeepsTheLastTempo) {
    tapAt(0);
    tapAt(500);
    deck2().setBpm(90);
    // Switched to deck 2 after loading; Cancel leaves its 90.
    dlg->nPlayer = 2;
    tk::sim::click(dlg->butImgCancel);
    EXPECT_EQ(deck2().port().tempo().bpm, 90);
    EXPECT_FALSE(dlg->isLoaded());

    // A second dialog over the same state starts with a cleared label, yet OK still hands deck 2
    // the 120 tapped before.
    frmBPM again(state);
    again.nPlayer = 2;
    again.Load();
    EXPECT_EQ(again.lblBPM.Caption(), "000.00");
    tk::sim::click(again.butImgOK);
    EXPECT_EQ(deck2().port().tempo().bpm, 120);
    EXPECT_EQ(mixer->chkLockBPM2.Value(), 1);
}
