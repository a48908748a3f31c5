#include "mainwindow/PlaylistText.h"

#include "foundation/clsDes.h"

StoredPaths playlistPaths(clsDes& des, std::vector<std::uint8_t> bytes) {
    StoredPaths stored;
    // A foreign file is told from its first blocks, without deciphering megabytes of it.
    const bool whole = des.isWholeEnvelope(bytes, kDataFileKey) && des.DecryptByte(bytes, kDataFileKey);
    if (!whole) bytes.clear();
    const std::string text(bytes.begin(), bytes.end());
    std::size_t from = 0;
    for (std::size_t bar; (bar = text.find('|', from)) != std::string::npos; from = bar + 1)
        stored.paths.push_back(text.substr(from, bar - from));
    stored.whole = whole && from == text.size();
    return stored;
}
