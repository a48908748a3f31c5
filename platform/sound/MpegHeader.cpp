#include "platform/sound/MpegHeader.h"

#include <cmath>
#include <cstring>

namespace snd {

namespace {

struct Frame {
    int version = 0;  // 1 (MPEG-1), 2 (MPEG-2), 3 (MPEG-2.5)
    int layer = 0;    // 1..3
    int bitrateIndex = 0, rateIndex = 0;
    int rate = 0;
    int kbps = 0;
    bool padding = false, mono = false, crc = false;
    int bytes = 0;    // the whole frame
    int samples = 0;  // per channel
    // What every frame of one stream shares; a frame of constant bit rate shares its bit rate too.
    bool sameStream(const Frame& o) const {
        return version == o.version && layer == o.layer && rateIndex == o.rateIndex && mono == o.mono;
    }
};

std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}
std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

// A frame header at p (4 bytes); free-format and reserved values are no frame here.
std::optional<Frame> frameAt(const std::uint8_t* p) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return std::nullopt;
    static constexpr int kVersions[4] = {3, 0, 2, 1};
    Frame f;
    f.version = kVersions[(p[1] >> 3) & 3];
    f.layer = 4 - ((p[1] >> 1) & 3);
    f.crc = (p[1] & 1) == 0;
    f.bitrateIndex = p[2] >> 4;
    f.rateIndex = (p[2] >> 2) & 3;
    f.padding = (p[2] & 2) != 0;
    f.mono = (p[3] >> 6) == 3;
    if (f.version == 0 || f.layer == 4 || f.bitrateIndex == 0 || f.bitrateIndex == 15 || f.rateIndex == 3 ||
        (p[3] & 3) == 2)
        return std::nullopt;
    static constexpr int kKbps[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static constexpr int kRates[3] = {44100, 48000, 32000};
    f.kbps = kKbps[f.version == 1 ? 0 : 1][f.layer - 1][f.bitrateIndex];
    f.rate = kRates[f.rateIndex] >> (f.version - 1);
    f.samples = f.layer == 1 ? 384 : (f.layer == 3 && f.version != 1) ? 576 : 1152;
    if (f.layer == 1)
        f.bytes = (12 * f.kbps * 1000 / f.rate + (f.padding ? 1 : 0)) * 4;
    else
        f.bytes = f.samples / 8 * f.kbps * 1000 / f.rate + (f.padding ? 1 : 0);
    return f;
}

// The average size of a frame of constant bit rate, padding spread in.
double averageBytes(const Frame& f) {
    return f.layer == 1 ? 48.0 * f.kbps * 1000 / f.rate : f.samples / 8.0 * f.kbps * 1000 / f.rate;
}

// A frame at offset `at` of buf whose successor starts where its size says (or which ends at `end`).
std::optional<Frame> chainedFrameAt(const std::vector<std::uint8_t>& buf, std::size_t at, std::size_t end) {
    if (at + 4 > buf.size()) return std::nullopt;
    auto f = frameAt(&buf[at]);
    if (!f) return std::nullopt;
    const std::size_t next = at + static_cast<std::size_t>(f->bytes);
    if (next == end) return f;
    if (next + 4 > buf.size()) return std::nullopt;
    auto g = frameAt(&buf[next]);
    if (!g || !g->sameStream(*f)) return std::nullopt;
    return f;
}

// Where the audio of the file ends: before an ID3v1 tag and an APEv2 tag.
std::int64_t audioEnd(std::int64_t size, const ReadAt& read) {
    std::int64_t end = size;
    if (end >= 128) {
        const auto tag = read(end - 128, 3);
        if (tag.size() == 3 && std::memcmp(tag.data(), "TAG", 3) == 0) end -= 128;
    }
    if (end >= 32) {
        const auto ape = read(end - 32, 32);
        if (ape.size() == 32 && std::memcmp(ape.data(), "APETAGEX", 8) == 0) {
            const std::int64_t bytes = le32(&ape[12]) + ((le32(&ape[20]) & 0x80000000u) ? 32 : 0);
            end -= bytes;
        }
    }
    return end;
}

// The frame that ends exactly at `end`, of the stream of `first`, found in the last few KB.
bool endsOnAFrame(const Frame& first, std::int64_t start, std::int64_t end, const ReadAt& read) {
    constexpr std::int64_t kTail = 8192;
    const std::int64_t from = std::max(start, end - kTail);
    const auto buf = read(from, static_cast<std::size_t>(end - from));
    if (static_cast<std::int64_t>(buf.size()) != end - from) return false;
    for (std::size_t at = buf.size() >= 4 ? buf.size() - 4 : 0; at-- > 0;) {
        auto f = frameAt(&buf[at]);
        if (f && f->sameStream(first) && at + static_cast<std::size_t>(f->bytes) == buf.size()) return true;
    }
    return false;
}

// A frame of the constant-rate stream of `first` at about `pos`, as the arithmetic puts it.
bool frameNear(const Frame& first, std::int64_t pos, std::int64_t end, const ReadAt& read) {
    constexpr int kSlack = 4;
    const std::int64_t from = pos - kSlack;
    const auto buf = read(from, static_cast<std::size_t>(2 * kSlack + 2 * first.bytes + 8));
    for (std::size_t at = 0; at <= 2 * kSlack && at < buf.size(); ++at) {
        auto f = chainedFrameAt(buf, at, static_cast<std::size_t>(end - from));
        if (f && f->sameStream(first) && f->bitrateIndex == first.bitrateIndex) return true;
    }
    return false;
}

}  // namespace

std::optional<MpegHeaderLength> mpegHeaderLength(std::int64_t fileSize, const ReadAt& read) {
    // An ID3v2 tag first: its size is syncsafe, with a footer when its flags say so.
    std::int64_t start = 0;
    if (auto id3 = read(0, 10); id3.size() == 10 && std::memcmp(id3.data(), "ID3", 3) == 0) {
        start = 10 + ((id3[6] & 0x7F) << 21 | (id3[7] & 0x7F) << 14 | (id3[8] & 0x7F) << 7 | (id3[9] & 0x7F));
        if (id3[5] & 0x10) start += 10;
    }
    const std::int64_t end = audioEnd(fileSize, read);
    constexpr std::size_t kHead = 4096;
    const auto head = read(start, kHead);
    // The first frame: the first header whose successor follows it (the decoder skips any junk
    // before it the same way).
    std::optional<Frame> first;
    std::size_t at = 0;
    for (; at + 4 <= head.size() && !first; ++at) first = chainedFrameAt(head, at, head.size() + 1);
    if (!first) return std::nullopt;
    --at;
    start += static_cast<std::int64_t>(at);
    if (end - start < first->bytes) return std::nullopt;
    const std::uint8_t* frame = &head[at];
    const std::size_t inHead = head.size() - at;

    // An info frame: Xing/Info after the side information (Layer III), or VBRI at 36.
    const int side = first->version == 1 ? (first->mono ? 17 : 32) : (first->mono ? 9 : 17);
    const std::size_t xing = 4 + static_cast<std::size_t>(side) + (first->crc ? 2 : 0);
    if (first->layer == 3 && xing + 120 + 24 <= inHead &&
        (std::memcmp(frame + xing, "Xing", 4) == 0 || std::memcmp(frame + xing, "Info", 4) == 0)) {
        const std::uint32_t flags = be32(frame + xing + 4);
        if ((flags & 3) != 3) return std::nullopt;  // no frame count or no byte count: nothing to check
        const std::int64_t frames = be32(frame + xing + 8);
        const std::int64_t bytes = be32(frame + xing + 12);
        // The byte count is that of the whole stream, the info frame included.
        if (frames <= 0 || bytes != end - start || !endsOnAFrame(*first, start, end, read))
            return std::nullopt;
        std::size_t lame = xing + 8 + 8 + ((flags & 4) ? 100 : 0) + ((flags & 8) ? 4 : 0);
        std::int64_t trim = 0;
        if (lame + 24 <= inHead && std::memcmp(frame + lame, "LAME", 4) == 0) {
            const std::uint8_t* d = frame + lame + 21;
            trim = (d[0] << 4 | d[1] >> 4) + ((d[1] & 0x0F) << 8 | d[2]);
        }
        const std::int64_t samples = frames * first->samples - trim;
        if (samples <= 0) return std::nullopt;
        return MpegHeaderLength{samples, first->rate};
    }
    if (first->layer == 3 && 36 + 18 <= inHead && std::memcmp(frame + 36, "VBRI", 4) == 0) {
        const std::int64_t bytes = be32(frame + 36 + 10);
        const std::int64_t frames = be32(frame + 36 + 14);
        if (frames <= 0 || bytes != end - start || !endsOnAFrame(*first, start, end, read))
            return std::nullopt;
        return MpegHeaderLength{frames * first->samples, first->rate};
    }

    // No info frame: constant bit rate, where the frames the arithmetic places are there.
    const double average = averageBytes(*first);
    const std::int64_t frames = std::llround(static_cast<double>(end - start) / average);
    if (frames <= 0 ||
        std::fabs(static_cast<double>(frames) * average - static_cast<double>(end - start)) > 1.0)
        return std::nullopt;
    for (const std::int64_t k : {frames / 4, frames / 2, frames * 3 / 4, frames - 1}) {
        const auto pos = start + static_cast<std::int64_t>(std::floor(static_cast<double>(k) * average));
        if (!frameNear(*first, pos, end, read)) return std::nullopt;
    }
    if (!endsOnAFrame(*first, start, end, read)) return std::nullopt;
    return MpegHeaderLength{frames * first->samples, first->rate};
}

}  // namespace snd
