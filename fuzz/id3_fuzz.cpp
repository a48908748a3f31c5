// libFuzzer target for the ID3v1 reader: the bytes are the end of an mp3 file; reading its tag
// stays inside the file, and every field of a tag read converts to text.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "mainwindow/ID3.h"

namespace {
void check(bool ok) {
    if (!ok) __builtin_trap();
}

std::string tempPath() {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/deckmora-id3-fuzz-" + std::to_string(getpid()) + ".mp3";
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = tempPath();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    const bool tagged = readID3Tag(path);
    check(!tagged || (size >= 128 && data[size - 128] == 'T'));
    if (tagged) {
        const ID3v1Tag& t = currentID3Tag();
        for (const std::string* field : {&t.title, &t.artist, &t.album, &t.year, &t.comment})
            check(id3Text(*field).size() <= 3 * field->size());
        check(!genreName(t.genre).empty());
    }
    std::remove(path.c_str());
    return 0;
}
