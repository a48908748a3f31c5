// A walk of 10,000 files in 1,000 folders ends with every file found, and the user interface
// answers while it runs.
#include <gtest/gtest.h>

#include <QTimer>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "foundation/NumberText.h"
#include "mainwindow/search/SearchFixture.h"

namespace fs = std::filesystem;

namespace {

using testwin::SearchTest;

TEST_F(SearchTest, TenThousandFilesInAThousandFoldersAreAllFoundWhileTheWindowsAnswer) {
    // 10 folders of 99 sub-folders each: 1,000 folders below the start, 10 files in each.
    int folders = 0;
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j <= 99; ++j) {
            const std::string dir =
                tree("big/d" + std::to_string(i) + (j > 0 ? "/s" + std::to_string(j) : ""));
            fs::create_directories(dir);
            ++folders;
            for (int k = 0; k < 10; ++k) std::ofstream(dir + "/t" + std::to_string(k) + ".mp3") << "x";
        }
    }
    ASSERT_EQ(1000, folders);

    // A timer of another window keeps ticking, and a user's click is answered, during the walk.
    int ticks = 0, listedAtFirstTick = -1;
    QTimer other;
    other.setInterval(1);
    QObject::connect(&other, &QTimer::timeout, [&] {
        if (ticks++ == 0) listedAtFirstTick = dlg().lvGrid.ListCount();
    });
    other.start();
    std::string captionAtClick;
    duringWalk([&] {
        if (dlg().lvGrid.ListCount() < 5000) return false;
        captionAtClick = dlg().mnuSearch.Caption();
        return true;
    });

    const auto started = std::chrono::steady_clock::now();
    searchIn(tree("big"));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("walk of 10,000 files in 1,000 folders: %.2f s, %d timer ticks during it\n", seconds, ticks);

    EXPECT_EQ(10000, dlg().lvGrid.ListCount());
    EXPECT_EQ(10000u, fileList().size());
    EXPECT_EQ("10000 - (" + std::string(NumberFormat::current().grouping ? "10,000" : "10000") + " Bytes)",
              dlg().lblfoundCount.Caption());
    EXPECT_GT(ticks, 0);
    EXPECT_GE(listedAtFirstTick, 0);
    EXPECT_LT(listedAtFirstTick, 10000);
    EXPECT_EQ("&Stop", captionAtClick);
    EXPECT_EQ("&Search", dlg().mnuSearch.Caption());
}

}  // namespace
