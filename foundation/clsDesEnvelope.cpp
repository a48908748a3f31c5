// The envelope operations of clsDes: CBC over the whole container, header, text and file forms.
#include <cerrno>
#include <cmath>
#include <cstring>
#include <random>
#include <system_error>

#include "foundation/AtomicFile.h"
#include "foundation/clsDes.h"
#include "foundation/modHelpers.h"

namespace {
// Assembles four bytes with the lowest first, so the bytes 0x2C 0x01 0x00 0x00 give 300; it reads
// the envelope's length field.
std::uint32_t readLE32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
// Stores the low byte first and shifts v right by 8 for each next byte: 300 becomes 0x2C 0x01 0x00
// 0x00.
void writeLE32(std::uint32_t v, std::uint8_t* p) {
    for (int i = 0; i < 4; ++i, v >>= 8) p[i] = static_cast<std::uint8_t>(v);
}

// The prefix only has to make two envelopes of one text differ. A generator seeded once per
// thread does that; reseeding from the clock per envelope could repeat within one clock tick.
std::uint32_t randomValue() {
    // Each thread gets its own generator, seeded once from two random_device draws.
    thread_local std::mt19937 gen(std::random_device{}() ^
                                  static_cast<std::uint32_t>(std::random_device{}() * 2654435761u));
    // The range stops at 2147483647, so the top bit of each prefix word is always clear.
    return std::uniform_int_distribution<std::uint32_t>(0, 2147483647u)(gen);
}
}  // namespace

// Raises Progress at about every percent of the container and 100 at the end.
struct clsDes::ProgressMeter {
    const clsDes& des;
    double total;
    // The offset at which the next percentage is due; blockDone ignores offsets below it.
    double threshold = 0;
    // The last percentage raised, -1 before any, so finish can skip a second 100.
    std::int32_t last = -1;

    // With 100 blocks (total 800), offset 0 raises 0 and sets threshold nearbyint(8 + 1) = 9,
    // offset 8 is skipped, and offset 16 raises floor(2.0) = 2 and sets threshold 25.
    void blockDone(std::size_t offset) {
        if (!des.Progress || static_cast<double>(offset) < threshold) return;
        const auto p = static_cast<std::int32_t>(std::floor(static_cast<double>(offset) / total * 100.0));
        threshold = std::nearbyint(total * (p + 1) / 100.0 + 1.0);  // halves to even
        raise(p);
    }
    void finish() {
        if (des.Progress && last != 100) raise(100);
    }
    void raise(std::int32_t p) {
        last = p;
        des.Progress(p);
    }
};

// Builds the envelope: two random words, the data length as 32 bits, the data, then zero padding
// to a multiple of 8. It is then enciphered in CBC with an all-zero start block. An empty key
// keeps the key already set.
void clsDes::EncryptByte(std::vector<std::uint8_t>& bytes, const std::string& key) {
    if (!key.empty()) setKey(key);
    const std::size_t dataLength = bytes.size();
    // Header plus data rounded up to whole blocks: 5 data bytes give (12 + 5 + 7) / 8 * 8 = 24,
    // three blocks; empty data gives 16.
    const std::size_t total = (12 + dataLength + 7) / 8 * 8;
    std::vector<std::uint8_t> env(total, 0);
    writeLE32(randomValue(), env.data());
    writeLE32(randomValue(), env.data() + 4);
    writeLE32(static_cast<std::uint32_t>(dataLength), env.data() + 8);
    if (dataLength) std::memcpy(env.data() + 12, bytes.data(), dataLength);

    ProgressMeter meter{*this, static_cast<double>(total)};
    // The chain starts from zero, so the two random words in the first block are what make two
    // envelopes of one text differ.
    Block previous{};
    for (std::size_t off = 0; off < total; off += 8) {
        Block b;
        for (int i = 0; i < 8; ++i) b[i] = env[off + i] ^ previous[i];
        EncryptBlock(b);
        std::memcpy(env.data() + off, b.data(), 8);
        // The next plain block is mixed with this cipher block.
        previous = b;
        meter.blockDone(off);
    }
    meter.finish();
    // The caller's bytes are replaced by the envelope.
    bytes = std::move(env);
}

// Deciphers the whole 8-byte blocks in place and returns how many bytes that covers. A tail of
// under 8 bytes is left as it was. Progress is measured against the full size, tail included.
std::size_t clsDes::decipherBlocks(std::vector<std::uint8_t>& bytes) {
    const std::size_t n = bytes.size();
    const std::size_t whole = n / 8 * 8;
    ProgressMeter meter{*this, static_cast<double>(n)};
    Block previous{};
    for (std::size_t off = 0; off < whole; off += 8) {
        Block cipher;
        std::memcpy(cipher.data(), bytes.data() + off, 8);
        Block plain = cipher;
        DecryptBlock(plain);
        for (int i = 0; i < 8; ++i) bytes[off + i] = plain[i] ^ previous[i];
        // The cipher block was copied before bytes was overwritten; the next block needs it.
        previous = cipher;
        meter.blockDone(off);
    }
    meter.finish();
    return whole;
}

// On success bytes holds the data and true is returned. Otherwise bytes is emptied and false is
// returned.
bool clsDes::DecryptByte(std::vector<std::uint8_t>& bytes, const std::string& key) {
    if (!key.empty()) setKey(key);
    const std::size_t n = bytes.size();
    const std::size_t whole = decipherBlocks(bytes);

    // Anything that is not a whole envelope opens to empty data, so callers fall back to defaults.
    if (n < 16) {
        bytes.clear();
        return false;
    }
    const auto length = static_cast<std::int32_t>(readLE32(bytes.data() + 8));
    // A length with its top bit set reads as negative and is refused. Any length that fits after
    // the 12-byte header is accepted: with 24 deciphered bytes, up to 12.
    if (length < 0 || static_cast<std::size_t>(length) > whole - 12) {
        bytes.clear();
        return false;
    }
    bytes.erase(bytes.begin(), bytes.begin() + 12);
    // Cuts off the padding, and any tail bytes, after the stated length.
    bytes.resize(static_cast<std::size_t>(length));
    return true;
}

// Takes the bytes by value. whole is set only when the length field, padded to blocks, gives
// exactly the deciphered size. A file of 26 bytes (one 24-byte envelope plus CR LF) still counts
// as whole, because the 2-byte tail is not deciphered.
clsDes::Opened clsDes::OpenEnvelope(std::vector<std::uint8_t> bytes, const std::string& key) {
    if (!key.empty()) setKey(key);
    const std::size_t whole = decipherBlocks(bytes);
    Opened opened;
    if (whole < 16) return opened;  // no room for a header and one data block: nothing to take
    const auto length = static_cast<std::int32_t>(readLE32(bytes.data() + 8));
    opened.whole = length >= 0 && (12 + static_cast<std::size_t>(length) + 7) / 8 * 8 == whole;
    // When the envelope is not whole, every deciphered byte after the header is kept, padding
    // included.
    bytes.resize(opened.whole ? 12 + static_cast<std::size_t>(length) : whole);
    bytes.erase(bytes.begin(), bytes.begin() + 12);
    opened.data = std::move(bytes);
    return opened;
}

// Deciphers only the second block to read the length field, which CBC allows with the first cipher
// block alone. It applies the same bound as DecryptByte, not OpenEnvelope's exact match.
bool clsDes::isWholeEnvelope(const std::vector<std::uint8_t>& bytes, const std::string& key) {
    if (!key.empty()) setKey(key);
    const std::size_t whole = bytes.size() / 8 * 8;
    if (whole < 16) return false;
    // The length field is the first half of the second plain block.
    Block second;
    std::memcpy(second.data(), bytes.data() + 8, 8);
    DecryptBlock(second);
    std::uint8_t field[4];
    // In CBC, the second plain block is its deciphered block XOR the first cipher block.
    for (int i = 0; i < 4; ++i) field[i] = second[i] ^ bytes[i];
    const auto length = static_cast<std::int32_t>(readLE32(field));
    return length >= 0 && static_cast<std::size_t>(length) <= whole - 12;
}

// The envelope bytes may include zeros; the string is built from iterators, so they are kept.
std::string clsDes::EncryptString(const std::string& text, const std::string& key) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    EncryptByte(bytes, key);
    return std::string(bytes.begin(), bytes.end());
}

std::string clsDes::DecryptString(const std::string& text, const std::string& key) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // DecryptByte's result is not looked at: a refused envelope gives an empty string.
    DecryptByte(bytes, key);
    return std::string(bytes.begin(), bytes.end());
}

namespace {
// Throws DesFileError when the file cannot be measured. Throws system_error when reading it fails.
std::vector<std::uint8_t> readSource(const std::string& sourceFile) {
    if (!fileExists(sourceFile)) {
        throw DesFileError(DesFileError::kSourceMissing,
                           "Error in Skipjack EncryptFile procedure (Source file does not exist).");
    }
    auto bytes = readFileBytes(sourceFile);
    // errno may be 0 here, so EIO stands in to give a non-zero error code.
    if (!bytes) throw std::system_error(errno ? errno : EIO, std::generic_category(), sourceFile);
    return std::move(*bytes);
}
// Any write failure becomes a system_error naming the destination.
void writeDest(const std::string& destFile, const std::vector<std::uint8_t>& bytes) {
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!writeFileAtomically(destFile, view)) {
        throw std::system_error(errno ? errno : EIO, std::generic_category(), destFile);
    }
}
}  // namespace

void clsDes::EncryptFile(const std::string& sourceFile, const std::string& destFile, const std::string& key) {
    auto bytes = readSource(sourceFile);
    EncryptByte(bytes, key);
    writeDest(destFile, bytes);
}

// A refused envelope leaves bytes empty, so an empty destination file is written.
void clsDes::DecryptFile(const std::string& sourceFile, const std::string& destFile, const std::string& key) {
    auto bytes = readSource(sourceFile);
    DecryptByte(bytes, key);
    writeDest(destFile, bytes);
}
