// Folder, file and drive lists on a temporary folder tree.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "platform/toolkit/DirListBox.h"
#include "platform/toolkit/DriveListBox.h"
#include "platform/toolkit/Error.h"
#include "platform/toolkit/FileListBox.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Simulate.h"

namespace fs = std::filesystem;

namespace {

// Builds a temporary tree for each test: folders b, A, c, a hidden folder and A/inner, plus six
// files, one of them hidden. HOME and the current folder both point at the tree's root.
class FolderTree : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        // The canonical form of the temporary path is used, so it can be compared directly with
        // the paths the lists report.
        root = fs::canonical(tmp.path().toStdString()).string();
        for (const char* d : {"b", "A", "c", ".hidden", "A/inner"}) fs::create_directories(root + "/" + d);
        for (const char* f : {"one.mp3", "TWO.MP3", "three.ogg", "four.wav", "notes.txt", ".secret.mp3"})
            std::ofstream(root + "/" + f) << "x";
        // The lists start at the process's current folder, else at the user's home folder: both
        // point at the temporary tree.
        oldHome = qgetenv("HOME");
        qputenv("HOME", QByteArray::fromStdString(root));
        oldCurrent = fs::current_path();
        fs::current_path(root);
    }
    // Restores the current folder and HOME. The QTemporaryDir removes the tree when the fixture is
    // destroyed.
    void TearDown() override {
        fs::current_path(oldCurrent);
        qputenv("HOME", oldHome);
    }

    QTemporaryDir tmp;
    std::string root;
    QByteArray oldHome;
    fs::path oldCurrent;
    // f is the parent form for every list these tests create.
    tk::Form f;
};

// The current folder, wherever it is; one that has been removed gives way to the home folder.
TEST_F(FolderTree, ListsStartInTheCurrentFolderElseAtHome) {
    fs::create_directories(root + "/b/gone");
    std::ofstream(root + "/A/inner/x.mp3") << "x";
    // For A/inner the lists start there and show its one file. For a removed folder they fall back
    // to HOME, the root, which holds five visible files.
    const struct {
        std::string current;
        bool removed;
        std::string start;
        int files;
    } cases[] = {
        {root + "/A/inner", false, root + "/A/inner", 1},
        {root + "/b/gone", true, root, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        fs::current_path(c.current);
        // The folder is removed while it is still the current one, so the lists cannot start
        // there.
        if (c.removed) fs::remove(c.current);
        tk::DirListBox dir(&f);
        tk::FileListBox files(&f);
        EXPECT_EQ(dir.Path(), c.start);
        EXPECT_EQ(files.Path(), c.start);
        EXPECT_EQ(files.ListCount(), c.files);
    }
}

TEST_F(FolderTree, DirListBoxRaisesChangeWhenThePathMoves) {
    tk::DirListBox dir(&f);
    EXPECT_EQ(dir.Path(), root);
    int changes = 0;
    dir.onChange = [&] { ++changes; };
    EXPECT_EQ(dir.ListCount(), 3);  // the hidden folder is left out
    EXPECT_EQ(dir.List(0), root + "/A");
    EXPECT_EQ(dir.List(1), root + "/b");
    EXPECT_EQ(dir.List(2), root + "/c");
    // List(-1) is the current folder and List(-2) its parent. An index past the entries gives an
    // empty string.
    EXPECT_EQ(dir.List(-1), root);
    EXPECT_EQ(dir.List(-2), fs::path(root).parent_path().string());
    EXPECT_EQ(dir.List(3), "");

    // The trailing slash is dropped and the move raises one change. A holds only inner, so there
    // is one entry.
    dir.setPath(root + "/A/");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(dir.Path(), root + "/A");
    EXPECT_EQ(dir.ListCount(), 1);
    dir.setPath(root + "/A/inner/..");  // the same folder: no change
    EXPECT_EQ(changes, 1);

    try {
        // A missing folder throws kErrPathNotFound with its description, and a file is refused the
        // same way. In both cases Path stays at A and no change is counted.
        dir.setPath(root + "/missing");
        FAIL();
    } catch (const tk::Error& e) {
        EXPECT_EQ(e.number(), tk::kErrPathNotFound);
        EXPECT_EQ(e.Description(), "Path not found");
    }
    EXPECT_THROW(dir.setPath(root + "/one.mp3"), tk::Error);
    EXPECT_EQ(dir.Path(), root + "/A");
    EXPECT_EQ(changes, 1);

    // The user's double click on an entry moves there: the parent, at -2.
    auto* w = static_cast<QListWidget*>(dir.widget());
    // The widget shows the parent rows ahead of the subfolders. Row count - ListCount - 1 is the
    // current folder (-1), so the row above it is -2.
    const int parentRow = w->count() - dir.ListCount() - 2;
    // Emitting itemActivated acts as the user's double click. It moves to the parent, the root,
    // and raises a second change.
    emit w->itemActivated(w->item(parentRow));
    EXPECT_EQ(dir.Path(), root);
    EXPECT_EQ(changes, 2);

    dir.setPath("/");
    EXPECT_EQ(dir.Path(), "/");
    EXPECT_EQ(dir.List(-1), "/");
    EXPECT_EQ(dir.List(-2), "");
    // Root's subfolders begin with a single slash, never a doubled one.
    if (dir.ListCount() > 0) {
        EXPECT_EQ(dir.List(0).rfind("/", 0), 0u);
        EXPECT_NE(dir.List(0).substr(0, 2), "//");
    }
}

TEST_F(FolderTree, FileListBoxFollowsPatternAndPath) {
    tk::FileListBox files(&f);
    EXPECT_EQ(files.Path(), root);
    EXPECT_EQ(files.ListCount(), 5);  // "*.*": every ordinary file that is not hidden
    struct Case {
        const char* pattern;
        std::vector<std::string> names;
    };
    // Names are matched and sorted without regard to case. An empty part of the pattern list is
    // skipped, and an empty pattern lists nothing.
    for (const Case& c : std::vector<Case>{
             {"*.mp3;*.ogg;*.wav", {"four.wav", "one.mp3", "three.ogg", "TWO.MP3"}},
             {";*.ogg;*.wav", {"four.wav", "three.ogg"}},
             {"*.MP3", {"one.mp3", "TWO.MP3"}},
             {"", {}},
         }) {
        files.setPattern(c.pattern);
        std::vector<std::string> got;
        for (int i = 0; i < files.ListCount(); ++i) got.push_back(files.List(i));
        EXPECT_EQ(got, c.names) << c.pattern;
    }
    files.setPattern("*.mp3");
    // Showing hidden files adds .secret.mp3, which sorts first, giving three matches.
    files.setHidden(true);
    EXPECT_EQ(files.ListCount(), 3);
    EXPECT_EQ(files.List(0), ".secret.mp3");

    int pathChanges = 0;
    files.onPathChange = [&] { ++pathChanges; };
    // A holds only the folder inner, so no files are listed. Setting the same path again raises no
    // second PathChange.
    files.setPath(root + "/A");
    EXPECT_EQ(pathChanges, 1);
    EXPECT_EQ(files.ListCount(), 0);
    files.setPath(root + "/A");
    EXPECT_EQ(pathChanges, 1);
    // A missing path throws, and Path stays at A.
    EXPECT_THROW(files.setPath(root + "/none"), tk::Error);
    EXPECT_EQ(files.Path(), root + "/A");
}

TEST(DriveListBoxTest, RootFirstAndChangeOnAnotherVolume) {
    // The list is built from the given volumes, which are cleared right after construction while
    // drv keeps all three.
    tk::DriveListBox::overrideVolumes({{"/mnt/disk", ""}, {"/media/dj/STICK", "STICK"}, {"/", "ignored"}});
    tk::Form f;
    tk::DriveListBox drv(&f);
    tk::DriveListBox::overrideVolumes({});
    ASSERT_EQ(drv.ListCount(), 3);
    // Root comes first and its label is not shown. The rest follow by path, with a non-empty label
    // in brackets.
    EXPECT_EQ(drv.List(0), "/");
    EXPECT_EQ(drv.List(1), "/media/dj/STICK [STICK]");
    EXPECT_EQ(drv.List(2), "/mnt/disk");
    EXPECT_EQ(drv.Drive(), "/");
    int changes = 0;
    drv.onChange = [&] { ++changes; };
    // The trailing slash is dropped, so both calls name the same drive and count one change.
    drv.setDrive("/mnt/disk/");
    drv.setDrive("/mnt/disk");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(drv.Drive(), "/mnt/disk");
    // A listed entry with its label is accepted too, and it sets the drive to the bare path.
    drv.setDrive("/media/dj/STICK [STICK]");
    EXPECT_EQ(drv.Drive(), "/media/dj/STICK");
    try {
        // A volume that is not listed throws kErrDeviceUnavailable.
        drv.setDrive("/nowhere");
        FAIL();
    } catch (const tk::Error& e) {
        EXPECT_EQ(e.number(), tk::kErrDeviceUnavailable);
    }
    static_cast<QComboBox*>(drv.widget())->setCurrentIndex(0);  // the user's choice
    // The user's pick raises the third change, after /mnt/disk and the stick.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(drv.Drive(), "/");
}

// Uses the machine's real volumes, so only that root comes first is checked.
TEST(DriveListBoxTest, TheMachinesListStartsWithRoot) {
    tk::Form f;
    tk::DriveListBox drv(&f);
    ASSERT_GE(drv.ListCount(), 1);
    EXPECT_EQ(drv.Drive(), "/");
    EXPECT_EQ(drv.List(0).substr(0, 1), "/");
}

}  // namespace
