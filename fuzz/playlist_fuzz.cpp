// libFuzzer target for the playlist file reader: any bytes as "playlist.dk" give paths without
// "|"; the paths read save back to a file that reads whole and the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/clsDes.h"
#include "mainwindow/PlaylistText.h"

namespace {
void check(bool ok) {
    if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static clsDes des;
    const StoredPaths stored = playlistPaths(des, std::vector<std::uint8_t>(data, data + size));
    std::string text;
    for (const std::string& p : stored.paths) {
        check(p.find('|') == std::string::npos);
        text += p + "|";
    }
    const std::string saved = des.EncryptString(text, kDataFileKey) + "\r\n";
    const StoredPaths again = playlistPaths(des, std::vector<std::uint8_t>(saved.begin(), saved.end()));
    check(again.whole && again.paths == stored.paths);
    return 0;
}
