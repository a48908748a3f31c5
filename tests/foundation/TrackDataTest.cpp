#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/AppPath.h"
#include "foundation/AtomicFile.h"
#include "foundation/DesPeer.h"
#include "foundation/NumberText.h"
#include "foundation/TempFolder.h"
#include "foundation/clsDes.h"
#include "foundation/modTrackData.h"
#include "support/FullDisk.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kNoRecord{"", ""};

// An application folder with trackdata/ and a music folder, pointed at by appPath().
class TrackDataTest : public ::testing::Test {
  protected:
    TempFolder app, music;
    void SetUp() override {
        fs::create_directories(app.file("trackdata"));
        setAppPath(app.path());
    }
    void TearDown() override { setAppPath(""); }

    std::string track(const std::string& name, std::size_t size) {
        return music.write(name, std::string(size, 'm'));
    }

    static TrackData sample() {
        TrackData r;
        for (std::size_t i = 0; i < 10; ++i) r.fields[TrackData::cueInMs + i] = std::to_string(i * 1000);
        for (std::size_t i = 0; i < 10; ++i) r.fields[TrackData::cueOutMs + i] = i == 3 ? "183250" : "0";
        r.fields[TrackData::savedBPM] = "127.93";
        r.fields[TrackData::lengthMs] = "245133";
        for (std::size_t i = 0; i < 10; ++i) r.fields[TrackData::eqGain + i] = std::to_string(int(i) - 5);
        r.fields[TrackData::applyEQ] = "1";
        r.fields[TrackData::lockBPM] = "0";
        return r;
    }

    // Writes a data file for the track holding any text, as the store writes it.
    void writeRaw(const std::string& trackPath, const std::string& text) {
        std::ofstream(*trackDataFilePath(trackPath), std::ios::binary)
            << sharedDes().EncryptString(text) << "\r\n";
    }
    static std::string join(std::size_t n, const std::string& field = "0") {
        std::string s;
        for (std::size_t i = 0; i < n; ++i) s += (i ? "|" : "") + field;
        return s;
    }
};

TEST_F(TrackDataTest, RoundTripAndFileContent) {
    const std::string path = track("Deep.House.mp3", 4812);
    EXPECT_EQ(loadTrackData(path), kNoRecord);  // never saved

    const TrackData rec = sample();
    EXPECT_TRUE(saveTrackData(path, rec));
    const auto fields = loadTrackData(path);
    ASSERT_EQ(fields.size(), 34u);
    EXPECT_TRUE(std::equal(fields.begin(), fields.end(), rec.fields.begin()));

    // The envelope of the "|" text followed by CR LF.
    const std::string dataFile = app.file("trackdata/Deep_House_mp3__def__4812.dkmdef");
    ASSERT_EQ(*trackDataFilePath(path), dataFile);
    const auto bytes = *readFileBytes(dataFile);
    ASSERT_GE(bytes.size(), 18u);
    EXPECT_EQ((bytes.size() - 2) % 8, 0u);
    EXPECT_EQ(bytes[bytes.size() - 2], '\r');
    EXPECT_EQ(bytes.back(), '\n');
    std::string text = sharedDes().DecryptString(std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(text,
              "0|1000|2000|3000|4000|5000|6000|7000|8000|9000|0|0|0|183250|0|0|0|0|0|0|127.93|245133|"
              "-5|-4|-3|-2|-1|0|1|2|3|4|1|0");

    // Saving again replaces the file and leaves no temporary file behind.
    TrackData changed = rec;
    changed.fields[TrackData::lockBPM] = "1";
    saveTrackData(path, changed);
    EXPECT_EQ(loadTrackData(path)[33], "1");
    EXPECT_EQ(std::distance(fs::directory_iterator(app.file("trackdata")), fs::directory_iterator()), 1);
}

TEST_F(TrackDataTest, FileNamesComeFromFileNameAndSize) {
    const struct {
        std::string track;
        std::size_t size;
        std::string dataFile;
    } cases[] = {
        {"a.b.c.mp3", 1000, "a_b_c_mp3__def__1000.dkmdef"},
        {"sub/Deep.House.mp3", 17, "Deep_House_mp3__def__17.dkmdef"},
        {"no_dot_track", 12, "__def__12.dkmdef"},  // no dot anywhere: empty file part
        {"empty.wav", 0, "empty_wav__def__0.dkmdef"},
        {"Bj\xC3\xB6rk.ogg", 3, "Bj\xC3\xB6rk_ogg__def__3.dkmdef"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(*trackDataFilePath(track(c.track, c.size)), app.file("trackdata/" + c.dataFile)) << c.track;
    }
    EXPECT_FALSE(trackDataFilePath(music.file("gone.mp3")));
}

TEST_F(TrackDataTest, TracksAreKnownByNameAndSizeNotFolder) {
    const std::string a = track("one/song.mp3", 500), b = track("two/song.mp3", 500);
    saveTrackData(a, sample());
    EXPECT_EQ(loadTrackData(b).size(), 34u);  // same name and size share one file

    track("one/song.mp3", 501);  // a tag edit changes the size
    EXPECT_EQ(loadTrackData(a), kNoRecord);
}

TEST_F(TrackDataTest, WrongFieldCountsAndNonNumbersGiveNoRecord) {
    const std::string path = track("x.mp3", 10);
    const std::string good = join(33) + "|120.5";
    const struct {
        std::string text;
        bool record;
    } cases[] = {
        {good, true},
        {join(33), false},
        {join(35), false},
        {join(34, "1") + "|", false},  // a trailing "|" is a 35th, empty field
        {join(33) + "|abc", false},
        {join(33) + "|", false},
        {join(33) + "|1.2.3", false},
        {join(20) + "|--.--|" + join(13), false},
        {"", false},
        {join(33) + "| -12 ", true},  // blanks around a number are allowed
        {join(33) + "|1E+20", true},
    };
    for (const auto& c : cases) {
        writeRaw(path, c.text);
        EXPECT_EQ(loadTrackData(path).size(), c.record ? 34u : 2u) << c.text;
    }
}

TEST_F(TrackDataTest, DamagedAndForeignFilesGiveNoRecord) {
    const std::string path = track("x.mp3", 10);
    saveTrackData(path, sample());
    const std::string dataFile = *trackDataFilePath(path);
    auto bytes = *readFileBytes(dataFile);

    auto expectNoRecordFor = [&](const std::string& content) {
        std::ofstream(dataFile, std::ios::binary | std::ios::trunc) << content;
        EXPECT_EQ(loadTrackData(path), kNoRecord) << content.size();
    };
    std::string whole(bytes.begin(), bytes.end());
    expectNoRecordFor(whole.substr(0, whole.size() / 2));  // cut short
    expectNoRecordFor("");
    expectNoRecordFor(
        "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|120|0|0|0|0|0|0|0|0|0|0|0|0|0\r\n");  // plain text
    whole[20] ^= 0x01;  // one flipped bit in the second block
    expectNoRecordFor(whole);
    fs::remove(dataFile);
    fs::create_directory(dataFile);  // not a file at all
    EXPECT_EQ(loadTrackData(path), kNoRecord);
}

// Hand-made enciphered record whose length field says `length` whatever the text's size.
std::string envelopeWithLength(const std::string& text, std::int32_t length) {
    std::vector<std::uint8_t> plain((12 + text.size() + 7) / 8 * 8, 0);
    auto l = static_cast<std::uint32_t>(length);
    for (int i = 0; i < 4; ++i, l >>= 8) plain[8 + i] = static_cast<std::uint8_t>(l);
    std::copy(text.begin(), text.end(), plain.begin() + 12);
    const auto cipher = clsDesTestPeer::cbc(sharedDes(), plain);
    return std::string(cipher.begin(), cipher.end()) + "\r\n";
}

// A data file that is there but not a record is said as such, and a save moves it aside before
// writing the new record, numbering the copies; a file over 64 KB is refused on its size.
TEST_F(TrackDataTest, RefusedRecordsAreKeptAsideBeforeASave) {
    const std::string path = track("x.mp3", 10);
    const std::string dataFile = *trackDataFilePath(path);
    const std::string record = join(33) + "|1";
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"35 fields", sharedDes().EncryptString(join(35)) + "\r\n", "35 fields"},
        {"length field 0", envelopeWithLength(record, 0), "damaged"},
        {"length field past the end", envelopeWithLength(record, 4000), "damaged"},
        {"length field short by a block", envelopeWithLength(record, int(record.size()) - 8), "damaged"},
        {"not a number", sharedDes().EncryptString(join(33) + "|x") + "\r\n", "a field that is not a number"},
        {"64 KB and one byte", std::string(65537, '\0'), "larger than 64 KB"},
        {"64 KB", std::string(65536, '\0'), "damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(app.file("trackdata"));
        fs::create_directories(app.file("trackdata"));
        std::ofstream(dataFile, std::ios::binary) << c.bytes;
        const StoredTrackData stored = readTrackData(path);
        EXPECT_EQ(stored.state, StoredTrackData::State::Refused);
        EXPECT_EQ(stored.reason, c.reason);
        EXPECT_EQ(stored.fields, kNoRecord);
        EXPECT_EQ(stored.dataFile, dataFile);

        ASSERT_TRUE(saveTrackData(path, sample()));
        const auto kept = readFileBytes(dataFile + ".damaged");
        ASSERT_TRUE(kept);
        EXPECT_EQ(std::string(kept->begin(), kept->end()), c.bytes);
        EXPECT_EQ(readTrackData(path).state, StoredTrackData::State::Record);
        // A record read whole is simply replaced; the next refused one gets the next number.
        ASSERT_TRUE(saveTrackData(path, sample()));
        EXPECT_FALSE(fs::exists(dataFile + ".damaged-2"));
        std::ofstream(dataFile, std::ios::binary | std::ios::trunc) << c.bytes;
        ASSERT_TRUE(saveTrackData(path, sample()));
        EXPECT_TRUE(fs::exists(dataFile + ".damaged-2"));
        EXPECT_EQ(std::distance(fs::directory_iterator(app.file("trackdata")), fs::directory_iterator()), 3);
    }
    // No file at all is no record, and nothing is said of it.
    fs::remove_all(app.file("trackdata"));
    fs::create_directories(app.file("trackdata"));
    EXPECT_EQ(readTrackData(path).state, StoredTrackData::State::None);
    EXPECT_EQ(readTrackData(path).reason, "");
}

// The copy's name stays within the file system's limit for the longest record names.
TEST_F(TrackDataTest, DamagedCopiesOfLongNamesFit) {
    const std::string path = track(std::string(240, 'x') + "0123456789.mp3", 321);
    const std::string dataFile = *trackDataFilePath(path);
    ASSERT_EQ(fs::path(dataFile).filename().string().size(), 255u);
    std::ofstream(dataFile, std::ios::binary) << "junk";
    ASSERT_TRUE(saveTrackData(path, sample()));
    EXPECT_EQ(loadTrackData(path).size(), 34u);
    const std::string aside = freeDamagedName(dataFile);  // the next free one: "-2"
    EXPECT_EQ(fs::path(aside).filename().string().size(), 255u);
    EXPECT_EQ(aside.substr(aside.size() - 10), ".damaged-2");
    EXPECT_EQ(std::distance(fs::directory_iterator(app.file("trackdata")), fs::directory_iterator()), 2);
}

// A record that could not be read stays under its own name until the new one is whole: a full disk
// leaves it where it was.
TEST_F(TrackDataTest, ARefusedRecordIsMovedAsideOnlyOnceTheNewOneIsWhole) {
    const std::string path = track("full.mp3", 100);
    const std::string dataFile = *trackDataFilePath(path);
    std::ofstream(dataFile, std::ios::binary) << "junk";
    {
        const FullDisk full(16);
        EXPECT_FALSE(saveTrackData(path, sample()));
    }
    EXPECT_EQ(*readFileBytes(dataFile), (std::vector<std::uint8_t>{'j', 'u', 'n', 'k'}));
    EXPECT_EQ(std::distance(fs::directory_iterator(app.file("trackdata")), fs::directory_iterator()), 1);
    ASSERT_TRUE(saveTrackData(path, sample()));
    EXPECT_EQ(loadTrackData(path).size(), 34u);
    EXPECT_EQ(*readFileBytes(dataFile + ".damaged"), (std::vector<std::uint8_t>{'j', 'u', 'n', 'k'}));
}

TEST_F(TrackDataTest, MissingFolderOrTrackDoesNothing) {
    const std::string path = track("x.mp3", 10);
    fs::remove_all(app.file("trackdata"));
    EXPECT_FALSE(saveTrackData(path, sample()));
    EXPECT_FALSE(fs::exists(app.file("trackdata")));  // never created
    EXPECT_EQ(loadTrackData(path), kNoRecord);

    fs::create_directories(app.file("trackdata"));
    EXPECT_FALSE(saveTrackData(music.file("gone.mp3"), sample()));
    EXPECT_TRUE(fs::is_empty(app.file("trackdata")));
    EXPECT_EQ(loadTrackData(music.file("gone.mp3")), kNoRecord);
}

// Records written where the decimal mark is "," stay readable under any locale; the process runs
// under the C locale here, where "," is no decimal mark at all.
TEST_F(TrackDataTest, TempoWithEitherDecimalMarkIsARecord) {
    const std::string path = track("comma.mp3", 10);
    for (const char* bpm : {"120,5", "120.5", "1,2E+2"}) {
        writeRaw(path, join(20) + "|" + bpm + "|" + join(13));
        const auto fields = loadTrackData(path);
        ASSERT_EQ(fields.size(), 34u) << bpm;
        EXPECT_EQ(fields[20], bpm);  // kept verbatim for the playlist's BPM column
    }
    EXPECT_EQ(*numberValue("120,5", NumberFormat::stored()), 120.5);
    EXPECT_EQ(numberText(120.5, NumberFormat::stored()), "120.5");
    // Grouping marks are never taken, and one field holds one number.
    for (const char* bad : {"1,20,5", "120,5.0", "1.205,5"}) {
        writeRaw(path, join(20) + "|" + bad + "|" + join(13));
        EXPECT_EQ(loadTrackData(path), kNoRecord) << bad;
    }
}

TEST_F(TrackDataTest, LongTrackNamesGetNamesThatFitAndKeepTheirRecords) {
    // Every name that fits keeps today's name, also at the limit itself.
    const std::string tail = "__def__1000.dkmdef";
    const std::string fits(255 - tail.size(), 'f');
    EXPECT_EQ(trackDataFileName(fits, 1000), fits + tail);

    const std::string stem(246, 'x');
    const std::string long1 = stem + "a.mp3", long2 = stem + "b.mp3";  // 251 bytes each
    const std::string dataName = trackDataFileName(long1, 1000);
    EXPECT_EQ(dataName.size(), 255u);
    EXPECT_EQ(dataName, trackDataFileName(long1, 1000));  // stable
    EXPECT_NE(dataName, trackDataFileName(long2, 1000));  // the digest tells them apart
    EXPECT_EQ(dataName.substr(dataName.size() - tail.size()), tail);
    // A cut never splits a character: the start stays valid UTF-8.
    std::string umlauts;
    for (int i = 0; i < 120; ++i) umlauts += "\xC3\xB6";
    const std::string cut = trackDataFileName(umlauts + ".mp3", 7);
    EXPECT_EQ(cut.find('~') % 2, 0u) << cut;
    EXPECT_LE(cut.size(), 255u);

    const std::string path = track(stem.substr(0, 240) + "0123456789.mp3", 321);  // 254 bytes
    TrackData rec = sample();
    ASSERT_TRUE(saveTrackData(path, rec));
    EXPECT_EQ(loadTrackData(path)[3], "3000");
}

TEST_F(TrackDataTest, BackslashIsPartOfTheName) {
    const std::string inFolder = track("Song.mp3", 500), withBackslash = track("Artist\\Song.mp3", 500);
    ASSERT_TRUE(saveTrackData(withBackslash, sample()));
    EXPECT_EQ(loadTrackData(inFolder), kNoRecord);
    EXPECT_EQ(loadTrackData(withBackslash).size(), 34u);
}

TEST_F(TrackDataTest, LeftoversOfInterruptedSavesAreRemoved) {
    const std::string path = track("kept.mp3", 10);
    ASSERT_TRUE(saveTrackData(path, sample()));
    const std::string folder = app.file("trackdata");
    for (const char* name : {".dksave-Ab12Cd", ".kept_mp3__def__10.dkmdef.x1Y2z3"})
        std::ofstream(folder + "/" + name) << "half a save";
    std::ofstream(app.file(".playlist.dk.Q9w8E7")) << "half";
    // Not ours: other hidden files and names that only look alike stay.
    for (const char* name : {".dksave-short", ".hidden", "notes.dkmdef.abcdef"})
        std::ofstream(folder + "/" + name) << "mine";

    EXPECT_EQ(removeStaleSaveFiles(folder), 2);
    EXPECT_EQ(removeStaleSaveFiles(app.path()), 1);
    EXPECT_EQ(loadTrackData(path).size(), 34u);
    std::size_t left = std::distance(fs::directory_iterator(folder), fs::directory_iterator());
    EXPECT_EQ(left, 4u);  // the record and the three foreign files
    EXPECT_EQ(removeStaleSaveFiles(app.file("no such folder")), 0);
}

TEST(NumberText, GeneralNumberTextByTheFormat) {
    const NumberFormat point{'.', '\0'}, comma{',', '.'};
    EXPECT_EQ(numberText(0.0, point), "0");
    EXPECT_EQ(numberText(-0.0, point), "0");
    EXPECT_EQ(numberText(128.5, point), "128.5");
    EXPECT_EQ(numberText(128.5, comma), "128,5");
    EXPECT_EQ(numberText(127.9300000000001, point), "127.93");
    EXPECT_EQ(numberText(1.0 / 3.0, point), "0.333333333333333");
    EXPECT_EQ(numberText(-3.0, point), "-3");
    EXPECT_EQ(numberText(1e20, point), "1E+20");
    EXPECT_EQ(numberText(1.5e-7, point), "1.5E-07");

    const struct {
        const char* text;
        NumberFormat format;
        std::optional<double> value;
    } cases[] = {
        {"0", point, 0.0},
        {"-3", point, -3.0},
        {"+7", point, 7.0},
        {" 12 ", point, 12.0},
        {"128.5", point, 128.5},
        {".5", point, 0.5},
        {"5.", point, 5.0},
        {"128,5", comma, 128.5},
        {"1.234,5", comma, 1234.5},
        {"1e3", point, 1000.0},
        {"1E-2", point, 0.01},
        {"", point, std::nullopt},
        {" ", point, std::nullopt},
        {"-", point, std::nullopt},
        {".", point, std::nullopt},
        {"128,5", point, std::nullopt},
        {"1e", point, std::nullopt},
        {"12a", point, std::nullopt},
        {"nan", point, std::nullopt},
        {"inf", point, std::nullopt},
        {"1e999", point, std::nullopt},
        {"--1", point, std::nullopt},
        {",5", comma, 0.5},
    };
    for (const auto& c : cases) EXPECT_EQ(numberValue(c.text, c.format), c.value) << c.text;
}

TEST(AtomicFile, FailedWriteLeavesNoTrace) {
    TempFolder dir;
    EXPECT_TRUE(writeFileAtomically(dir.file("a.txt"), "one"));
    EXPECT_TRUE(writeFileAtomically(dir.file("a.txt"), "two"));
    EXPECT_EQ(*readFileBytes(dir.file("a.txt")), (std::vector<std::uint8_t>{'t', 'w', 'o'}));

    fs::create_directories(dir.file("busy/inside"));  // a folder cannot be replaced by a file
    EXPECT_FALSE(writeFileAtomically(dir.file("busy"), "three"));
    EXPECT_FALSE(writeFileAtomically(dir.file("missing/a.txt"), "x"));
    std::size_t entries = std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator());
    EXPECT_EQ(entries, 2u);  // a.txt and busy, no temporary files
}

// The file a write replaces keeps its name until the new bytes are whole, and then has its other
// name; at every failure nothing has changed.
TEST(AtomicFile, AReplacedFileIsKeptAsideOnlyOnceTheNewOneIsWhole) {
    using Bytes = std::vector<std::uint8_t>;
    TempFolder dir;
    const std::string file = dir.file("list"), aside = dir.file("list.old");
    auto entries = [&] {
        return std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator());
    };
    dir.write("list", "old");
    {
        const FullDisk full(4);
        EXPECT_EQ(writeFileAtomicallyKeeping(file, "the new list", aside), KeptWrite::NotWritten);
    }
    EXPECT_EQ(*readFileBytes(file), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(entries(), 1);  // nothing aside, no temporary file

    dir.write("list.old", "taken");
    EXPECT_EQ(writeFileAtomicallyKeeping(file, "new", aside), KeptWrite::NotKept);
    EXPECT_EQ(*readFileBytes(file), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(entries(), 2);
    fs::remove(aside);

    EXPECT_EQ(writeFileAtomicallyKeeping(file, "new", aside), KeptWrite::Written);
    EXPECT_EQ(*readFileBytes(file), (Bytes{'n', 'e', 'w'}));
    EXPECT_EQ(*readFileBytes(aside), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(entries(), 2);

    // Nothing there to keep: the new file simply goes in.
    EXPECT_EQ(writeFileAtomicallyKeeping(dir.file("fresh"), "x", dir.file("fresh.old")), KeptWrite::Written);
    EXPECT_FALSE(fs::exists(dir.file("fresh.old")));
}

}  // namespace
