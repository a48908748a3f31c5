// libFuzzer target for the skipping of an ID3v2 tag at the start of an mp3 file: the bytes follow
// "ID3" and come before a short valid mp3 (made once with libsndfile). Nothing may crash or read
// outside the file; and when the bytes are a well-formed tag of exactly their own length (version
// 2 to 4, only the flags the version defines and no footer, a size in 7-bit bytes that matches),
// the file opens and plays as the mp3 alone does: the same length and the same first samples.
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/Decoder.h"

namespace {
void check(bool ok) {
    if (!ok) __builtin_trap();
}

std::string tempPath(const char* what) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/deckmora-id3v2-fuzz-" + what + "-" + std::to_string(getpid()) +
           ".mp3";
}

// A quarter second of a stereo tone as MP3, and what its decoder gives.
struct Plain {
    std::string bytes;
    int64_t frames = 0;
    std::vector<float> head;
};

constexpr long kHeadFrames = 2048;

std::vector<float> firstSamples(snd::Decoder& d) {
    std::vector<float> s(kHeadFrames * 2, 0.0f);
    const long got = d.read(s.data(), kHeadFrames);
    s.resize(static_cast<size_t>(got > 0 ? got : 0) * 2);
    return s;
}

const Plain& plain() {
    static const Plain p = [] {
        Plain made;
        const std::string path = tempPath("plain");
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 2;
        info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
        if (SNDFILE* sf = sf_open(path.c_str(), SFM_WRITE, &info)) {
            std::vector<float> tone(11025 * 2);
            for (size_t i = 0; i < tone.size(); ++i)
                tone[i] = 0.3f * std::sin(0.03f * static_cast<float>(i / 2));
            sf_writef_float(sf, tone.data(), 11025);
            sf_close(sf);
        }
        std::ifstream in(path, std::ios::binary);
        made.bytes.assign(std::istreambuf_iterator<char>(in), {});
        snd::OpenRefusal why{};
        if (auto d = snd::openDecoder(path, &why)) {
            made.frames = d->frames();
            made.head = firstSamples(*d);
        }
        std::remove(path.c_str());
        check(made.frames > 0);
        return made;
    }();
    return p;
}

// The tag that follows "ID3": version, revision, flags, four 7-bit size bytes, then the body.
bool wellFormed(const std::uint8_t* d, std::size_t size) {
    if (size < 7) return false;
    if (d[0] < 2 || d[0] > 4 || d[1] == 0xFF) return false;
    // Only the flags its version defines; no footer (in 2.4 it follows the tag, outside its size).
    const std::uint8_t undefined = d[0] == 2 ? 0x3F : d[0] == 3 ? 0x1F : 0x1F;
    if (d[2] & undefined) return false;
    for (int i = 3; i < 7; ++i)
        if (d[i] & 0x80) return false;
    const std::size_t body =
        (std::size_t{d[3]} << 21) | (std::size_t{d[4]} << 14) | (std::size_t{d[5]} << 7) | d[6];
    return body == size - 7;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Plain& mp3 = plain();
    static const std::string path = tempPath("tagged");
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite("ID3", 1, 3, f);
    std::fwrite(data, 1, size, f);
    std::fwrite(mp3.bytes.data(), 1, mp3.bytes.size(), f);
    std::fclose(f);

    snd::OpenRefusal why{};
    auto d = snd::openDecoder(path, &why);
    check((d != nullptr) == (why == snd::OpenRefusal::None));
    if (d) {
        check(d->frames() > 0);
        const std::vector<float> head = firstSamples(*d);
        for (float s : head) check(std::isfinite(s) && std::fabs(s) <= 1.0f);
        if (wellFormed(data, size)) {
            check(d->frames() == mp3.frames);
            check(head == mp3.head);
        }
    } else {
        check(!wellFormed(data, size));
    }
    std::remove(path.c_str());
    return 0;
}
