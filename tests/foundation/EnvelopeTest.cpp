#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <random>

#include "foundation/DesPeer.h"
#include "foundation/TempFolder.h"
#include "foundation/clsDes.h"

namespace {

std::vector<std::uint8_t> plainEnvelope(std::int32_t length, std::size_t total) {
    std::vector<std::uint8_t> p(total, 0x41);
    auto l = static_cast<std::uint32_t>(length);
    for (int i = 0; i < 4; ++i, l >>= 8) p[8 + i] = static_cast<std::uint8_t>(l);
    return p;
}

TEST(DesEnvelope, SizesFollowTheHeaderAndPadding) {
    clsDes des;
    const struct {
        std::size_t data, envelope;
    } cases[] = {{0, 16}, {1, 16}, {4, 16}, {5, 24}, {12, 24}, {13, 32}, {100, 112}};
    for (const auto& c : cases) {
        const std::string text(c.data, 'x');
        const std::string env = des.EncryptString(text);
        EXPECT_EQ(env.size(), c.envelope) << c.data;
        EXPECT_EQ(des.DecryptString(env), text) << c.data;
    }
}

TEST(DesEnvelope, TwoEnvelopesOfOneTextDifferAndOpenAlike) {
    clsDes des;
    const std::string text = "0|0|0|120.5";
    const std::string a = des.EncryptString(text), b = des.EncryptString(text);
    EXPECT_NE(a, b);
    EXPECT_EQ(des.DecryptString(a), text);
    EXPECT_EQ(des.DecryptString(b), text);
}

TEST(DesEnvelope, BytesSurviveAsTheyStandAndCrLfIsIgnored) {
    clsDes des;
    std::string text = "/home/dj/M\xC3\xBCsik/\xE2\x99\xAB \\ odd\x01\xFF name.mp3\r\n/x.ogg";
    text += std::string(1, '\0') + "tail";
    const std::string env = des.EncryptString(text);
    EXPECT_EQ(des.DecryptString(env), text);
    EXPECT_EQ(des.DecryptString(env + "\r\n"), text);
    // Up to seven stray bytes after the last whole block are ignored.
    EXPECT_EQ(des.DecryptString(env + "1234567"), text);
}

TEST(DesEnvelope, DamagedCipherBlockGarblesOnlyItsOwnAndTheNextPlainBlock) {
    clsDes des;
    std::string text(52, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
    std::string env = des.EncryptString(text);
    ASSERT_EQ(env.size(), 64u);
    env[24 + 2] ^= 0x40;  // cipher block 3, byte 2
    const std::string opened = des.DecryptString(env);
    ASSERT_EQ(opened.size(), text.size());
    // Data index = envelope offset - 12. Block 3 is data 12..19, block 4 is data 20..27.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i >= 12 && i < 20) continue;  // garbled
        const char expected = i == 22 ? static_cast<char>(text[i] ^ 0x40) : text[i];
        EXPECT_EQ(opened[i], expected) << i;
    }
    EXPECT_NE(opened.substr(12, 8), text.substr(12, 8));
}

TEST(DesEnvelope, ShortOrOutOfRangeEnvelopesOpenToEmpty) {
    clsDes des;
    for (std::size_t n : {0, 1, 7, 8, 12, 15}) {
        std::vector<std::uint8_t> b(n, 0x5A);
        des.DecryptByte(b);
        EXPECT_TRUE(b.empty()) << n;
    }
    const struct {
        std::int32_t length;
        std::size_t total;
        std::size_t expected;  // data bytes given back; 0 for an invalid envelope
    } cases[] = {{4, 16, 4},   {5, 16, 0},  {-1, 16, 0}, {INT32_MIN, 24, 0},
                 {12, 24, 12}, {13, 24, 0}, {0, 16, 0},  {1000, 32, 0}};
    for (const auto& c : cases) {
        auto b = clsDesTestPeer::cbc(des, plainEnvelope(c.length, c.total));
        b.push_back('\r');  // trailing bytes never extend the limit
        b.push_back('\n');
        const bool whole = c.length >= 0 && static_cast<std::size_t>(c.length) <= c.total - 12;
        // The quick look at the first two blocks tells the same as opening the whole envelope.
        EXPECT_EQ(whole, des.isWholeEnvelope(b)) << c.length << " in " << c.total;
        EXPECT_EQ(whole, des.DecryptByte(b)) << c.length << " in " << c.total;
        EXPECT_EQ(b, std::vector<std::uint8_t>(c.expected, 0x41)) << c.length << " in " << c.total;
    }
}

// A reader that must tell damage takes an envelope as whole only when its length field agrees
// with the file's size; otherwise it gets every byte after the header that the whole blocks hold.
TEST(DesEnvelope, OpenEnvelopeTellsALengthFieldThatDisagreesWithTheSize) {
    clsDes des;
    const struct {
        std::int32_t length;
        std::size_t total;  // plain envelope bytes, enciphered whole; CR LF follows
        std::size_t cut;    // bytes taken off the end of the file (CR LF included)
        bool whole;
        std::size_t data;  // bytes given back
    } cases[] = {
        {36, 48, 0, true, 36},         {0, 16, 0, true, 0},      {4, 16, 0, true, 4},
        {5, 24, 0, true, 5},           {0, 48, 0, false, 36},    {-1, 48, 0, false, 36},
        {INT32_MIN, 48, 0, false, 36}, {1000, 48, 0, false, 36}, {28, 48, 0, false, 36},  // a block too many
        {36, 48, 10, false, 28},       {36, 48, 3, false, 28},   {36, 48, 2, true, 36},   // CR LF gone only
        {4, 16, 9, false, 0},          {4, 16, 16, false, 0},
    };
    for (const auto& c : cases) {
        auto b = clsDesTestPeer::cbc(des, plainEnvelope(c.length, c.total));
        b.push_back('\r');
        b.push_back('\n');
        b.resize(b.size() - c.cut);
        const clsDes::Opened opened = des.OpenEnvelope(b);
        EXPECT_EQ(opened.whole, c.whole) << c.length << " in " << c.total << " cut " << c.cut;
        EXPECT_EQ(opened.data, std::vector<std::uint8_t>(c.data, 0x41))
            << c.length << " in " << c.total << " cut " << c.cut;
    }
}

TEST(DesEnvelope, ForeignBytesNeverOpenBeyondThemselves) {
    clsDes des;
    std::mt19937 rng(7);
    for (int i = 0; i < 2000; ++i) {
        std::vector<std::uint8_t> b(rng() % 80);
        for (auto& x : b) x = static_cast<std::uint8_t>(rng());
        const std::size_t n = b.size();
        EXPECT_LE(des.OpenEnvelope(b).data.size() + 12, std::max<std::size_t>(n / 8 * 8, 12));
        des.DecryptByte(b);
        EXPECT_LE(b.size() + 12, std::max<std::size_t>(n / 8 * 8, 12));
    }
}

TEST(DesEnvelope, KeyGivenToAnOperationStaysSet) {
    clsDes des;
    const std::string env = des.EncryptString("cue points", "deckkey");
    EXPECT_EQ(des.DecryptString(env, "deckkey"), "cue points");
    EXPECT_EQ(des.DecryptString(env), "cue points");  // the empty key keeps the one set
    clsDes fresh;
    EXPECT_NE(fresh.DecryptString(env), "cue points");
}

TEST(DesEnvelope, ProgressRisesToOneHundred) {
    clsDes des;
    std::vector<std::int32_t> seen;
    des.Progress = [&](std::int32_t p) { seen.push_back(p); };
    des.EncryptString("abc");  // two blocks: after offsets 0 and 8 of 16
    EXPECT_EQ(seen, (std::vector<std::int32_t>{0, 50, 100}));
    seen.clear();
    std::vector<std::uint8_t> oneBlock(8, 0);
    des.DecryptByte(oneBlock);
    EXPECT_EQ(seen, (std::vector<std::int32_t>{0, 100}));

    seen.clear();
    const std::string env = des.EncryptString(std::string(7988, 'x'));  // 8000 bytes, 1000 blocks
    ASSERT_GT(seen.size(), 50u);
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 100);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);

    seen.clear();
    des.DecryptString(env + "\r\n");
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 100);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 100), 1);
}

TEST(DesEnvelope, FileOperations) {
    TempFolder dir;
    clsDes des;
    try {
        des.EncryptFile(dir.file("missing"), dir.file("out"));
        FAIL() << "no error for a missing source";
    } catch (const DesFileError& e) {
        EXPECT_EQ(e.number(), -2147221504);
        EXPECT_STREQ(e.what(), "Error in Skipjack EncryptFile procedure (Source file does not exist).");
    }
    EXPECT_THROW(des.DecryptFile(dir.file("missing"), dir.file("out")), DesFileError);
    EXPECT_FALSE(std::filesystem::exists(dir.file("out")));

    const std::string plain = "line one\r\nline two";
    dir.write("plain.txt", plain);
    dir.write("sealed.bin", "old content that is longer than the envelope will be, to see it replaced....");
    des.EncryptFile(dir.file("plain.txt"), dir.file("sealed.bin"));
    EXPECT_EQ(std::filesystem::file_size(dir.file("sealed.bin")), 32u);  // no line end added
    des.DecryptFile(dir.file("sealed.bin"), dir.file("opened.txt"));
    std::ifstream in(dir.file("opened.txt"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), plain);

    // A destination in a missing folder is a file error for the caller.
    EXPECT_THROW(des.EncryptFile(dir.file("plain.txt"), dir.file("no/such/out")), std::system_error);
}

}  // namespace
