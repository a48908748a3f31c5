// The playlist: adding files (tags, duplicates, folder scans, drops), the next unplayed track,
// moving and removing rows, sorting, and loading rows into the decks.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/toolkit/PopupMenu.h"
#include "platform/toolkit/Simulate.h"
#include "support/DeckView.h"
#include "support/WindowSet.h"

// The deck's loaded path, for the tests.

namespace {

using testwin::WindowSetTest;

// Pads text with NULs, or cuts it, to exactly width bytes, the way fixed-width ID3v1 fields are
// stored: field("Abba", 30) gives 4 letters and 26 NULs.
std::string field(const std::string& text, std::size_t width) {
    std::string f = text;
    f.resize(width, '\0');
    return f;
}

// An ID3v1 tag of 3 + 30 + 30 + 30 + 4 + 30 + 1 = 128 bytes: "TAG", title, artist, album, year,
// comment and one genre byte.
std::string tagBlock(const std::string& artist, const std::string& comment, unsigned char genre) {
    return "TAG" + field("Title", 30) + field(artist, 30) + field("Album", 30) + "2001" + field(comment, 30) +
           std::string(1, static_cast<char>(genre));
}

class PlaylistTest : public WindowSetTest {
  protected:
    std::string music(const std::string& name) { return appDir() + "/music/" + name; }
    // Writes the bytes in binary mode under the music folder and returns the full path.
    std::string writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream(music(name), std::ios::binary) << bytes;
        return music(name);
    }
    tk::ListView& lv() { return main->lvFiles; }
    // Column 5 holds a row's full path.
    std::string path(int row) { return lv().Item(row).SubItems(5); }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (int i = 1; i <= lv().ItemCount(); ++i) out.push_back(lv().Item(i).Text());
        return out;
    }
    // Rows named a, b, c, ... (plain files; the list does not open them).
    void rows(int n) {
        // The content "data" is not empty, so addFileToList accepts these rows; it refuses files
        // of 0 bytes, as the first test shows.
        for (int i = 0; i < n; ++i) main->addFileToList(writeFile(std::string(1, char('a' + i)), "data"));
    }
    void select(int row) { lv().Item(row).setSelected(true); }
};

TEST_F(PlaylistTest, AddingFilesFillsTheColumnsAndSkipsDuplicatesEmptyAndMissingFiles) {
    buildWindows();
    // The filler comes first so the tag sits in the last 128 bytes, where an ID3v1 tag is read;
    // genre byte 35 shows as House.
    const std::string song = writeFile("Song.mp3", std::string(500, 'x') + tagBlock("Abba", "Nice", 35));
    main->addFileToList(song);
    ASSERT_EQ(1, lv().ItemCount());
    tk::ListItem& row = lv().Item(1);
    EXPECT_EQ("Song.mp3", row.Text());
    // The artist and comment columns keep the field as stored, padding included.
    EXPECT_EQ(field("Abba", 30), row.SubItems(1));
    EXPECT_EQ("House", row.SubItems(2));
    // The BPM and time columns hold placeholders until they are measured.
    EXPECT_EQ("--.--", row.SubItems(3));
    EXPECT_EQ(field("Nice", 30), row.SubItems(4));
    EXPECT_EQ(song, row.SubItems(5));
    EXPECT_EQ("--:--", row.SubItems(6));
    EXPECT_FALSE(row.Checked());

    main->addFileToList(song);                        // same path
    main->addFileToList(writeFile("empty.wav", ""));  // 0 bytes
    main->addFileToList(music("missing.wav"));        // no such file
    main->addFileToList(appDir() + "/music");         // a folder
    EXPECT_EQ(1, lv().ItemCount());
    // The same file under a path differing in case is another row.
    main->addFileToList(appDir() + "/music/../music/Song.mp3");
    // Paths are compared as text, so the same file reached through ".." is added as a second row.
    EXPECT_EQ(2, lv().ItemCount());
}

TEST_F(PlaylistTest, TagColumnsFollowTheGenreByteAndTheFileType) {
    buildWindows();
    struct Case {
        const char* name;
        unsigned char genre;
        const char* artist;
        const char* genreText;
    } cases[] = {
        {"zero.mp3", 0, "-", "-"},  // a tag without genre counts as none
        {"high.mp3", 148, "Abba", "Pop"},
        {"top.MP3", 255, "Abba", "Pop"},
        {"synth.mp3", 147, "Abba", "Synth Pop"},
        {"tagged.wav", 17, "-", "-"},  // only mp3 files are read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case appends one row, and the checks read the last row.
        main->addFileToList(writeFile(c.name, std::string(200, 'x') + tagBlock("Abba", "c", c.genre)));
        tk::ListItem& row = lv().Item(lv().ItemCount());
        // "-" marks a column that no tag filled; otherwise the artist is expected with its 30-byte
        // padding.
        EXPECT_EQ(c.artist[0] == '-' ? std::string("-") : field(c.artist, 30), row.SubItems(1));
        EXPECT_EQ(c.genreText, row.SubItems(2));
    }
}

TEST_F(PlaylistTest, FileExtensionIsTheLowerCaseTextAfterTheLastDot) {
    EXPECT_EQ("mp3", frmMain::getFileExt("/music/Track.MP3"));
    // The last dot may sit in a folder name; then everything after it, slash included, is
    // returned.
    EXPECT_EQ("music/track", frmMain::getFileExt("/my.music/track"));
    // With no dot the whole path comes back, lowercased.
    EXPECT_EQ("/no/dot", frmMain::getFileExt("/No/Dot"));
}

TEST_F(PlaylistTest, FolderScanAddsAudioFilesWithTimesAndDropsUnreadableOnes) {
    buildWindows();
    // The scan needs the sound engine to fill in track times, and to find the unreadable files by
    // their zero length.
    main->initXXSound();
    writeTone("one.wav", 440, 2);
    writeTone("two.WAV", 440, 1.5);
    writeTone("clip.mp2", 440, 1);            // only drops take mp2
    writeFile("broken.ogg", "not a stream");  // length 0: removed after the scan
    writeFile("notes.txt", "text");
    // Hidden files are not listed.
    writeFile(".hidden.wav", "x");
    // A folder named like a track must not become a row.
    QDir(QString::fromStdString(appDir() + "/music")).mkpath("sub.wav");
    QDir(QString::fromStdString(appDir())).mkpath("other");
    const std::string other = appDir() + "/other/other.wav";
    // The tone is moved out of music so the scan cannot see it and it appears only as a row added
    // earlier.
    QFile::rename(QString::fromStdString(writeTone("other.wav", 440, 1)), QString::fromStdString(other));
    main->addFileToList(other);

    main->dirFiles.setPath(appDir() + "/music");
    EXPECT_FALSE(main->isLoading);
    EXPECT_EQ("Filename", lv().Column(1).Text());
    // The three rows are other.wav, one.wav and two.WAV (the extension is matched without regard
    // to case). The mp2, txt, hidden and folder entries are never added, and broken.ogg is
    // removed.
    ASSERT_EQ(3, lv().ItemCount());
    EXPECT_EQ("other.wav", lv().Item(1).Text());  // a scan appends and removes only unreadable rows
    // The order of the two scanned rows is not fixed, so their times are looked up by name.
    std::map<std::string, std::string> times;
    for (int i = 2; i <= 3; ++i) times[lv().Item(i).Text()] = lv().Item(i).SubItems(6);
    EXPECT_EQ("00:02.00", times["one.wav"]);
    EXPECT_EQ("00:01.50", times["two.WAV"]);
    EXPECT_EQ(appDir() + "/music/one.wav", path(lv().Item(2).Text() == "one.wav" ? 2 : 3));
}

// The program started in a folder lists that folder's tracks, not the home folder's.
TEST_F(PlaylistTest, TheStartUpScansTheFolderTheProgramIsStartedIn) {
    const std::string one = writeTone("one.wav", 440, 1);
    struct InFolder {
        const std::filesystem::path before = std::filesystem::current_path();
        // Changes the working folder for the scope and restores it in the destructor, so later
        // tests start from the same folder even if startUp throws.
        explicit InFolder(const std::string& folder) { std::filesystem::current_path(folder); }
        ~InFolder() { std::filesystem::current_path(before); }
    };
    {
        const InFolder started(appDir() + "/music");
        startUp();
    }
    EXPECT_EQ(appDir() + "/music", main->dirFiles.Path());
    ASSERT_EQ(1, lv().ItemCount());
    EXPECT_EQ(one, path(1));
    EXPECT_EQ("00:01.00", lv().Item(1).SubItems(6));
}

TEST_F(PlaylistTest, RemoveInvalidTracksTakesExactlyTheUnreadableTimes) {
    buildWindows();
    rows(4);
    // Only the exact text "00:00.00" counts as unreadable: "00:00.001" differs as text and stays,
    // so rows a and c go.
    const char* times[] = {"00:00.00", "03:10.00", "00:00.00", "00:00.001"};
    for (int i = 0; i < 4; ++i) lv().Item(i + 1).setSubItems(6, times[i]);
    main->removeInvalidTracks();
    EXPECT_EQ((std::vector<std::string>{"b", "d"}), names());
}

TEST_F(PlaylistTest, DesktopDropsTakeAudioFilesOnlyWhenAllEffectsAreOffered) {
    buildWindows();
    const std::string a = writeFile("a.mp2", "data"), b = writeFile("b.txt", "data"),
                      c = writeFile("c.ogg", "d");
    // An offer of copy alone is refused outright: no file is added.
    tk::sim::dropFiles(main->pFileList, {a, b, c}, 10, 10, tk::vbDropEffectCopy);
    EXPECT_EQ(0, lv().ItemCount());
    // 7 offers all the effects. b.txt is refused for its extension, while the 1-byte c.ogg is
    // taken because a drop does not open the file.
    tk::sim::dropFiles(main->pFileList, {a, b, c}, 10, 10, 7);
    EXPECT_EQ((std::vector<std::string>{"a.mp2", "c.ogg"}), names());
    EXPECT_EQ("--:--", lv().Item(1).SubItems(6));
    // Files dropped on the list itself reach the panel.
    const std::string d = writeFile("d.wav", "data");
    tk::sim::dropFiles(lv(), {d}, 40, 40, 7);
    EXPECT_EQ(3, lv().ItemCount());
}

TEST_F(PlaylistTest, NextTrackTicksTheFirstUnplayedRow) {
    buildWindows();
    // An empty list gives an empty path.
    EXPECT_EQ("", main->getNextTrack());
    rows(3);
    lv().Item(1).setChecked(true);
    // Row 1 is ticked, so row 2 is the first unplayed row; it is returned and ticked.
    EXPECT_EQ(path(2), main->getNextTrack());
    EXPECT_TRUE(lv().Item(2).Checked());
    EXPECT_EQ(path(3), main->getNextTrack());
    // Once every row is ticked the result is empty, and no row is removed.
    EXPECT_EQ("", main->getNextTrack());
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(lv().Item(i).Checked());
    EXPECT_EQ(3, lv().ItemCount());
}

TEST_F(PlaylistTest, AssignNextMovesTheSelectedRowBeforeTheFirstUnplayedOne) {
    buildWindows();
    struct Case {
        int selected;
        std::vector<std::string> order;
        int landed;
    } cases[] = {
        {6, {"a", "b", "c", "f", "d", "e"}, 4},
        {2, {"a", "c", "b", "d", "e", "f"}, 3},  // a ticked row stays ticked
        {4, {"a", "b", "c", "d", "e", "f"}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        // Each case starts from six fresh rows with rows 1 to 3 ticked, so row 4 is the first
        // unplayed row.
        main->clearPlaylist();
        rows(6);
        for (int i = 1; i <= 3; ++i) lv().Item(i).setChecked(true);
        const bool ticked = lv().Item(c.selected).Checked();
        select(c.selected);
        // In case 2, taking b out of place 2 moves d up to place 3, so b lands at 3, just before
        // d.
        main->assignNextInPlayList();
        EXPECT_EQ(c.order, names());
        ASSERT_NE(nullptr, lv().SelectedItem());
        EXPECT_EQ(c.landed, lv().SelectedItem()->Index());
        EXPECT_EQ(ticked, lv().SelectedItem()->Checked());
        // The moved row carries its own path along, not only its name.
        EXPECT_EQ(music(c.order[c.landed - 1]), lv().SelectedItem()->SubItems(5));
    }
    // With every row ticked nothing moves.
    for (int i = 1; i <= 6; ++i) lv().Item(i).setChecked(true);
    // With no row unplayed there is no place to move to.
    select(6);
    const auto before = names();
    main->assignNextInPlayList();
    EXPECT_EQ(before, names());
}

TEST_F(PlaylistTest, ShiftButtonsMoveTheSelectedRowByOnePlace) {
    buildWindows();
    rows(3);
    lv().Item(2).setChecked(true);
    select(2);
    // A press needs both the mouse down and the mouse up on the button.
    tk::sim::mouseDown(main->butImgShiftUp, tk::vbLeftButton, 2, 2);
    tk::sim::mouseUp(main->butImgShiftUp, tk::vbLeftButton, 2, 2);
    EXPECT_EQ((std::vector<std::string>{"b", "a", "c"}), names());
    // The tick moves with its row.
    EXPECT_TRUE(lv().Item(1).Checked());
    main->shiftUp();  // already first
    EXPECT_EQ((std::vector<std::string>{"b", "a", "c"}), names());
    main->shiftDown();
    main->shiftDown();
    EXPECT_EQ((std::vector<std::string>{"a", "c", "b"}), names());
    main->shiftDown();  // already last
    EXPECT_EQ((std::vector<std::string>{"a", "c", "b"}), names());
    // The selection follows the moved row, which is why the repeated shiftDown calls keep acting
    // on b.
    EXPECT_EQ(3, lv().SelectedItem()->Index());
    main->removeItem();
    EXPECT_EQ((std::vector<std::string>{"a", "c"}), names());
    // Nothing selected: nothing happens.
    for (int i = 1; i <= lv().ItemCount(); ++i) lv().Item(i).setSelected(false);
    ASSERT_EQ(nullptr, lv().SelectedItem());
    main->shiftDown();
    main->removeItem();
    main->assignNextInPlayList();
    EXPECT_EQ((std::vector<std::string>{"a", "c"}), names());
}

TEST_F(PlaylistTest, ColumnClickSortsOnceAndNotDuringAScan) {
    startUp();  // the header takes clicks once the window is shown
    main->clearPlaylist();
    for (const char* n : {"b", "C", "a"}) main->addFileToList(writeFile(n, "x"));
    // While a scan is loading, column clicks are ignored.
    main->isLoading = true;
    tk::sim::clickColumn(lv(), 1);
    EXPECT_EQ((std::vector<std::string>{"b", "C", "a"}), names());
    main->isLoading = false;
    tk::sim::clickColumn(lv(), 1);
    // The sort ignores case: a, b, C.
    EXPECT_EQ((std::vector<std::string>{"a", "b", "C"}), names());
    // The list sorts once and does not stay sorted, so the row added next goes to the end.
    EXPECT_FALSE(lv().Sorted());
    main->addFileToList(writeFile("0", "x"));
    EXPECT_EQ("0", lv().Item(4).Text());
    // The BPM column sorts as text.
    const char* bpm[] = {"99.00", "128.00", "--.--", "120.5"};
    for (int i = 0; i < 4; ++i) lv().Item(i + 1).setSubItems(3, bpm[i]);
    tk::sim::clickColumn(lv(), 4);
    std::vector<std::string> sorted;
    for (int i = 1; i <= 4; ++i) sorted.push_back(lv().Item(i).SubItems(3));
    // Text order: "-" comes before "1", and "99.00" comes last.
    EXPECT_EQ((std::vector<std::string>{"--.--", "120.5", "128.00", "99.00"}), sorted);
}

TEST_F(PlaylistTest, RightClickOnARowOpensTheTrackMenuForIt) {
    buildWindows();
    rows(3);
    std::vector<std::string> captions;
    // The responder records the captions and picks Shift Up, so the right-clicked row 3 (c) moves
    // up one place.
    tk::setPopupResponder([&](const tk::PopupMenu& m) {
        for (int i = 0; i < m.ItemCount(); ++i) captions.push_back(m.Item(i).Caption);
        return m.indexOf("Shift Up");
    });
    double x, y;
    tk::sim::rowPoint(lv(), 3, x, y);
    tk::sim::click(lv(), x, y, tk::vbRightButton);
    tk::setPopupResponder(nullptr);
    EXPECT_EQ((std::vector<std::string>{"Load In Player 1", "Load In Player 2", "Load In Free Player", "-",
                                        "Assign Next In Playlist", "Shift Up", "Shift Down", "-",
                                        "Remove Selected From Playlist", "Clear All"}),
              captions);
    EXPECT_EQ((std::vector<std::string>{"a", "c", "b"}), names());
}

TEST_F(PlaylistTest, DoubleClickLoadsTheFreeDeckWithoutTickingTheRow) {
    startUp();
    const std::string one = writeTone("one.wav", 440, 1), two = writeTone("two.wav", 660, 1);
    main->addFileToList(one);
    main->addFileToList(two);
    double x, y;
    tk::sim::rowPoint(lv(), 1, x, y);
    // With both decks idle the free deck is deck 1; a double click loads it and leaves the row
    // unticked.
    tk::sim::dblClick(lv(), x, y);
    EXPECT_EQ(one, deck1().port().trackPath());
    EXPECT_FALSE(lv().Item(1).Checked());

    // Deck 1 loaded and playing, deck 2 empty: deck 2.
    deck1().setPlaying(true);
    select(2);
    main->loadInFree();
    EXPECT_EQ(two, deck2().port().trackPath());
    // Both loaded, deck 1 paused, deck 2 playing: deck 1.
    deck1().setPlaying(false);
    deck2().setPlaying(true);
    select(2);
    main->loadInFree();
    EXPECT_EQ(two, deck1().port().trackPath());
    // Both playing: a message and no load.
    deck1().setPlaying(true);
    select(1);
    main->loadInFree();
    EXPECT_EQ(two, deck1().port().trackPath());
    EXPECT_EQ(two, deck2().port().trackPath());
    EXPECT_EQ("No free players to load track into.", main->lblText.Caption());
    deck1().setPlaying(false);
    deck2().setPlaying(false);
}

TEST_F(PlaylistTest, LoadInPlayerTicksTheRowAndARowDraggedOntoAWaveformLoadsThatDeck) {
    startUp();
    const std::string one = writeTone("one.wav", 440, 1), two = writeTone("two.wav", 660, 1);
    main->addFileToList(one);
    main->addFileToList(two);
    select(2);
    // Loading through the named player ticks the row.
    main->loadTrackToPlayer2();
    EXPECT_EQ(two, deck2().port().trackPath());
    EXPECT_TRUE(lv().Item(2).Checked());

    select(1);
    lv().Drag();
    // Dropping the dragged row on deck 1's waveform loads that deck, but the row stays unticked.
    tk::sim::dragDrop(deck1().ui().picWaveForm, 20, 20);
    EXPECT_EQ(one, deck1().port().trackPath());
    EXPECT_FALSE(lv().Item(1).Checked());
}

}  // namespace
