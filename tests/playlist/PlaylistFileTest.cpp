// The playlist file: paths in list order in an envelope, damaged files, and the Time and BPM
// columns from the scan engine and the track data.
#include <gtest/gtest.h>

#include <QFile>
#include <fstream>
#include <iterator>

#include "foundation/clsDes.h"
#include "foundation/modTrackData.h"
#include "mainwindow/WindowSetFixture.h"

namespace {

using testwin::WindowSetTest;

class PlaylistFileTest : public WindowSetTest {
  protected:
    // The playlist file sits in the fixture's application folder, so each test starts without one
    // and the damaged copy is looked for beside it.
    std::string playlistFile() { return appDir() + "/playlist.dk"; }
    std::string readBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // Reads the whole file in binary mode so the trailing CR LF and the envelope bytes are
        // compared unchanged; a missing file reads as an empty string.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void writeBytes(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string plainText() {
        std::string bytes = readBytes(playlistFile());
        clsDes des;
        // The stored text is the paths, each followed by "|", including the last one.
        return des.DecryptString(bytes);
    }
    std::vector<std::string> paths() {
        std::vector<std::string> out;
        // Rows are numbered from 1, and sub-item 5 holds the full path.
        for (int i = 1; i <= main->lvFiles.ItemCount(); ++i) out.push_back(main->lvFiles.Item(i).SubItems(5));
        return out;
    }
};

TEST_F(PlaylistFileTest, RoundTripKeepsTheOrderBehindRowsAlreadyThere) {
    buildWindows();
    main->initXXSound();
    const std::string c = writeTone("c.wav", 440, 1), a = writeTone("a.wav", 440, 1.25),
                      b = writeTone("b.wav", 440, 0.5), d = writeTone("d.wav", 440, 0.5);
    for (const auto& p : {c, a, b}) main->addFileToList(p);
    main->lvFiles.Item(2).setChecked(true);
    main->saveFileList();
    EXPECT_EQ(c + "|" + a + "|" + b + "|", plainText());
    const std::string bytes = readBytes(playlistFile());
    ASSERT_GE(bytes.size(), 2u);
    // The envelope ends with CR LF after the encrypted bytes.
    EXPECT_EQ("\r\n", bytes.substr(bytes.size() - 2));

    main->clearPlaylist();
    main->addFileToList(d);
    main->addFileToList(a);
    main->loadFileList();
    // A load appends the saved paths behind the rows already present and skips a path already
    // listed: a was saved but stays at row 2, and c and b follow in their saved order.
    EXPECT_EQ((std::vector<std::string>{d, a, c, b}), paths());
    EXPECT_EQ("Filename", main->lvFiles.Column(1).Text());
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(main->lvFiles.Item(i).Checked()) << i;  // marks are not stored
    // Row 2 is a, a 1.25 s tone, so its Time column reads 00:01.25; row 4 is b, a 0.5 s tone.
    EXPECT_EQ("00:01.25", main->lvFiles.Item(2).SubItems(6));
    EXPECT_EQ("00:00.50", main->lvFiles.Item(4).SubItems(6));
}

TEST_F(PlaylistFileTest, EmptyPlaylistAndVanishedFiles) {
    buildWindows();
    main->saveFileList();
    EXPECT_EQ("", plainText());
    main->loadFileList();
    EXPECT_EQ(0, main->lvFiles.ItemCount());

    const std::string a = writeTone("a.wav", 440, 0.5), gone = writeTone("gone.wav", 440, 0.5);
    main->addFileToList(a);
    main->addFileToList(gone);
    main->saveFileList();
    // Deleting the file after the save leaves a saved path whose file is gone, which the load
    // drops.
    QFile::remove(QString::fromStdString(gone));
    main->clearPlaylist();
    main->loadFileList();
    EXPECT_EQ((std::vector<std::string>{a}), paths());
    // Unreadable tracks stay after a file load (only a folder scan removes them).
    EXPECT_EQ("00:00.00", main->lvFiles.Item(1).SubItems(6));  // the scan engine is not set up
}

TEST_F(PlaylistFileTest, DamagedFileGivesNoRowsAndIsKeptAside) {
    buildWindows();
    const std::string a = writeTone("a.wav", 440, 0.5);
    main->addFileToList(a);
    main->saveFileList();
    const std::string good = readBytes(playlistFile());

    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"garbage", std::string(40, '\x5a')},
        {"cut short", good.substr(0, 9)},
        {"first block flipped",
         [&] {
             std::string b = good;
             // Flipping one bit of byte 1 keeps the file's length but damages its first block.
             b[1] ^= 0x40;  // garbles the length field
             return b;
         }()},
        {"not an envelope", std::string("\x01\x02\x03\x04\x05\x06\x07\x08\xff\xff\0\0x\0\0\0", 16)},
    };
    // Each case clears the list first, so any row left after the load would have come from the
    // damaged bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main->clearPlaylist();
        writeBytes(playlistFile(), c.bytes);
        main->loadFileList();
        EXPECT_EQ(0, main->lvFiles.ItemCount());
        EXPECT_EQ("Filename", main->lvFiles.Column(1).Text());
        EXPECT_EQ(c.bytes, readBytes(playlistFile()));  // reading changes nothing on disk
        // Files too short to hold a path are not worth a copy.
        if (c.bytes.size() > 18) {
            // Only the 40-byte garbage case and the full-length flipped file pass the 18-byte
            // limit; the 9-byte cut and the 16-byte non-envelope get no copy.
            EXPECT_EQ(c.bytes, readBytes(appDir() + "/playlist.dk.damaged"));
        }
    }
    // No file at all: nothing, no copy.
    QFile::remove(QString::fromStdString(playlistFile()));
    QFile::remove(QString::fromStdString(appDir() + "/playlist.dk.damaged"));
    main->loadFileList();
    EXPECT_EQ(0, main->lvFiles.ItemCount());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(appDir() + "/playlist.dk.damaged")));
}

TEST_F(PlaylistFileTest, BpmColumnShowsTheStoredTempoVerbatim) {
    buildWindows();
    main->initXXSound();
    const std::string withData = writeTone("with.wav", 440, 0.5),
                      without = writeTone("without.wav", 440, 0.5);
    TrackData record;
    for (auto& f : record.fields) f = "0";
    record.fields[TrackData::savedBPM] = "128.50";  // shown as stored, not as a number
    saveTrackData(withData, record);
    ASSERT_GT(loadTrackData(withData).size(), 6u);
    main->addFileToList(withData);
    main->addFileToList(without);
    // loadSettingsInfo fills the BPM column from each row's track data; the row without a record
    // shows "--.--" while its Time column is still filled.
    main->loadSettingsInfo();
    EXPECT_EQ("128.50", main->lvFiles.Item(1).SubItems(3));
    EXPECT_EQ("--.--", main->lvFiles.Item(2).SubItems(3));
    EXPECT_EQ("00:00.50", main->lvFiles.Item(2).SubItems(6));
}

}  // namespace
