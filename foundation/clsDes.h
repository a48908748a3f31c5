#pragma once
// DES (FIPS 46-3) and the enciphered container (DesEnvelope) that both data files are kept in.
//
// Envelope bytes before encipherment (little-endian): random value 1 (4), random value 2 (4),
// data length L (4), the L data bytes, zero bytes up to a multiple of 8. The whole is enciphered
// with DES in CBC mode from an all-zero initial block. A data file holds the envelope followed by
// CR LF. Texts are UTF-8 and go into the envelope as they stand, byte for byte.

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// The key both data files (track data, playlist) are enciphered under: the empty text, which is
// the all-zero DES key. The files only hide their text from casual reading; changing this makes
// every stored file unreadable.
inline constexpr const char* kDataFileKey = "";

// Raised by EncryptFile / DecryptFile when the source file does not exist.
class DesFileError : public std::runtime_error {
  public:
    static constexpr std::int32_t kSourceMissing = -2147221504;  // &H80040000
    DesFileError(std::int32_t number, const std::string& description)
        : std::runtime_error(description), m_number(number) {}
    std::int32_t number() const { return m_number; }

  private:
    std::int32_t m_number;
};

class clsDes {
  public:
    clsDes();

    // Sets the key: the first 8 bytes of the text, zero-padded. The same text as last time changes
    // nothing; the empty text after construction changes nothing (the round keys start all zero,
    // as the all-zero key gives them).
    void setKey(const std::string& key);

    // Every operation below first hands a non-empty key to setKey; an empty one keeps the key set.
    // Replaces the bytes with the enciphered envelope of their content (12 + L rounded up to 8).
    void EncryptByte(std::vector<std::uint8_t>& bytes, const std::string& key = kDataFileKey);
    // Replaces an enciphered envelope with the data it holds. Bytes after the last whole block (a
    // file's CR LF) are ignored. A damaged or foreign envelope (under 16 bytes, length out of range)
    // gives empty data; nothing outside the bytes is ever read or written. True for a whole
    // envelope (its length field fits the bytes), false for a damaged or foreign one.
    bool DecryptByte(std::vector<std::uint8_t>& bytes, const std::string& key = kDataFileKey);
    // Whether DecryptByte would find a whole envelope in these bytes, from the first two blocks
    // alone: a damaged or foreign file is told without deciphering all of it.
    bool isWholeEnvelope(const std::vector<std::uint8_t>& bytes, const std::string& key = kDataFileKey);
    // Opens an envelope for a reader that must tell a damaged file from a whole one. Whole means
    // the length field agrees with the file's size: 12 + L rounded up to 8 is exactly the bytes of
    // the whole blocks (a data file's CR LF comes after them), and then data is the L bytes. A
    // length field of 0, a negative one or one that disagrees with the size (a file cut short, or
    // bytes added) is damage: data is then every byte after the header that the whole blocks hold
    // (a garbled block and the zero padding included), so the caller can take what is complete.
    struct Opened {
        std::vector<std::uint8_t> data;
        bool whole = false;
    };
    Opened OpenEnvelope(std::vector<std::uint8_t> bytes, const std::string& key = kDataFileKey);
    // The same on texts, byte for byte.
    std::string EncryptString(const std::string& text, const std::string& key = kDataFileKey);
    std::string DecryptString(const std::string& text, const std::string& key = kDataFileKey);
    // Read the whole source, envelope or open it, write the destination (no line end added).
    // A missing source raises DesFileError(kSourceMissing); other file errors raise
    // std::system_error. The destination is replaced atomically.
    void EncryptFile(const std::string& sourceFile, const std::string& destFile,
                     const std::string& key = kDataFileKey);
    void DecryptFile(const std::string& sourceFile, const std::string& destFile,
                     const std::string& key = kDataFileKey);

    // Progress(percent 0..100) during the byte operations: about every percent, 100 at the end.
    std::function<void(std::int32_t percent)> Progress;

  private:
    friend struct clsDesTestPeer;  // the tests check the block transform against published vectors
    using Block = std::array<std::uint8_t, 8>;

    void EncryptBlock(Block& block) const;
    void DecryptBlock(Block& block) const;
    std::uint64_t transform(std::uint64_t block, bool decipher) const;

    struct ProgressMeter;
    // Deciphers the whole blocks in place (CBC from the zero block), raising Progress; the bytes
    // after them stay as they are. The number of bytes deciphered.
    std::size_t decipherBlocks(std::vector<std::uint8_t>& bytes);

    std::string m_key;
    // Round keys 1..16 as eight 6-bit groups each, ready to XOR with the expanded half block.
    std::array<std::array<std::uint8_t, 8>, 16> m_roundKeys{};
};

// The one instance the track-data store uses (created on first use). User-interface thread only.
clsDes& sharedDes();
