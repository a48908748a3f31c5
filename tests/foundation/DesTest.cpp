/*
 * Tests clsDes's block cipher through clsDesTestPeer: fixed known-answer pairs in both directions,
 * what the default and empty keys give, how key text becomes a key, and random round trips.
 * keyText turns a 64-bit value into the eight key bytes.
 */
#include <gtest/gtest.h>

#include <random>

#include "foundation/DesPeer.h"
#include "foundation/clsDes.h"

namespace {

// Stores the most significant byte first, so 0x0123456789ABCDEF becomes the bytes 0x01, 0x23 and
// so on up to 0xEF.
std::string keyText(std::uint64_t k) {
    std::string s(8, '\0');
    for (int i = 7; i >= 0; --i, k >>= 8) s[i] = static_cast<char>(k & 0xFF);
    return s;
}

TEST(ClsDes, MatchesPublishedKnownAnswers) {
    const struct {
        std::uint64_t key, plain, cipher;
    } vectors[] = {
        {0x0000000000000000, 0x0000000000000000, 0x8CA64DE9C1B123A7},
        {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF, 0x7359B2163E4EDC58},
        {0x3000000000000000, 0x1000000000000001, 0x958E6E627A05557B},
        {0x1111111111111111, 0x1111111111111111, 0xF40379AB9E0EC533},
        {0x0123456789ABCDEF, 0x1111111111111111, 0x17668DFC7292532D},
        {0x1111111111111111, 0x0123456789ABCDEF, 0x8A5AE1F81AB8F2DD},
        {0xFEDCBA9876543210, 0x0123456789ABCDEF, 0xED39D950FA74BCC4},
        {0x7CA110454A1A6E57, 0x01A1D6D039776742, 0x690F5B0D9A26939B},
        {0x133457799BBCDFF1, 0x0123456789ABCDEF, 0x85E813540F0AB405},
        {0x0123456789ABCDEF, 0x4E6F772069732074, 0x3FA40E8A984D4815},
    };
    // A fresh object for each row keeps one row's key from carrying over to the next.
    for (const auto& v : vectors) {
        clsDes des;
        des.setKey(keyText(v.key));
        EXPECT_EQ(clsDesTestPeer::encrypt(des, v.plain), v.cipher) << std::hex << v.key;
        EXPECT_EQ(clsDesTestPeer::decrypt(des, v.cipher), v.plain) << std::hex << v.key;
    }
}

TEST(ClsDes, DefaultKeyIsTheAllZeroKeyAndEmptyKeyChangesNothing) {
    clsDes des;
    EXPECT_EQ(clsDesTestPeer::encrypt(des, 0), 0x8CA64DE9C1B123A7u);
    des.setKey("");
    EXPECT_EQ(clsDesTestPeer::encrypt(des, 0), 0x8CA64DE9C1B123A7u);
    // Going back to the empty text after another key is the all-zero key again.
    des.setKey("secret");
    EXPECT_NE(clsDesTestPeer::encrypt(des, 0), 0x8CA64DE9C1B123A7u);
    des.setKey("");
    EXPECT_EQ(clsDesTestPeer::encrypt(des, 0), 0x8CA64DE9C1B123A7u);
}

TEST(ClsDes, KeyRules) {
    const std::uint64_t block = 0x0123456789ABCDEF;
    auto cipherUnder = [&](const std::string& key) {
        clsDes des;
        des.setKey(key);
        return clsDesTestPeer::encrypt(des, block);
    };
    // Only the first 8 bytes count; shorter texts are padded with zero bytes.
    EXPECT_EQ(cipherUnder("abcdefghIJK"), cipherUnder("abcdefghXYZ"));
    EXPECT_EQ(cipherUnder("abc"), cipherUnder(std::string("abc\0\0\0\0\0", 8)));
    EXPECT_NE(cipherUnder("abc"), cipherUnder("abd"));
    // Parity bits (bit 0 of each byte) have no effect.
    EXPECT_EQ(cipherUnder(keyText(0x0101010101010101)), cipherUnder(keyText(0)));
    // Each byte pair here differs only in its lowest bit, for example 0x23 and 0x22, or 0xEF and
    // 0xEE.
    EXPECT_EQ(cipherUnder(keyText(0x0123456789ABCDEF)), cipherUnder(keyText(0x0022446688AACCEE)));

    // Setting the same key twice, or a key differing after byte 8, leaves the round keys alone.
    clsDes des;
    des.setKey("abcdefgh1");
    const auto first = clsDesTestPeer::encrypt(des, block);
    des.setKey("abcdefgh1");
    // Shares its first eight bytes with the key set above, so the cipher must stay the same.
    des.setKey("abcdefgh2");
    EXPECT_EQ(clsDesTestPeer::encrypt(des, block), first);
}

TEST(ClsDes, DecipherUndoesEncipherUnderManyKeys) {
    // A fixed seed makes the 50 keys and 1000 blocks the same on every run.
    std::mt19937_64 rng(12345);
    for (int k = 0; k < 50; ++k) {
        clsDes des;
        des.setKey(keyText(rng()));
        for (int i = 0; i < 20; ++i) {
            const std::uint64_t b = rng();
            EXPECT_EQ(clsDesTestPeer::decrypt(des, clsDesTestPeer::encrypt(des, b)), b);
        }
    }
}

}  // namespace
