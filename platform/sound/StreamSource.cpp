#include "platform/sound/StreamSource.h"

#include <sndfile.h>

#include <algorithm>

namespace snd {

namespace {
// Six MPEG frames: what the decoder needs to sound again after a seek, with room to spare.
constexpr int64_t kMpegPreroll = 6 * 1152;
// Rates outside this range are not audio files this program can play.
constexpr int kMinFileRate = 1000, kMaxFileRate = 384000;
constexpr int kMaxFileChannels = 64;
}  // namespace

std::unique_ptr<StreamSource> StreamSource::open(const std::string& path, unsigned mode) {
    if (path.empty()) return nullptr;
    SF_INFO info{};
    SNDFILE* sf = sf_open(path.c_str(), SFM_READ, &info);
    if (!sf) return nullptr;
    if (info.frames <= 0 || info.samplerate < kMinFileRate || info.samplerate > kMaxFileRate ||
        info.channels < 1 || info.channels > kMaxFileChannels || !info.seekable ||
        info.frames >= static_cast<sf_count_t>(kPosMask)) {
        sf_close(sf);
        return nullptr;
    }
    // A header can promise frames that are not there: the first chunk must decode.
    std::vector<float> probe(static_cast<size_t>(info.channels) * 64);
    if (sf_readf_float(sf, probe.data(), std::min<sf_count_t>(64, info.frames)) <= 0 ||
        sf_seek(sf, 0, SEEK_SET) != 0) {
        sf_close(sf);
        return nullptr;
    }
    // Scale float data read from integer files to -1..1 without clipping surprises.
    sf_command(sf, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);

    std::unique_ptr<StreamSource> s(new StreamSource);
    s->m_sf = sf;
    s->m_frames = info.frames;
    s->m_rate = info.samplerate;
    s->m_fileChannels = info.channels;
    s->m_mode = mode;
    s->m_mpeg = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG;
    s->m_outChannels = ((mode & kModeMono) || info.channels == 1) ? 1 : 2;
    s->m_chunks.resize(kChunks);
    s->m_data.assign(static_cast<size_t>(kChunks) * kChunkFrames * s->m_outChannels, 0.0f);
    if (s->m_fileChannels != s->m_outChannels)
        s->m_scratch.assign(static_cast<size_t>(kChunkFrames) * s->m_fileChannels, 0.0f);
    return s;
}

StreamSource::~StreamSource() {
    if (m_sf) sf_close(m_sf);
}

void StreamSource::requestSeek(int64_t frame) {
    frame = std::clamp<int64_t>(frame, 0, m_frames);
    m_uiSeek = packPos(genOf(m_uiSeek) + 1, frame);
    m_seekReq.store(m_uiSeek, std::memory_order_release);
}

int64_t StreamSource::visibleFrame() const {
    uint64_t pub = m_published.load(std::memory_order_acquire);
    if (genOf(pub) == genOf(m_uiSeek)) return frameOf(pub);
    return frameOf(m_uiSeek);
}

bool StreamSource::seekFile(int64_t frame) {
    if (!m_mpeg) return sf_seek(m_sf, frame, SEEK_SET) >= 0;
    // Right after a seek the MPEG decoder gives silence for a few of its frames, until its bit
    // reservoir is full again: start that far before the place and drop what it gives.
    const int64_t from = std::max<int64_t>(0, frame - kMpegPreroll);
    if (sf_seek(m_sf, from, SEEK_SET) < 0) return false;
    m_discard.resize(static_cast<size_t>(kChunkFrames) * m_fileChannels);
    for (int64_t left = frame - from; left > 0;) {
        const sf_count_t got = sf_readf_float(m_sf, m_discard.data(), std::min<int64_t>(left, kChunkFrames));
        if (got <= 0) return sf_seek(m_sf, frame, SEEK_SET) >= 0;
        left -= got;
    }
    return true;
}

bool StreamSource::fillOne() {
    bool reseek = false;
    if (!m_indexed) {
        // The MPEG decoder learns where its frames lie only by passing them, so a first seek far into
        // a long track would take tens of milliseconds: walk the file once, here, before playing.
        m_indexed = true;
        if (m_mpeg) {
            sf_seek(m_sf, m_frames - 1, SEEK_SET);
            reseek = true;
        }
    }
    uint64_t req = m_seekReq.load(std::memory_order_acquire);
    uint32_t gen = genOf(req);
    if (gen != m_readerGen || reseek) {
        m_readerGen = gen;
        m_nextFrame = std::min(frameOf(req), m_frames);
        m_eofWritten = false;
        if (m_nextFrame < m_frames && !seekFile(m_nextFrame)) m_nextFrame = m_frames;
    }
    if (m_eofWritten) return false;
    uint32_t w = m_writeIdx.load(std::memory_order_relaxed);
    // The last few places of the ring are kept for the first chunks after a seek, so the new place
    // is decoded at once, before the mixer lets go of the old one.
    const uint32_t used = w - m_readIdx.load(std::memory_order_acquire);
    const bool fresh = w == 0 || gen != m_lastGen || m_genChunks < kSeekChunks;
    if (used >= static_cast<uint32_t>(fresh ? kChunks : kChunks - kSeekChunks)) return false;

    Chunk& c = m_chunks[w % kChunks];
    float* out = &m_data[static_cast<size_t>(w % kChunks) * kChunkFrames * m_outChannels];
    int want = static_cast<int>(std::min<int64_t>(kChunkFrames, m_frames - m_nextFrame));
    int got = 0;
    if (want > 0) {
        if (m_fileChannels == m_outChannels) {
            got = static_cast<int>(sf_readf_float(m_sf, out, want));
        } else {
            got = static_cast<int>(sf_readf_float(m_sf, m_scratch.data(), want));
            const int fc = m_fileChannels;
            for (int i = 0; i < got; ++i) {
                const float* f = &m_scratch[static_cast<size_t>(i) * fc];
                if (m_outChannels == 1) {
                    float sum = 0;
                    for (int k = 0; k < fc; ++k) sum += f[k];
                    out[i] = sum / static_cast<float>(fc);
                } else {  // more than two channels: the first two are left and right
                    out[2 * i] = f[0];
                    out[2 * i + 1] = f[1];
                }
            }
        }
        got = std::max(got, 0);
    }
    c.gen = gen;
    c.start = m_nextFrame;
    c.frames = got;
    // A damaged file that stops decoding early ends where it stops.
    c.eof = got < want || m_nextFrame + got >= m_frames;
    m_nextFrame += got;
    m_eofWritten = c.eof;
    m_genChunks = gen == m_lastGen ? m_genChunks + 1 : 1;
    m_lastGen = gen;
    m_writeIdx.store(w + 1, std::memory_order_release);
    return true;
}

bool StreamSource::takeSeek() noexcept {
    uint64_t req = m_seekReq.load(std::memory_order_acquire);
    uint32_t gen = genOf(req);
    if (gen == m_wantGen) return false;
    m_wantGen = gen;
    pos = static_cast<double>(std::min(frameOf(req), m_frames));
    exhausted = false;
    ended = pos >= static_cast<double>(m_frames);
    return true;
}

void StreamSource::dropStale() noexcept {
    uint32_t w = m_writeIdx.load(std::memory_order_acquire);
    bool moved = false;
    while (m_rIdx != w && genBefore(m_chunks[m_rIdx % kChunks].gen, m_wantGen)) {
        ++m_rIdx;
        m_offset = 0;
        moved = true;
    }
    if (moved) {
        m_readIdx.store(m_rIdx, std::memory_order_release);
        m_released = true;
    }
}

long StreamSource::peek(const float** data) noexcept {
    uint32_t w = m_writeIdx.load(std::memory_order_acquire);
    while (m_rIdx != w) {
        const Chunk& c = m_chunks[m_rIdx % kChunks];
        if (c.gen != m_wantGen) {
            if (!genBefore(c.gen, m_wantGen)) return 0;  // decoded for a newer seek than the one playing
            // Decoded for an earlier seek while this one was being taken: skipped.
            ++m_rIdx;
            m_offset = 0;
            m_readIdx.store(m_rIdx, std::memory_order_release);
            m_released = true;
            continue;
        }
        if (m_offset < c.frames) {
            *data =
                &m_data[(static_cast<size_t>(m_rIdx % kChunks) * kChunkFrames + m_offset) * m_outChannels];
            return c.frames - m_offset;
        }
        if (c.eof) exhausted = true;
        ++m_rIdx;
        m_offset = 0;
        m_readIdx.store(m_rIdx, std::memory_order_release);
        m_released = true;
        if (exhausted) return 0;
    }
    return 0;
}

void StreamSource::consume(long frames) noexcept {
    m_offset += static_cast<int>(frames);
}

long StreamSource::buffered() const noexcept {
    return bufferedAhead(false);
}

long StreamSource::bufferedAhead(bool pending) const noexcept {
    const uint32_t gen = pending ? genOf(m_seekReq.load(std::memory_order_acquire)) : m_wantGen;
    uint32_t w = m_writeIdx.load(std::memory_order_acquire);
    long total = 0;
    for (uint32_t i = m_rIdx; i != w; ++i) {
        const Chunk& c = m_chunks[i % kChunks];
        if (genBefore(c.gen, gen)) continue;  // decoded for an earlier seek: skipped on the way
        if (c.gen != gen) break;
        total += c.frames - (i == m_rIdx ? m_offset : 0);
        if (c.eof) return -1;
    }
    return total;
}

}  // namespace snd
