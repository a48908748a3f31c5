// ID3v1 tags: reading the last 128 bytes of a file, the genre table and the writer.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <iterator>

#include "mainwindow/ID3.h"

namespace {

// Pads the text with NUL bytes up to width, or cuts it to width: "Abba" at 30 gives 4 letters and
// 26 NULs, matching how the tag's fixed-width fields are compared below.
std::string field(const std::string& text, std::size_t width) {
    std::string f = text;
    f.resize(width, '\0');
    return f;
}

// "TAG" (or another marker) + the five fields + the genre byte.
std::string tagBlock(const std::string& artist, const std::string& comment, unsigned char genre,
                     const std::string& marker = "TAG") {
    // The block is 3 + 30 + 30 + 30 + 4 + 30 + 1 = 128 bytes, the full ID3v1 size, even with
    // another 3-letter marker such as "tag".
    return marker + field("Title", 30) + field(artist, 30) + field("Album", 30) + "1999" +
           field(comment, 30) + std::string(1, static_cast<char>(genre));
}

void writeBytes(const std::string& path, const std::string& bytes) {
    // Binary mode keeps bytes such as NUL and high bytes unchanged; the temporary stream flushes
    // and closes at the end of the statement.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ID3Test : public ::testing::Test {
  protected:
    std::string file(const std::string& name) { return dir.path().toStdString() + "/" + name; }
    QTemporaryDir dir;
};

TEST_F(ID3Test, ReadsTheTagAtTheEndWhateverTheFileIsCalled) {
    const std::string path = file("song.wav");
    // 1000 filler bytes plus the 128-byte block: the reader takes the last 128 bytes, so the .wav
    // name does not matter.
    writeBytes(path, std::string(1000, 'x') + tagBlock("Abba", "Great", 17));
    ASSERT_TRUE(readID3Tag(path));
    const ID3v1Tag& tag = currentID3Tag();
    EXPECT_EQ(field("Abba", 30), tag.artist);  // all 30 characters, padding included
    EXPECT_EQ(30u, tag.artist.size());
    EXPECT_EQ(field("Great", 30), tag.comment);
    EXPECT_EQ(field("Title", 30), tag.title);
    EXPECT_EQ("1999", tag.year);
    EXPECT_EQ(17, tag.genre);
}

// A failed read must return false and leave the tag from the last successful read in
// currentID3Tag, which is shared between calls.
TEST_F(ID3Test, FilesWithoutATagLeaveTheLastTagInPlace) {
    const std::string good = file("good.mp3");
    writeBytes(good, tagBlock("Kept", "", 13));
    ASSERT_TRUE(readID3Tag(good));

    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"lower-case marker", std::string(200, 'y') + tagBlock("Other", "", 1, "tag")},
        {"no marker", std::string(500, '\0')},
        {"shorter than a tag", "TAG" + std::string(100, 'z')},
        {"empty", ""},
        {"tag not at the very end", tagBlock("Other", "", 1) + "x"},
    };
    // Each case overwrites the same file. With one trailing byte, the last 128 bytes start at
    // "AG", so no marker is found; 103 bytes are too few for a tag.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file("case.mp3");
        writeBytes(path, c.bytes);
        EXPECT_FALSE(readID3Tag(path));
        EXPECT_EQ(field("Kept", 30), currentID3Tag().artist);
    }
    EXPECT_FALSE(readID3Tag(file("missing.mp3")));
    EXPECT_EQ(field("Kept", 30), currentID3Tag().artist);
}

TEST_F(ID3Test, HighBytesAreOneCharacterEach) {
    const std::string path = file("accents.mp3");
    // The bytes 0xF6 and 0xE9 count as one character each. id3Text turns each into two UTF-8
    // bytes, so "Bj\xF6rk" keeps its 25 NULs and becomes 6 bytes plus 25 NULs.
    writeBytes(path, tagBlock("Bj\xF6rk", "caf\xE9", 1));
    ASSERT_TRUE(readID3Tag(path));
    const std::string artist = id3Text(currentID3Tag().artist);
    EXPECT_EQ(std::string("Bj\xC3\xB6rk") + std::string(25, '\0'), artist);
    EXPECT_EQ(std::string("caf\xC3\xA9") + std::string(26, '\0'), id3Text(currentID3Tag().comment));
}

TEST(ID3Genres, TableAndOutOfRangeNumbers) {
    EXPECT_EQ(148u, genreNames().size());
    const std::pair<int, const char*> cases[] = {{0, "Blues"},       {13, "Pop"},      {17, "Rock"},
                                                 {32, "Classical"},  {27, "Trip Hop"}, {79, "Hard Rock"},
                                                 {147, "Synth Pop"}, {148, "Pop"},     {255, "Pop"}};
    // Numbers past the 148-entry table, such as 148 and 255, come back as "Pop".
    for (const auto& [g, name] : cases) EXPECT_EQ(name, genreName(static_cast<std::uint8_t>(g))) << g;
}

// 300 bytes plus one 128-byte tag gives 428. A second write replaces that tag in place, so the
// size stays 428 and the first 300 bytes stay untouched.
TEST_F(ID3Test, WriterAppendsOnceThenReplaces) {
    const std::string path = file("w.mp3");
    writeBytes(path, std::string(300, 'a'));
    ID3v1Tag tag;
    tag.artist = "First";
    tag.genre = 32;
    writeID3Tag(path, tag);
    EXPECT_EQ(428u, readBytes(path).size());
    ASSERT_TRUE(readID3Tag(path));
    EXPECT_EQ(field("First", 30), currentID3Tag().artist);

    tag.artist = std::string(40, 'L');  // cut to its width
    writeID3Tag(path, tag);
    const std::string bytes = readBytes(path);
    EXPECT_EQ(428u, bytes.size());
    EXPECT_EQ(std::string(300, 'a'), bytes.substr(0, 300));
    ASSERT_TRUE(readID3Tag(path));
    EXPECT_EQ(std::string(30, 'L'), currentID3Tag().artist);
    EXPECT_EQ(32, currentID3Tag().genre);
}

}  // namespace
