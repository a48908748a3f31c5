// The settings dialog: its buffer list, and OK and Cancel that only hide it; the hidden link.
#include <gtest/gtest.h>

#include <QTimer>
#include <string>
#include <vector>

#include "mainwindow/frmSettings.h"
#include "mainwindow/search/SearchFixture.h"

namespace {

using testwin::SearchTest;

TEST_F(SearchTest, SettingsShowModallyKeepTheirValuesAndChangeNothing) {
    EXPECT_FALSE(main->lblSettings.Visible());
    frmSettings& s = main->settingsDialog();
    EXPECT_EQ("Deckmora Settings", s.Caption());

    // The hidden link would show it modally; OK ends the modal run. What the run showed is looked
    // at once it is over, so that a wrong entry cannot leave the run open.
    bool shownDuringRun = false;
    std::vector<std::string> entries;
    int chosen = -1, zoom = -1;
    QTimer::singleShot(0, [&] {
        shownDuringRun = s.Visible();
        for (int i = 0; i < s.cboBuffer.ListCount(); ++i) entries.push_back(s.cboBuffer.List(i));
        chosen = s.cboBuffer.ListIndex();
        zoom = s.chkUseWaveFormZoom.Value();
        if (s.cboBuffer.ListCount() > 50) s.cboBuffer.setListIndex(50);
        s.chkUseWaveFormZoom.setValue(tk::vbChecked);
        s.cmdOK.Click();
    });
    main->lblSettings.onClick();
    EXPECT_TRUE(shownDuringRun);
    EXPECT_FALSE(s.Visible());
    std::vector<std::string> expected;
    for (int i = 0; i <= 100; ++i) expected.push_back(std::to_string(i));
    EXPECT_EQ(expected, entries);
    EXPECT_EQ(0, chosen);
    EXPECT_EQ(tk::vbUnchecked, zoom);

    // Shown again in the same run: as left. Cancel hides it too.
    s.Show();
    EXPECT_EQ("50", s.cboBuffer.Text());
    EXPECT_EQ(101, s.cboBuffer.ListCount());
    EXPECT_EQ(tk::vbChecked, s.chkUseWaveFormZoom.Value());
    s.cmdCancel.Click();
    EXPECT_FALSE(s.Visible());
}

}  // namespace
