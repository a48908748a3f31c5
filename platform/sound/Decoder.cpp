#include "platform/sound/Decoder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace snd {

namespace {

enum class Kind { None, Wav, Mpeg, Ogg };

Kind kindOfName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return Kind::None;
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == "wav") return Kind::Wav;
    if (ext == "mp3" || ext == "mp2") return Kind::Mpeg;
    if (ext == "ogg") return Kind::Ogg;
    return Kind::None;
}

// The first bytes of the file (fewer for a short file).
std::string head(const std::string& path, size_t n) {
    std::string bytes(n, '\0');
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return {};
    bytes.resize(std::fread(bytes.data(), 1, n, f));
    std::fclose(f);
    return bytes;
}

bool startsWith(const std::string& s, const char* magic) {
    return s.compare(0, std::strlen(magic), magic) == 0;
}

// MPEG audio has no magic of its own; a file that begins as another container is not MPEG audio,
// however many frame headers its samples happen to look like.
bool otherContainer(const std::string& h) {
    for (const char* magic : {"RIFF", "RIFX", "RF64", "OggS", "FORM", "fLaC", "caff", ".snd", "wvpk"})
        if (startsWith(h, magic)) return true;
    return false;
}

}  // namespace

bool identityOf(FILE* f, FileIdentity* id) {
    struct stat st {};
    if (!f || ::fstat(fileno(f), &st) != 0) return false;
    id->device = st.st_dev;
    id->inode = st.st_ino;
    id->size = st.st_size;
    id->modifiedNs = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
    id->changedNs = int64_t{st.st_ctim.tv_sec} * 1000000000 + st.st_ctim.tv_nsec;
    return true;
}

namespace {

// Whether every sample is within full scale (a NaN is not). Read only and without a branch, so that
// it runs in vector registers: what the libraries give is nearly always within, and a chunk then
// costs a fraction of its decoding.
bool withinFullScale(const float* v, size_t n) {
    int outside = 0;
    for (size_t i = 0; i < n; ++i) outside |= !(std::fabs(v[i]) <= 1.0f);
    return outside == 0;
}

// Not finite (a NaN or an infinity): silence; beyond full scale: full scale; the rest as it is.
void limitToFullScale(float* v, size_t n) {
    for (size_t i = 0; i < n; ++i)
        v[i] = std::fabs(v[i]) <= FLT_MAX ? std::min(std::max(v[i], -1.0f), 1.0f) : 0.0f;
}

}  // namespace

long Decoder::read(float* out, long n) {
    const long got = decode(out, n);
    if (got <= 0) return 0;
    const size_t samples = static_cast<size_t>(got) * static_cast<size_t>(m_channels);
    if (!m_withinFullScaleByFormat && !withinFullScale(out, samples)) limitToFullScale(out, samples);
    return got;
}

const char* refusalText(OpenRefusal why) {
    switch (why) {
        case OpenRefusal::None:
            return "";
        case OpenRefusal::NoFile:
            return "file not found";
        case OpenRefusal::NotRegular:
            return "not a regular file";
        case OpenRefusal::EmptyFile:
            return "empty file";
        case OpenRefusal::NotAudio:
            return "not a WAV, MP3 or Ogg file";
        case OpenRefusal::WrongFormat:
            return "not the format its name says";
        case OpenRefusal::Channels:
            return "more than two channels";
        case OpenRefusal::Streams:
            return "more than one stream in the file";
        case OpenRefusal::Damaged:
            return "damaged file";
    }
    return "";
}

std::unique_ptr<Decoder> openDecoder(const std::string& path, OpenRefusal* why, MpegLength how) {
    OpenRefusal local = OpenRefusal::None;
    OpenRefusal& r = why ? *why : local;
    r = OpenRefusal::None;
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) {
        r = OpenRefusal::NoFile;
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        r = OpenRefusal::NotRegular;
        return nullptr;
    }
    if (st.st_size == 0) {
        r = OpenRefusal::EmptyFile;
        return nullptr;
    }
    const Kind kind = kindOfName(path);
    if (kind == Kind::None) {
        r = OpenRefusal::NotAudio;
        return nullptr;
    }
    const std::string h = head(path, 12);
    switch (kind) {
        case Kind::Wav:
            if (!((startsWith(h, "RIFF") || startsWith(h, "RIFX")) && h.size() == 12 &&
                  h.compare(8, 4, "WAVE") == 0)) {
                r = OpenRefusal::WrongFormat;
                return nullptr;
            }
            return openWavDecoder(path, &r);
        case Kind::Mpeg:
            if (otherContainer(h)) {
                r = OpenRefusal::WrongFormat;
                return nullptr;
            }
            return openMpegDecoder(path, &r, how);
        case Kind::Ogg:
            if (!startsWith(h, "OggS")) {
                r = OpenRefusal::WrongFormat;
                return nullptr;
            }
            return openOggDecoder(path, &r);
        case Kind::None:
            break;
    }
    return nullptr;
}

}  // namespace snd
