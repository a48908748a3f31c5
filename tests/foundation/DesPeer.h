#pragma once
// Reaches clsDes's private block cipher for the known-answer and hand-made envelope tests.

#include <cstdint>
#include <vector>

#include "foundation/clsDes.h"

struct clsDesTestPeer {
    static std::uint64_t encrypt(const clsDes& des, std::uint64_t v) { return run(des, v, false); }
    static std::uint64_t decrypt(const clsDes& des, std::uint64_t v) { return run(des, v, true); }

    // CBC from the zero block over whole blocks of a hand-made plain envelope.
    static std::vector<std::uint8_t> cbc(const clsDes& des, std::vector<std::uint8_t> plain) {
        clsDes::Block prev{};
        for (std::size_t off = 0; off + 8 <= plain.size(); off += 8) {
            clsDes::Block b;
            for (int i = 0; i < 8; ++i) b[i] = plain[off + i] ^ prev[i];
            des.EncryptBlock(b);
            for (int i = 0; i < 8; ++i) plain[off + i] = b[i];
            prev = b;
        }
        return plain;
    }

  private:
    static std::uint64_t run(const clsDes& des, std::uint64_t v, bool decipher) {
        clsDes::Block b;
        for (int i = 7; i >= 0; --i, v >>= 8) b[i] = static_cast<std::uint8_t>(v);
        decipher ? des.DecryptBlock(b) : des.EncryptBlock(b);
        std::uint64_t out = 0;
        for (auto x : b) out = (out << 8) | x;
        return out;
    }
};
