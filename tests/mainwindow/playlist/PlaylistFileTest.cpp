// The playlist file: paths in list order in an envelope, damaged files, and the Time and BPM
// columns from the scan engine and the track data.
#include <gtest/gtest.h>

#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>

#include "foundation/AtomicFile.h"
#include "foundation/clsDes.h"
#include "foundation/modHelpers.h"
#include "foundation/modTrackData.h"
#include "platform/sound/SoundFixtures.h"
#include "platform/toolkit/Timer.h"
#include "support/FullDisk.h"
#include "support/MainWindowSet.h"

struct frmMainTestAccess {
    static void holdProbes(frmMain& m, bool held) { m.prober().hold(held); }
    static void turnAfterEveryRow(frmMain& m) { m.m_importSlice = std::chrono::milliseconds(0); }
};

namespace {

using testwin::MainWindowTest;

class PlaylistFileTest : public MainWindowTest {
  protected:
    std::string playlistFile() { return appDir() + "/playlist.dk"; }
    std::string previousFile() { return appDir() + "/playlist.dk.previous"; }
    std::string readBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void writeBytes(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string plainText() {
        std::string bytes = readBytes(playlistFile());
        clsDes des;
        return des.DecryptString(bytes);
    }
    std::vector<std::string> paths() {
        std::vector<std::string> out;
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
    EXPECT_EQ("\r\n", bytes.substr(bytes.size() - 2));

    main->clearPlaylist();
    main->addFileToList(d);
    main->addFileToList(a);
    main->loadFileList();
    EXPECT_EQ((std::vector<std::string>{d, a, c, b}), paths());
    EXPECT_EQ("Filename", main->lvFiles.Column(1).Text());
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(main->lvFiles.Item(i).Checked()) << i;  // marks are not stored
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
    QFile::remove(QString::fromStdString(gone));
    main->clearPlaylist();
    main->loadFileList();
    EXPECT_EQ((std::vector<std::string>{a}), paths());
    // Unreadable tracks stay after a file load (only a folder scan removes them).
    EXPECT_EQ("00:00.00", main->lvFiles.Item(1).SubItems(6));  // the scan engine is not set up
}

// Made once with an outside DES-CBC (all-zero key and initial block, no padding) from the
// envelope of "music/a.wav|music/b.wav|music/c.wav|": random values 0x12345678 and 0x0badcafe, the
// length 36, the text, zero bytes to 48.
constexpr const char* kThreeRowsHex =
    "b075c09ce29006d32ddc4efaf1032986d6db8e2b311a7f15061073250b46efdf"
    "ca604aac74cd6dfeb7bd604637e349ba";
// The same way from the hand-made text "music/a.wav|music/b.wav" (no "|" after the last path).
constexpr const char* kNoFinalBarHex =
    "26e789d147b982a113a0c860e3d4c5121c17f0fd49ded0393de1bc21986d8a0868466005dc486627";

std::string fromHex(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Stored paths are relative to the test's working folder, so the fixture's bytes stay fixed.
class StoredPathsTest : public PlaylistFileTest {
  protected:
    void SetUp() override {
        PlaylistFileTest::SetUp();
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(appDir());
    }
    void TearDown() override {
        std::filesystem::current_path(m_previous);
        PlaylistFileTest::TearDown();
    }

  private:
    std::filesystem::path m_previous;
};

TEST_F(StoredPathsTest, AFileMadeByAnotherCipherOpensToItsRows) {
    buildWindows();
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) writeTone(name, 440, 0.5);
    writeBytes(playlistFile(), fromHex(kThreeRowsHex) + "\r\n");
    const std::string status = main->lblText.Caption();
    main->loadFileList();
    EXPECT_EQ((std::vector<std::string>{"music/a.wav", "music/b.wav", "music/c.wav"}), paths());
    EXPECT_EQ(status, main->lblText.Caption());  // nothing to say
    // Read whole: the next save simply replaces it.
    main->saveFileList();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(appDir() + "/playlist.dk.damaged")));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(previousFile())));  // no path left out
    EXPECT_EQ("music/a.wav|music/b.wav|music/c.wav|", plainText());
}

// A save that would leave out a path the stored file held keeps that file as playlist.dk.previous
// first, says so once, and keeps one generation.
TEST_F(StoredPathsTest, ASaveLeavingOutAStoredPathKeepsThePreviousFile) {
    const std::string good = fromHex(kThreeRowsHex) + "\r\n";
    std::string flipped = good;
    flipped[24] ^= 0x01;  // garbles "music/b." (plain block 3) and makes the "w" after it a "v"
    const struct {
        const char* name;
        std::string bytes;
        bool bMissing;
    } cases[] = {
        {"a bit flipped in the middle", flipped, false},
        {"a file missing at start", good, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        buildWindows();
        for (const char* name : {"a.wav", "b.wav", "c.wav"})
            if (!c.bMissing || std::string(name) != "b.wav") writeTone(name, 440, 0.5);
        writeBytes(playlistFile(), c.bytes);
        main->loadFileList();
        EXPECT_EQ((std::vector<std::string>{"music/a.wav", "music/c.wav"}), paths());

        ASSERT_TRUE(main->saveFileList());
        EXPECT_EQ(c.bytes, readBytes(previousFile()));
        EXPECT_EQ("music/a.wav|music/c.wav|", plainText());
        EXPECT_EQ(
            "The playlist as it was is kept as playlist.dk.previous: 1 path it held is not in the saved one.",
            main->lblText.Caption());
        EXPECT_FALSE(QFile::exists(QString::fromStdString(appDir() + "/playlist.dk.damaged")));

        // Once: a save that leaves nothing out says nothing and keeps the copy.
        main->lblText.Caption("");
        ASSERT_TRUE(main->saveFileList());
        EXPECT_EQ("", main->lblText.Caption());
        EXPECT_EQ(c.bytes, readBytes(previousFile()));

        // One generation: the next save that leaves a path out replaces the copy.
        const std::string before = readBytes(playlistFile());
        main->lvFiles.Item(1).setSelected(true);
        main->removeItem();
        ASSERT_TRUE(main->saveFileList());
        EXPECT_EQ(before, readBytes(previousFile()));
        EXPECT_EQ("music/c.wav|", plainText());
    }
}

// Two copies of the program on one application folder: each save compares with the playlist file
// as it is at the save, so the rows a copy that ended first saved are kept as playlist.dk.previous
// by the one that ends later, and its exit says so. Rows it saved that are in this playlist too
// are nothing lost: nothing is kept and nothing said.
TEST_F(PlaylistFileTest, RowsAnotherCopySavedMeanwhileAreKeptAsThePreviousFile) {
    buildWindows();
    const std::string stored = writeTone("stored.wav", 440, 0.5), a = writeTone("a.wav", 440, 0.5),
                      b = writeTone("b.wav", 440, 0.5);
    auto envelope = [](const std::string& text) { return clsDes().EncryptString(text) + "\r\n"; };
    writeBytes(playlistFile(), envelope(stored + "|"));
    main->addFileToList(b);  // this copy started in b's folder
    main->loadFileList();

    // The other copy, started in a's folder, ends first: it saves as every copy does.
    const std::string byOther = envelope(a + "|" + stored + "|");
    ASSERT_TRUE(writeFileAtomically(playlistFile(), byOther));
    main->butExit_Click();
    EXPECT_EQ(b + "|" + stored + "|", plainText());
    EXPECT_EQ(byOther, readBytes(previousFile()));
    EXPECT_EQ(0, journal.endCode);
    ASSERT_EQ(1u, journal.boxes.size());
    EXPECT_EQ("Playlist Kept", journal.boxes[0].title);
    EXPECT_EQ(
        "Another copy of Deckmora, or another program, saved playlist.dk while this one ran. What it held "
        "is kept as playlist.dk.previous: 1 path of it is not in the saved playlist.",
        journal.boxes[0].prompt);
    EXPECT_EQ(journal.indexOf("box Playlist Kept") + 1, journal.indexOf("end"));

    // Saved again by this copy: the file is its own, nothing more to say.
    main->lvFiles.Item(1).setSelected(true);
    main->removeItem();
    ASSERT_TRUE(main->saveFileList());
    EXPECT_EQ("", main->m_keptByOther);
    EXPECT_EQ(
        "The playlist as it was is kept as playlist.dk.previous: 1 path it held is not in the saved one.",
        main->lblText.Caption());

    // Another copy's file that holds nothing but rows of this playlist keeps nothing.
    QFile::remove(QString::fromStdString(previousFile()));
    ASSERT_TRUE(writeFileAtomically(playlistFile(), envelope(stored + "|")));
    ASSERT_TRUE(main->saveFileList());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(previousFile())));
    EXPECT_EQ("", main->m_keptByOther);
}

// The fixture's envelope with its length field (plain bytes 8..11) changed by XOR: in CBC the
// first cipher block is XORed into the second plain block, so this changes the length field alone
// and garbles only the random values of the first block, which no reader looks at.
std::string withLengthXor(std::string envelope, std::uint32_t mask) {
    for (int i = 0; i < 4; ++i, mask >>= 8) envelope[i] = static_cast<char>(envelope[i] ^ mask);
    return envelope;
}

// A file that cannot be read whole keeps every complete path it holds; its bytes are moved aside,
// never written over, when the playlist is saved.
TEST_F(StoredPathsTest, DamagedFilesKeepTheirCompletePathsAndTheirBytes) {
    const std::string good = fromHex(kThreeRowsHex) + "\r\n";
    const std::vector<std::string> all{"music/a.wav", "music/b.wav", "music/c.wav"};
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> rows;
        const char* said;
    } cases[] = {
        {"length field 0", withLengthXor(good, 36), all, "playlist.dk is damaged: 3 paths could be read."},
        {"length field negative", withLengthXor(good, 0x80000000u), all,
         "playlist.dk is damaged: 3 paths could be read."},
        {"length field past the end", withLengthXor(good, 0x4000), all,
         "playlist.dk is damaged: 3 paths could be read."},
        {"length field a block short", withLengthXor(good, 36 ^ 28), all,
         "playlist.dk is damaged: 3 paths could be read."},
        // 40 bytes left: the whole blocks hold "music/a.wav|music/b.wav|musi".
        {"cut by 10 bytes",
         good.substr(0, good.size() - 10),
         {"music/a.wav", "music/b.wav"},
         "playlist.dk is damaged: 2 paths could be read."},
        {"cut by 3 bytes",
         good.substr(0, good.size() - 3),
         {"music/a.wav", "music/b.wav"},
         "playlist.dk is damaged: 2 paths could be read."},
        {"cut and length field 0",
         withLengthXor(good.substr(0, 30), 36),
         {"music/a.wav"},
         "playlist.dk is damaged: 1 path could be read."},
        {"last block flipped",
         [&] {
             std::string b = good;
             b[44] ^= 0x04;  // garbles the last plain block only: the end of the third path
             return b;
         }(),
         {"music/a.wav", "music/b.wav"},
         "playlist.dk is damaged: 2 paths could be read."},
        {"no bar after the last path",
         fromHex(kNoFinalBarHex) + "\r\n",
         {"music/a.wav"},
         "playlist.dk is damaged: 1 path could be read."},
        {"cut short", good.substr(0, 9), {}, "playlist.dk is damaged: no path could be read."},
        {"garbage", std::string(40, '\x5a'), {}, "playlist.dk is damaged: no path could be read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        buildWindows();
        for (const char* name : {"a.wav", "b.wav", "c.wav"}) writeTone(name, 440, 0.5);
        writeBytes(playlistFile(), c.bytes);
        main->loadFileList();
        EXPECT_EQ(c.rows, paths());
        EXPECT_EQ(std::string(c.said) + " It is kept as playlist.dk.damaged when the playlist is saved.",
                  main->lblText.Caption());
        EXPECT_EQ("Filename", main->lvFiles.Column(1).Text());
        EXPECT_EQ(c.bytes, readBytes(playlistFile()));  // reading changes nothing on disk

        main->saveFileList();
        EXPECT_EQ(c.bytes, readBytes(appDir() + "/playlist.dk.damaged"));
        EXPECT_FALSE(QFile::exists(QString::fromStdString(previousFile())));  // moved, so no copy
        std::string stored;
        for (const auto& r : c.rows) stored += r + "|";
        EXPECT_EQ(stored, plainText());
        // The next damaged file does not replace the one kept before.
        writeBytes(playlistFile(), "junk");
        main->loadFileList();
        main->saveFileList();
        EXPECT_EQ("junk", readBytes(appDir() + "/playlist.dk.damaged-2"));
        EXPECT_EQ(c.bytes, readBytes(appDir() + "/playlist.dk.damaged"));
    }
}

// A full disk with a damaged playlist: the damaged file stays where the next start reads it until
// its replacement is whole, and the exit's box says that what was there is unchanged.
TEST_F(StoredPathsTest, AFullDiskLeavesTheDamagedPlaylistWhereTheNextStartReadsIt) {
    buildWindows();
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) writeTone(name, 440, 0.5);
    const std::string cut = (fromHex(kThreeRowsHex) + "\r\n").substr(0, 40);  // cut by 10 bytes
    writeBytes(playlistFile(), cut);
    main->loadFileList();
    const std::vector<std::string> rows{"music/a.wav", "music/b.wav"};
    ASSERT_EQ(rows, paths());
    {
        const FullDisk full(16);
        main->butExit_Click();
    }
    EXPECT_EQ(cut, readBytes(playlistFile()));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(appDir() + "/playlist.dk.damaged")));
    EXPECT_EQ(1, journal.endCode);
    ASSERT_EQ(1u, journal.boxes.size());
    EXPECT_EQ("Not Saved", journal.boxes[0].title);
    EXPECT_NE(std::string::npos, journal.boxes[0].prompt.find("the playlist (playlist.dk)"));
    EXPECT_NE(std::string::npos, journal.boxes[0].prompt.find("What was saved there before is unchanged."));
    EXPECT_EQ("The playlist could not be saved to playlist.dk.", main->lblText.Caption());

    // The next start reads from it what it read before; with room again its save puts the new
    // file in place and keeps the damaged one beside it.
    main->clearPlaylist();
    main->loadFileList();
    EXPECT_EQ(rows, paths());
    ASSERT_TRUE(main->saveFileList());
    EXPECT_EQ(cut, readBytes(appDir() + "/playlist.dk.damaged"));
    EXPECT_EQ("music/a.wav|music/b.wav|", plainText());
}

TEST_F(PlaylistFileTest, AFileLargerThan16MBIsNotReadAndMovedAsideWhole) {
    buildWindows();
    std::string random(20u << 20, '\0');
    std::mt19937 gen(13);
    for (char& c : random) c = static_cast<char>(gen());
    writeBytes(playlistFile(), random);
    const std::string a = writeTone("a.wav", 440, 0.5);
    main->addFileToList(a);
    main->loadFileList();
    EXPECT_EQ((std::vector<std::string>{a}), paths());
    EXPECT_EQ(
        "playlist.dk was not read: it is larger than 16 MB. It is kept as playlist.dk.damaged when the "
        "playlist is saved.",
        main->lblText.Caption());
    EXPECT_EQ("Filename", main->lvFiles.Column(1).Text());
    main->saveFileList();
    EXPECT_EQ(a + "|", plainText());
    // Moved, not copied: the one large file is the old one under its new name.
    EXPECT_EQ(random.size(), std::filesystem::file_size(appDir() + "/playlist.dk.damaged"));
    EXPECT_EQ(random, readBytes(appDir() + "/playlist.dk.damaged"));
}

// An exit before the start-up has read the stored list keeps the stored paths.
TEST_F(PlaylistFileTest, SavingBeforeTheStoredListWasReadKeepsItsPaths) {
    buildWindows();
    const std::string a = writeTone("a.wav", 440, 0.5), b = writeTone("b.wav", 440, 0.5);
    writeBytes(playlistFile(), clsDes().EncryptString(a + "|") + "\r\n");
    main->addFileToList(b);
    main->saveFileList();
    EXPECT_EQ(b + "|" + a + "|", plainText());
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
    main->loadSettingsInfo();
    EXPECT_EQ("128.50", main->lvFiles.Item(1).SubItems(3));
    EXPECT_EQ("--.--", main->lvFiles.Item(2).SubItems(3));
    EXPECT_EQ("00:00.50", main->lvFiles.Item(2).SubItems(6));
}

// A library with missing, damaged, listed-twice and long MP3 files comes out of the stored file as
// it always did: its rows in the stored order once each, their titles, their true lengths and
// stored tempi, and the files left out said on the status line; meanwhile every row shows a length
// as soon as loadFileList comes back (an MP3's from its header until the walk's is in).
TEST_F(PlaylistFileTest, AStoredLibraryGivesItsRowsLengthsTemposAndRefusalsAsBefore) {
    buildWindows();
    main->initXXSound();
    const std::string music = appDir() + "/music/";
    soundtest::SoundFormat mp3;
    mp3.sndfile = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    auto writeMp3 = [&](const std::string& name, double seconds, bool constant) {
        mp3.mp3At320 = constant;
        soundtest::writeSound(music + name, mp3, static_cast<long>(44100 * seconds), [](long i, float* x) {
            x[0] = x[1] = static_cast<float>(0.3 * std::sin(static_cast<double>(i) * 0.03));
        });
        return music + name;
    };
    const std::string a = writeTone("a.wav", 440, 1.25), longCbr = writeMp3("long cbr.mp3", 4, true),
                      longVbr = writeMp3("long vbr.mp3", 3.5, false), missing = music + "missing.wav";
    const std::string whole = readBytes(longCbr);
    const std::string cut = music + "cut.mp3", damaged = music + "damaged.mp3";
    writeBytes(cut, whole.substr(0, whole.size() / 3));  // its info frame claims three times what it holds
    writeBytes(damaged, std::string(3000, 'x'));
    TrackData record;
    record.fields.fill("0");
    record.fields[TrackData::savedBPM] = "128,5";
    saveTrackData(longVbr, record);
    const std::vector<std::string> stored{a, longCbr, missing, damaged, a, longVbr, cut, longCbr};
    const std::vector<std::string> rows{a, longCbr, damaged, longVbr, cut};
    // What the scan engine's probe gives each, as the playlist always showed it.
    std::map<std::string, std::string> times;
    for (const std::string& p : rows) times[p] = formatTime(main->getTrackLength(p));
    ASSERT_EQ("00:00.00", times[damaged]);
    ASSERT_EQ("00:04.00", times[longCbr]);

    std::string text;
    for (const std::string& p : stored) text += p + "|";
    writeBytes(playlistFile(), clsDes().EncryptString(text) + "\r\n");
    {
        soundtest::BackgroundMpegWalks walks;  // every MP3 counts as long
        main->loadFileList();
    }
    ASSERT_EQ(rows, paths());
    EXPECT_EQ("Left out of the playlist: missing.wav (not found).", main->lblText.Caption());
    EXPECT_EQ("Filename", main->lvFiles.Column(1).Text());
    for (int i = 1; i <= main->lvFiles.ItemCount(); ++i)
        EXPECT_NE("--:--", main->lvFiles.Item(i).SubItems(6)) << i;
    main->finishTrackInfo();
    for (int i = 1; i <= main->lvFiles.ItemCount(); ++i) {
        const tk::ListItem& row = main->lvFiles.Item(i);
        const std::string path = row.SubItems(5);
        SCOPED_TRACE(path);
        EXPECT_EQ(getFileName(path), row.Text());
        EXPECT_EQ(times[path], row.SubItems(6));
        EXPECT_EQ(path == longVbr ? "128,5" : "--.--", row.SubItems(3));
    }
    EXPECT_FALSE(main->tmrLengths.Enabled());
}

// Lengths that come in after rows were moved or removed land on the row of their path, wherever
// it stands by then; a removed row gets none, and the index of the paths follows every change.
TEST_F(PlaylistFileTest, ALateLengthLandsOnItsOwnRowAfterRowsMovedOrRemoved) {
    buildWindows();
    main->initXXSound();
    std::vector<std::string> files;
    for (int i = 1; i <= 5; ++i) files.push_back(writeTone("t" + std::to_string(i) + ".wav", 440, 0.25 * i));
    for (const std::string& f : files) main->addFileToList(f);
    frmMainTestAccess::holdProbes(*main, true);
    // While the lengths are asked for: row 1 goes down one, row 4 is removed, and with three rows
    // ticked the first is made the next one (it goes before the fourth).
    tk::Timer meanwhile{1};
    meanwhile.onTimer = [&] {
        meanwhile.setEnabled(false);
        main->lvFiles.Item(1).setSelected(true);
        main->shiftDown();
        main->lvFiles.Item(4).setSelected(true);
        main->removeItem();
        for (int i = 1; i <= 3; ++i) main->lvFiles.Item(i).setChecked(true);
        main->lvFiles.Item(1).setSelected(true);
        main->assignNextInPlayList();
        frmMainTestAccess::holdProbes(*main, false);
    };
    main->loadSettingsInfo();
    EXPECT_FALSE(meanwhile.Enabled());
    main->finishTrackInfo();
    const std::vector<std::string> order{files[0], files[2], files[1], files[4]};
    ASSERT_EQ(order, paths());
    for (int i = 1; i <= 4; ++i) {
        const std::string path = main->lvFiles.Item(i).SubItems(5);
        const auto n = std::find(files.begin(), files.end(), path) - files.begin() + 1;
        EXPECT_EQ(formatTime(0.25f * static_cast<float>(n)), main->lvFiles.Item(i).SubItems(6)) << path;
    }
    EXPECT_FALSE(main->duplicateExists(files[3]));
    for (const std::string& f : order) EXPECT_TRUE(main->duplicateExists(f)) << f;
    for (const std::string& f : files) main->addFileToList(f);
    EXPECT_EQ((std::vector<std::string>{files[0], files[2], files[1], files[4], files[3]}), paths());
    main->clearPlaylist();
    EXPECT_FALSE(main->duplicateExists(files[0]));
}

// The start-up lists a stored library with turns of the event loop: a save meanwhile (an exit
// then) keeps every path the file holds, not only the rows listed so far, and moves nothing aside.
TEST_F(PlaylistFileTest, ASaveWhileTheStoredListIsReadKeepsEveryPath) {
    buildWindows();
    std::vector<std::string> files;
    std::string text;
    for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav"}) {
        files.push_back(writeTone(name, 440, 0.25));
        text += files.back() + "|";
    }
    writeBytes(playlistFile(), clsDes().EncryptString(text) + "\r\n");
    frmMainTestAccess::turnAfterEveryRow(*main);
    std::string saved;
    QTimer meanwhile;
    meanwhile.setInterval(0);
    QObject::connect(&meanwhile, &QTimer::timeout, [&] {
        if (main->lvFiles.ItemCount() < 2) return;
        meanwhile.stop();
        EXPECT_TRUE(main->saveFileList());
        saved = plainText();
    });
    meanwhile.start();
    main->loadFileList();
    EXPECT_EQ(text, saved);
    EXPECT_EQ(files, paths());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(appDir() + "/playlist.dk.damaged")));
}

}  // namespace
