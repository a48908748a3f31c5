// Ogg Vorbis through libvorbisfile. The length is the last page's sample position, which for a file
// cut short is the last whole page's: what the file really holds. A failed open releases
// everything the library took.
//
// Only a file of one logical stream is handed to the library: a chained or multiplexed file is
// refused after a walk over its pages, because the library keeps memory when a later link's
// headers do not decode, and a DJ's file of several streams is rare enough to refuse with a word.
// The walk reads the whole file, so the answers for the last few files are kept and a file is not
// walked again while it is unchanged: a deck load opens the same file four times.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include "foundation/Realtime.h"
#include "platform/sound/Decoder.h"

namespace snd {

namespace {

// The page checksum: CRC-32 with the polynomial 0x04C11DB7, not reflected, starting from 0.
const std::array<uint32_t, 256>& crcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int b = 0; b < 8; ++b) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    return table;
}

uint32_t le32(const unsigned char* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

struct Page {
    uint32_t serial = 0;
    bool first = false;  // begins a logical stream
};

// The serial number and flags of a page header starting at p (n bytes from there to the end of
// what is read), whether or not the page is whole.
bool pageHeaderAt(const unsigned char* p, size_t n, Page* page) {
    if (n < 27 || std::memcmp(p, "OggS", 4) != 0) return false;
    page->serial = le32(p + 14);
    page->first = (p[5] & 0x02) != 0;
    return true;
}

// Whether the page whose header starts at p is whole and its checksum holds, as the library's
// page reader takes a page.
bool wholePageAt(const unsigned char* p, size_t n) {
    constexpr size_t kHeader = 27;
    const size_t header = kHeader + p[26];
    if (n < header) return false;
    size_t body = 0;
    for (size_t i = kHeader; i < header; ++i) body += p[i];
    if (n < header + body) return false;
    const auto& table = crcTable();
    uint32_t crc = 0;
    for (size_t i = 0; i < header + body; ++i) {
        const unsigned char byte = (i >= 22 && i < 26) ? 0 : p[i];  // the checksum counts as zero
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc == le32(p + 22);
}

enum class Streams { One, Several, Damaged };

// Looks at every place in the file where a page could start, not only where one page follows
// another, since the library also seeks into the middle of a file and takes the first page it
// finds there. One stream: the file begins with the first page of a stream, and every page after
// it has that stream's serial number and begins nothing. Leaves the file at its start.
Streams countStreams(FILE* f) {
    constexpr size_t kLargestPage = 27 + 255 + 255 * 255;
    constexpr size_t kChunk = size_t{1} << 20;
    std::vector<unsigned char> buf(kChunk + kLargestPage);
    size_t len = 0, at = 0;
    int64_t base = 0;  // the file offset of buf[0]
    bool end = false, seen = false;
    uint32_t serial = 0;
    std::rewind(f);
    for (;;) {
        // Keep the largest page's worth of bytes after `at` in the buffer until the file ends.
        if (!end && len - at < kLargestPage) {
            std::memmove(buf.data(), buf.data() + at, len - at);
            base += static_cast<int64_t>(at);
            len -= at;
            at = 0;
            const size_t want = buf.size() - len;
            const size_t got = std::fread(buf.data() + len, 1, want, f);
            len += got;
            if (got < want) end = true;
        }
        const void* hit = len - at >= 4 ? memmem(buf.data() + at, len - at, "OggS", 4) : nullptr;
        if (!hit) {
            if (end) break;
            at = len - 3;
            continue;
        }
        at = static_cast<size_t>(static_cast<const unsigned char*>(hit) - buf.data());
        if (!end && len - at < kLargestPage) continue;
        // Only a page that would change the answer needs its checksum: a page of the stream that
        // begins nothing is the same answer whether the library takes it or not.
        Page page;
        if (pageHeaderAt(buf.data() + at, len - at, &page) &&
            (!seen || page.serial != serial || page.first) && wholePageAt(buf.data() + at, len - at)) {
            if (!seen) {
                if (base + static_cast<int64_t>(at) != 0 || !page.first) return Streams::Damaged;
                seen = true;
                serial = page.serial;
            } else if (page.serial != serial || page.first) {
                return Streams::Several;
            }
        }
        ++at;
    }
    std::rewind(f);
    return seen ? Streams::One : Streams::Damaged;
}

class OggDecoder final : public Decoder {
  public:
    OggDecoder() = default;
    ~OggDecoder() override { ov_clear(&m_vf); }  // closes the file too
    bool open(FILE* f) {
        if (ov_open_callbacks(f, &m_vf, nullptr, 0, OV_CALLBACKS_DEFAULT) < 0) return false;
        m_opened = true;
        const vorbis_info* vi = ov_info(&m_vf, -1);
        if (!vi || !ov_seekable(&m_vf)) return false;
        m_rate = static_cast<int>(vi->rate);
        m_channels = vi->channels;
        const ogg_int64_t total = ov_pcm_total(&m_vf, -1);
        m_frames = total > 0 ? total : 0;
        return m_frames > 0 && m_channels >= 1;
    }
    bool opened() const { return m_opened; }
    long decode(float* out, long n) override {
        long got = 0;
        while (got < n && !m_done) {
            float** pcm = nullptr;
            int link = 0;
            const long r = ov_read_float(&m_vf, &pcm, static_cast<int>(n - got), &link);
            if (r == OV_HOLE) continue;  // a gap in the data: go on after it
            const vorbis_info* vi = r > 0 ? ov_info(&m_vf, link) : nullptr;
            // The end, a damaged link, or a chained stream that changes its format: the stream
            // ends with the audio of its first format.
            if (r <= 0 || !vi || vi->channels != m_channels || vi->rate != m_rate) {
                m_done = true;
                break;
            }
            interleave(pcm, r, out + got * m_channels);
            got += r;
        }
        return got;
    }
    bool seek(int64_t frame) override {
        m_done = false;
        return ov_pcm_seek(&m_vf, frame) == 0;
    }

  private:
    // The library's planes of `frames` frames, interleaved into `out`; mono and stereo by loops
    // the compiler runs in vector registers.
    void interleave(float* const* pcm, long frames, float* out) const {
        if (m_channels == 1) {
            std::copy_n(pcm[0], frames, out);
        } else if (m_channels == 2) {
            const float* left = pcm[0];
            const float* right = pcm[1];
            for (long i = 0; i < frames; ++i) {
                out[2 * i] = left[i];
                out[2 * i + 1] = right[i];
            }
        } else {
            for (long i = 0; i < frames; ++i)
                for (int c = 0; c < m_channels; ++c) out[i * m_channels + c] = pcm[c][i];
        }
    }

    OggVorbis_File m_vf{};
    bool m_opened = false;
    bool m_done = false;
};

// The answers for the last few files walked, the newest first.
rt::Mutex walkedLock;  // never taken while mixing
std::deque<std::pair<FileIdentity, Streams>> walked;
constexpr size_t kWalkedKept = 4;

Streams countStreamsOnce(FILE* f) {
    FileIdentity file;
    if (!identityOf(f, &file)) return countStreams(f);
    {
        std::lock_guard<rt::Mutex> lock(walkedLock);
        for (const auto& [id, streams] : walked)
            if (id == file) return streams;
    }
    const Streams streams = countStreams(f);
    std::lock_guard<rt::Mutex> lock(walkedLock);
    walked.emplace_front(file, streams);
    if (walked.size() > kWalkedKept) walked.pop_back();
    return streams;
}

}  // namespace

std::unique_ptr<Decoder> openOggDecoder(const std::string& path, OpenRefusal* why) {
    *why = OpenRefusal::Damaged;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        *why = OpenRefusal::NoFile;
        return nullptr;
    }
    if (const Streams streams = countStreamsOnce(f); streams != Streams::One) {
        std::fclose(f);
        if (streams == Streams::Several) *why = OpenRefusal::Streams;
        return nullptr;
    }
    auto dec = std::make_unique<OggDecoder>();
    if (!dec->open(f)) {
        // Before a successful open the file is still ours to close; after it ov_clear closes it.
        if (!dec->opened()) std::fclose(f);
        return nullptr;
    }
    *why = OpenRefusal::None;
    return dec;
}

}  // namespace snd
