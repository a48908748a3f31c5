// The settings dialog: its buffer list, and OK and Cancel that only hide it; the hidden link.
#include <gtest/gtest.h>

#include <QTimer>

#include "mainwindow/frmSettings.h"
#include "search/SearchFixture.h"

namespace {

using testwin::SearchTest;

TEST_F(SearchTest, SettingsShowModallyKeepTheirValuesAndChangeNothing) {
    EXPECT_FALSE(main->lblSettings.Visible());
    frmSettings& s = main->settingsDialog();
    EXPECT_EQ("Deckmora Settings", s.Caption());

    // The hidden link would show it modally; OK ends the modal run.
    bool shownDuringRun = false;
    QTimer::singleShot(0, [&] {
        shownDuringRun = s.Visible();
        ASSERT_EQ(101, s.cboBuffer.ListCount());
        EXPECT_EQ("0", s.cboBuffer.List(0));
        EXPECT_EQ("100", s.cboBuffer.List(100));
        EXPECT_EQ(0, s.cboBuffer.ListIndex());
        EXPECT_EQ(tk::vbUnchecked, s.chkUseWaveFormZoom.Value());
        s.cboBuffer.setListIndex(50);
        s.chkUseWaveFormZoom.setValue(tk::vbChecked);
        s.cmdOK.Click();
    });
    main->lblSettings.onClick();
    EXPECT_TRUE(shownDuringRun);
    EXPECT_FALSE(s.Visible());

    // Shown again in the same run: as left. Cancel hides it too.
    s.Show();
    EXPECT_EQ("50", s.cboBuffer.Text());
    EXPECT_EQ(101, s.cboBuffer.ListCount());
    EXPECT_EQ(tk::vbChecked, s.chkUseWaveFormZoom.Value());
    s.cmdCancel.Click();
    EXPECT_FALSE(s.Visible());
}

}  // namespace
