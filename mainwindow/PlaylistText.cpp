#include "mainwindow/PlaylistText.h"

#include "foundation/clsDes.h"

namespace {

// Whether a piece of a damaged file can be a path: one with a folder (every row's path is a full
// path), no control character (a garbled block is eight random bytes, which nearly always hold one)
// and valid UTF-8.
bool plausiblePath(const std::string& piece) {
    if (piece.find('/') == std::string::npos) return false;
    for (std::size_t i = 0; i < piece.size();) {
        const auto c = static_cast<unsigned char>(piece[i]);
        if (c < 0x20 || c == 0x7F) return false;
        std::size_t follow;
        if (c < 0x80)
            follow = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            follow = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            follow = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            follow = 3;
        else
            return false;
        if (i + follow >= piece.size()) return false;
        for (std::size_t k = 1; k <= follow; ++k)
            if ((static_cast<unsigned char>(piece[i + k]) & 0xC0) != 0x80) return false;
        i += follow + 1;
    }
    return true;
}

}  // namespace

StoredPaths playlistPaths(clsDes& des, std::vector<std::uint8_t> bytes) {
    StoredPaths stored;
    const clsDes::Opened opened = des.OpenEnvelope(std::move(bytes), kDataFileKey);
    const std::string text(opened.data.begin(), opened.data.end());
    std::size_t from = 0;
    for (std::size_t bar; (bar = text.find('|', from)) != std::string::npos; from = bar + 1) {
        std::string piece = text.substr(from, bar - from);
        // A whole file gives its pieces as written; a damaged one only those that can be paths.
        if (opened.whole || plausiblePath(piece)) stored.paths.push_back(std::move(piece));
    }
    stored.whole = opened.whole && from == text.size();
    return stored;
}
