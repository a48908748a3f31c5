// The search dialog: the start folder, the walk's order, patterns, counts and the result file,
// stopping, closing during a walk, folder loops and locked folders, and the import.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "foundation/AtomicFile.h"
#include "foundation/NumberText.h"
#include "mainwindow/search/SearchFixture.h"
#include "platform/toolkit/Simulate.h"
#include "platform/toolkit/WindowStyle.h"

namespace fs = std::filesystem;

// The import's slice of work between two turns of the event loop: none, so that it turns after
// every row however fast the machine.
struct frmMainTestAccess {
    static void turnAfterEveryRow(frmMain& m) { m.m_importSlice = std::chrono::milliseconds(0); }
    static void holdProbes(frmMain& m, bool held) { m.prober().hold(held); }
};

namespace {

using testwin::SearchTest;

bool isBox(const tk::DialogRequest& r, const std::string& title) {
    return r.kind == tk::DialogRequest::Kind::MessageBox && r.title == title;
}

int boxes(const std::vector<tk::DialogRequest>& asked, const std::string& title) {
    int n = 0;
    for (const tk::DialogRequest& r : asked) n += isBox(r, title) ? 1 : 0;
    return n;
}

// Whether a process holds the file as holdWhileWriting marks it.
bool heldByOther(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (fd >= 0) ::close(fd);
    return held;
}

std::string grouped(const std::string& digits) {
    const char sep = NumberFormat::current().grouping;
    if (sep == '\0') return digits;
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += sep;
        out += digits[i];
    }
    return out;
}

TEST_F(SearchTest, SearchButtonOfTheMainWindowOpensTheDialogAtTheHomeFolder) {
    tk::sim::click(main->butImgSearch, 5, 5);
    frmSearch& d = dlg();
    EXPECT_TRUE(d.Visible());
    EXPECT_EQ("Search for Files", d.Caption());
    EXPECT_EQ("&Search", d.mnuSearch.Caption());
    EXPECT_EQ("Start Search", d.cmdSearch.Caption());
    EXPECT_EQ(tk::vbChecked, d.chkMP3.Value());
    EXPECT_EQ(tk::vbChecked, d.chkOGG.Value());
    EXPECT_EQ(tk::vbUnchecked, d.chkWAV.Value());
    EXPECT_EQ(fs::path(std::getenv("HOME")).lexically_normal().generic_string(),
              fs::path(d.lblStartdir.Caption()).lexically_normal().generic_string());
    // The date slider starts at its minimum: 32767 days before today.
    EXPECT_EQ(-32767, d.DateScroll.Value());
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const std::chrono::year_month_day early{today - std::chrono::days{32767}};
    EXPECT_EQ(static_cast<int>(early.year()), std::stoi(d.lblDate.Caption().substr(6)));
    EXPECT_EQ(10u, d.lblDate.Caption().size());
}

TEST_F(SearchTest, SubFoldersAreWalkedLastFirstBeforeTheFolderOwnFiles) {
    const std::string a = file("start/A/a.mp3", 1000), b = file("start/B/b.mp3", 200),
                      own = file("start/own.mp3", 34);
    searchIn(tree("start"));
    EXPECT_EQ((std::vector<std::string>{b, a, own}), fileList());
    EXPECT_EQ((std::vector<std::string>{a, b, own}), listed());
    // Every move of the file list counts, going back up included: B, start, A, start.
    EXPECT_EQ("4", dlg().lbldirCount.Caption());
    EXPECT_EQ("3 - (" + grouped("1234") + " Bytes)", dlg().lblfoundCount.Caption());
    EXPECT_EQ("&Search", dlg().mnuSearch.Caption());
    EXPECT_EQ("Start Search", dlg().cmdSearch.Caption());
    // A second search rewrites the file.
    fs::remove(a);
    dlg().cmdSearch.Click();
    EXPECT_EQ((std::vector<std::string>{b, own}), fileList());
}

TEST_F(SearchTest, NothingFoundShowsTheTwoNoticesAndOneFoundShowsOnlyIt) {
    folder("empty/sub");
    file("empty/notes.txt");
    searchIn(tree("empty"));
    EXPECT_EQ(
        (std::vector<std::string>{" NO FILES FOUND", "Matching: '*.mp3;*.ogg' and Dated earlier than: '" +
                                                         dlg().lblDate.Caption() + "'"}),
        listed());
    EXPECT_TRUE(fileList().empty());
    EXPECT_EQ("0 (Bytes) 0", dlg().lblfoundCount.Caption());

    const std::string one = file("one/Song.mp3", 1234567);
    searchIn(tree("one"));
    EXPECT_EQ((std::vector<std::string>{one}), listed());
    // The count is the number of paths listed.
    EXPECT_EQ("1 - (" + grouped("1234567") + " Bytes)", dlg().lblfoundCount.Caption());
}

TEST_F(SearchTest, TheTickedKindsMakeThePatternMatchedWithoutRegardToCase) {
    const std::string mp3 = file("k/Track.MP3"), ogg = file("k/b.ogg"), wav = file("k/c.Wav");
    file("k/d.txt");
    const std::string hidden = file("k/.hidden.mp3");
    struct Case {
        int mp3, ogg, wav;
        std::string pattern;
        std::vector<std::string> found;
    } cases[] = {
        {1, 1, 1, "*.mp3;*.ogg;*.wav", {hidden, ogg, wav, mp3}},
        {0, 1, 1, ";*.ogg;*.wav", {ogg, wav}},
        {0, 0, 1, ";*.wav", {wav}},
        {1, 0, 0, "*.mp3", {hidden, mp3}},
    };
    chooseStart(tree("k"));
    for (const Case& c : cases) {
        dlg().chkMP3.setValue(c.mp3);
        dlg().chkOGG.setValue(c.ogg);
        dlg().chkWAV.setValue(c.wav);
        dlg().cmdSearch.Click();
        EXPECT_EQ(c.pattern, dlg().txtPattern.Text());
        EXPECT_EQ(c.found, listed()) << c.pattern;
    }
    // Nothing ticked: an empty pattern finds nothing.
    dlg().chkMP3.setValue(0);
    dlg().chkOGG.setValue(0);
    dlg().chkWAV.setValue(0);
    dlg().cmdSearch.Click();
    EXPECT_EQ("", dlg().txtPattern.Text());
    EXPECT_EQ(" NO FILES FOUND", listed().at(0));
}

TEST_F(SearchTest, OnlyFilesChangedAfterTheFilterDayAreFound) {
    const std::string today = file("d/today.mp3"), old = file("d/old.mp3");
    fs::last_write_time(old, fs::last_write_time(old) - std::chrono::hours(24 * 3));
    chooseStart(tree("d"));
    for (auto [days, found] : {std::pair{-1, std::vector<std::string>{today}},
                               std::pair{-5, std::vector<std::string>{old, today}}}) {
        dlg().DateScroll.setValue(days);
        dlg().cmdSearch.Click();
        EXPECT_EQ(found, listed()) << days;
    }
    dlg().DateScroll.setValue(0);  // after today: nothing
    dlg().cmdSearch.Click();
    EXPECT_EQ(" NO FILES FOUND", listed().at(0));
}

TEST_F(SearchTest, ThePickerIsAskedAgainOnRetryAndAFolderThatCannotBeSet) {
    folder("pick");
    dlg().Load();
    const std::string before = dlg().lblStartdir.Caption();
    // Cancelled, and no retry: nothing changes and the dialog stays closed.
    boxAnswer = [](const tk::DialogRequest&) { return tk::vbNo; };
    pickerAnswers = {""};
    dlg().promptDir();
    EXPECT_FALSE(dlg().Visible());
    EXPECT_EQ(before, dlg().lblStartdir.Caption());
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ("Choose a 'Drive and Folder' to search", asked[0].prompt);
    EXPECT_EQ(1, asked[0].flags);
    EXPECT_TRUE(isBox(asked[1], "Retry..."));
    EXPECT_EQ("You did Not choose a 'Folder/Directory' \nDo you wish to retry ?", asked[1].prompt);
    EXPECT_EQ(tk::vbYesNo | tk::vbQuestion, asked[1].buttons);

    // Cancelled, retried, a folder that is not there, then a good one.
    asked.clear();
    boxAnswer = [](const tk::DialogRequest&) { return tk::vbYes; };
    pickerAnswers = {"", tree("missing"), tree("pick")};
    dlg().promptDir();
    EXPECT_EQ(1, boxes(asked, "Retry..."));
    ASSERT_EQ(1, boxes(asked, "Browse for Folder"));
    EXPECT_EQ(tk::vbExclamation, asked[3].buttons);
    EXPECT_EQ(tree("pick"), dlg().lblStartdir.Caption());
    EXPECT_EQ("0", dlg().lbldirCount.Caption());
    EXPECT_TRUE(dlg().Visible());
}

TEST_F(SearchTest, StopAnsweredNoGoesOnWithAnEmptiedListAndYesEndsTheWalk) {
    std::vector<std::string> files;
    for (char c = 'a'; c <= 'f'; ++c) files.push_back(file(std::string("s/") + c + ".mp3"));
    for (int answer : {tk::vbNo, tk::vbYes}) {
        asked.clear();
        boxAnswer = [answer](const tk::DialogRequest&) { return answer; };
        std::string menuDuringWalk, buttonDuringWalk;
        std::size_t before = 0;
        duringWalk([&] {
            if (dlg().lvGrid.ListCount() < 2) return false;
            before = static_cast<std::size_t>(dlg().lvGrid.ListCount());
            menuDuringWalk = dlg().mnuSearch.Caption();
            buttonDuringWalk = dlg().cmdSearch.Caption();
            dlg().mnuSearch.Click();  // reads "&Stop" now
            return true;
        });
        searchIn(tree("s"));
        EXPECT_EQ("&Stop", menuDuringWalk);
        EXPECT_EQ("Stop Search", buttonDuringWalk);
        ASSERT_EQ(1, boxes(asked, "Search Interrupted"));
        ASSERT_LT(before, files.size());
        const tk::DialogRequest& q = asked.back();
        EXPECT_EQ("Search interrupted by operator...\nQuit searching now?", q.prompt);
        EXPECT_EQ(tk::vbYesNo | tk::vbQuestion, q.buttons);
        if (answer == tk::vbNo) {
            // The two found before the stop are gone from the list, the rest follow.
            EXPECT_EQ(std::vector<std::string>(files.begin() + before, files.end()), listed());
            EXPECT_EQ(files, fileList());
        } else {
            EXPECT_EQ(" NO FILES FOUND", listed().at(0));
            EXPECT_EQ(std::vector<std::string>(files.begin(), files.begin() + before), fileList());
        }
        EXPECT_EQ("&Search", dlg().mnuSearch.Caption());
        EXPECT_EQ("Start Search", dlg().cmdSearch.Caption());
    }
}

TEST_F(SearchTest, ClosingTheDialogDuringAWalkEndsIt) {
    for (char c = 'a'; c <= 'f'; ++c) file(std::string("c/") + c + ".mp3");
    std::size_t before = 0;
    duringWalk([&] {
        if (dlg().lvGrid.ListCount() < 1) return false;
        before = static_cast<std::size_t>(dlg().lvGrid.ListCount());
        dlg().cmdClose.Click();
        return true;
    });
    searchIn(tree("c"));
    EXPECT_FALSE(dlg().Visible());
    EXPECT_FALSE(dlg().isLoaded());
    // The walk went no further than the file it was at.
    EXPECT_EQ(before, fileList().size());
    EXPECT_LT(before, 6u);
    // Opened again, the dialog starts afresh.
    dlg().Show();
    EXPECT_EQ(0, dlg().lvGrid.ListCount());
    EXPECT_EQ("&Search", dlg().mnuSearch.Caption());
}

TEST_F(SearchTest, AFolderLoopMadeWithALinkIsWalkedOnce) {
    const std::string a = file("loop/a.mp3"), b = file("loop/sub/b.mp3");
    fs::create_directory_symlink(tree("loop"), tree("loop/sub/up"));
    fs::create_directory_symlink(tree("loop"), tree("loop/self"));
    searchIn(tree("loop"));
    EXPECT_EQ((std::vector<std::string>{b, a}), fileList());
    EXPECT_EQ(0, boxes(asked, ""));
}

// The walk passes over folders it may not read and goes on; the status line then says how many
// there were and names the first one met.
TEST_F(SearchTest, AFolderThatMayNotBeReadIsSkippedAndAnyOtherErrorEndsTheSearch) {
    const std::string a = file("lock/a.mp3"), b = file("lock/open/b.mp3");
    file("lock/locked/x.mp3");
    fs::permissions(tree("lock/locked"), fs::perms::none);
    searchIn(tree("lock"));
    EXPECT_EQ((std::vector<std::string>{b, a}), fileList());
    EXPECT_EQ((std::vector<std::string>{a, b}), listed());
    EXPECT_EQ(0, boxes(asked, ""));
    EXPECT_EQ("The search could not read the folder " + tree("lock/locked") + ".", main->lblText.Caption());

    // The last sub-folder is walked first: open, with its closed shut, before locked.
    file("lock/open/shut/y.mp3");
    fs::permissions(tree("lock/open/shut"), fs::perms::none);
    dlg().cmdSearch.Click();
    EXPECT_EQ((std::vector<std::string>{b, a}), fileList());
    EXPECT_EQ("The search could not read 2 folders, the first " + tree("lock/open/shut") + ".",
              main->lblText.Caption());

    // A start folder gone before the search: the error is shown and the search ends.
    folder("gone");
    chooseStart(tree("gone"));
    fs::remove(tree("gone"));
    dlg().cmdSearch.Click();
    ASSERT_EQ(1, boxes(asked, ""));
    EXPECT_EQ(tk::vbOKOnly, asked.back().buttons);
    EXPECT_EQ("&Search", dlg().mnuSearch.Caption());
    EXPECT_EQ("Start Search", dlg().cmdSearch.Caption());
    EXPECT_EQ(0, dlg().lvGrid.ListCount());
}

// A chain of folders deeper than the system's path limit: the folder past the limit and a file
// whose path would pass it are passed over, the folder counted as one that could not be read, and
// the walk goes on with the rest of the tree.
TEST_F(SearchTest, AFolderPastThePathLimitIsPassedOverAndCounted) {
    const std::string a = file("deep/a/a.mp3"), own = file("deep/own.mp3");
    folder("deep/chain");
    const std::string name(200, 'n');
    std::string path = tree("deep/chain"), inChain, pastLimit;
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    // Made a level at a time from the one above, as no full path could reach the bottom.
    for (int level = 1; pastLimit.empty(); ++level) {
        ASSERT_EQ(0, ::mkdirat(fd, name.c_str(), 0755));
        const int below = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        ASSERT_GE((fd = below), 0);
        path += "/" + name;
        if (path.size() >= PATH_MAX) {
            pastLimit = path;
            break;
        }
        if (level == 3) {
            inChain = path + "/in.mp3";
            ::close(::openat(fd, "in.mp3", O_CREAT | O_WRONLY, 0644));
        }
        // At the deepest level that can still be entered, a file whose path is too long.
        if (path.size() + 1 + name.size() >= PATH_MAX)
            ::close(::openat(fd, (name.substr(0, 200) + ".mp3").c_str(), O_CREAT | O_WRONLY, 0644));
    }
    ::close(fd);
    searchIn(tree("deep"));
    // rm takes a tree deeper than the limit apart; the fixture's clean-up could not.
    const int removed = std::system(("rm -rf '" + tree("deep/chain") + "'").c_str());
    EXPECT_EQ((std::vector<std::string>{inChain, a, own}), fileList());
    EXPECT_EQ(0, boxes(asked, ""));
    EXPECT_EQ("The search could not read the folder " + pastLimit + ".", main->lblText.Caption());
    EXPECT_EQ("Start Search", dlg().cmdSearch.Caption());
    EXPECT_EQ(0, removed);
}

// A search an exit cut short leaves its list being written, which the next start removes; the
// list another copy of the program is writing now stays.
TEST_F(SearchTest, TheNextStartRemovesTheListOfASearchCutShort) {
    const std::string app = appDir();
    for (const char* name : {"filelist.txt.3.part", "filelist.txt.4242.7.part"})
        std::ofstream(app + "/" + name) << "half a list";
    std::ofstream(app + "/filelist.txt.notes.part") << "not ours";
    const std::string held = app + "/filelist.txt.99.1.part";
    std::ofstream(held) << "a list being written";
    // Held the way a walk holds its list, by another process: a lock of this one would not
    // keep its own start-up from taking it.
    const pid_t holder = ::fork();
    if (holder == 0) {
        const int fd = holdWhileWriting(held);
        ::pause();
        ::_exit(fd >= 0 ? 0 : 1);
    }
    ASSERT_GT(holder, 0);
    for (int i = 0; i < 200 && !heldByOther(held); ++i) ::usleep(10000);

    startUp();
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_FALSE(fs::exists(app + "/filelist.txt.3.part"));
    EXPECT_FALSE(fs::exists(app + "/filelist.txt.4242.7.part"));
    EXPECT_TRUE(fs::exists(app + "/filelist.txt.notes.part"));
    EXPECT_TRUE(fs::exists(held));

    // A walk's own list is named for its process and held while it is written.
    file("w/a.mp3");
    file("w/b.mp3");
    const std::string own = "filelist.txt." + std::to_string(::getpid()) + ".";
    bool seenHeld = false;
    duringWalk([&] {
        for (const auto& e : fs::directory_iterator(app))
            if (e.path().filename().string().rfind(own, 0) == 0 && heldByOther(e.path().string()))
                seenHeld = true;
        return seenHeld;
    });
    searchIn(tree("w"));
    EXPECT_TRUE(seenHeld);
    EXPECT_EQ(2u, fileList().size());
}

TEST_F(SearchTest, ImportAddsTheSelectedNewPathsToThePlaylistAndHides) {
    const std::string known = writeTone("known.wav", 440, 1), fresh = writeTone("fresh.wav", 440, 1),
                      left = writeTone("left.wav", 440, 1);
    for (const std::string& p : {known, fresh, left}) fs::copy(p, tree(fs::path(p).filename().string()));
    main->addFileToList(tree("known.wav"));
    dlg().Load();
    dlg().chkWAV.setValue(tk::vbChecked);
    searchIn(tree());
    ASSERT_EQ((std::vector<std::string>{tree("fresh.wav"), tree("known.wav"), tree("left.wav")}), listed());
    dlg().lvGrid.setSelected(0, true);
    dlg().lvGrid.setSelected(1, true);
    main->initXXSound();  // the scan engine reads the track times
    dlg().cmdImport.Click();
    ASSERT_EQ(2, main->lvFiles.ItemCount());
    EXPECT_EQ(tree("known.wav"), main->lvFiles.Item(1).SubItems(5));
    EXPECT_EQ(tree("fresh.wav"), main->lvFiles.Item(2).SubItems(5));
    // The track times were read afterwards.
    EXPECT_EQ("00:01.00", main->lvFiles.Item(2).SubItems(6));
    EXPECT_FALSE(dlg().Visible());
    // Hidden, it keeps its results.
    dlg().Show();
    EXPECT_EQ(3, dlg().lvGrid.ListCount());

    // The notices of an empty search are no files: importing them adds nothing and says nothing.
    dlg().chkWAV.setValue(tk::vbUnchecked);
    dlg().cmdSearch.Click();
    dlg().lvGrid.setSelected(0, true);
    dlg().lvGrid.setSelected(1, true);
    const std::string status = main->lblText.Caption();
    dlg().cmdImport.Click();
    EXPECT_EQ(2, main->lvFiles.ItemCount());
    EXPECT_EQ(status, main->lblText.Caption());
    EXPECT_FALSE(dlg().Visible());
}

// The import gives the event loop its turns while the rows go in and their times are read: the
// rows keep the order of the list, a file dropped meanwhile is not listed twice, a row removed
// meanwhile leaves none of the others without its time, and a second click on Import Selected
// meanwhile is passed over.
TEST_F(SearchTest, AnImportTurnsTheEventLoopAndKeepsItsRowsInOrder) {
    const std::string tone = writeTone("tone.wav", 440, 0.5);
    std::vector<std::string> found;
    for (int i = 10; i < 22; ++i) {
        found.push_back(tree("many/t" + std::to_string(i) + ".wav"));
        fs::create_directories(tree("many"));
        fs::copy(tone, found.back());
    }
    dlg().Load();
    dlg().chkWAV.setValue(tk::vbChecked);
    searchIn(tree("many"));
    ASSERT_EQ(found, listed());
    for (int i = 0; i < dlg().lvGrid.ListCount(); ++i) dlg().lvGrid.setSelected(i, true);
    main->initXXSound();
    frmMainTestAccess::turnAfterEveryRow(*main);
    // The lengths wait until a row was removed.
    frmMainTestAccess::holdProbes(*main, true);

    int turns = 0;
    bool shownDuring = false;
    duringWalk([&] {
        if (++turns == 3) {
            dlg().cmdImport.Click();
            main->addFileToList(found.back());
        }
        if (turns == 4) shownDuring = dlg().Visible();
        if (turns == 16) {  // while the times are read
            main->lvFiles.Item(1).setSelected(true);
            main->removeItem();
            frmMainTestAccess::holdProbes(*main, false);
        }
        return false;
    });
    dlg().cmdImport.Click();
    EXPECT_GT(turns, static_cast<int>(found.size()));
    EXPECT_TRUE(shownDuring);
    EXPECT_FALSE(dlg().Visible());

    std::vector<std::string> rest;
    int last = 0;
    ASSERT_EQ(static_cast<int>(found.size()) - 1, main->lvFiles.ItemCount());
    for (int i = 1; i <= main->lvFiles.ItemCount(); ++i) {
        const tk::ListItem& row = main->lvFiles.Item(i);
        EXPECT_EQ("00:00.50", row.SubItems(6)) << i;
        if (row.SubItems(5) == found.back())
            ++last;
        else
            rest.push_back(row.SubItems(5));
    }
    EXPECT_EQ(1, last);
    EXPECT_EQ(std::vector<std::string>(found.begin() + 1, found.end() - 1), rest);
}

TEST_F(SearchTest, TheDialogKeepsItsLayoutRulesWhenResized) {
    frmSearch& d = dlg();
    d.Show();
    d.Move(d.Left(), d.Top(), 4000, 6000);
    EXPECT_NEAR(5500, tk::outerWidth(d), 15);  // narrower than 5500 widens again
    d.Move(d.Left(), d.Top(), 8010, 7005);
    // The rules count the outer size, the window system's frame included.
    const double W = tk::outerWidth(d), H = tk::outerHeight(d);
    EXPECT_EQ(W - 240 - 120, d.lvGrid.Width());
    EXPECT_EQ(H - 1245, d.cmdSearch.Top());
    EXPECT_EQ(H - 1245, d.cmdClose.Top());
    EXPECT_EQ(W - (d.cmdClose.Width() + 220), d.cmdClose.Left());
    EXPECT_EQ(W - 960 - 170, d.lblSearch.Width());
    // The list ends above the buttons.
    EXPECT_LE(d.lvGrid.Top() + d.lvGrid.Height(), d.cmdSearch.Top());
    EXPECT_GT(d.lvGrid.Height(), 3000);
}

}  // namespace
