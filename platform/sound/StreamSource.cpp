#include "platform/sound/StreamSource.h"

#include <algorithm>

namespace snd {

namespace {
// Rates outside this range are not audio files this program can play.
constexpr int kMinFileRate = 1000, kMaxFileRate = 384000;
constexpr int kMaxFileChannels = 64;
// The reader is woken when this many chunks (about 190 ms at the file's rate) have been played, far
// less than the read-ahead holds.
constexpr int kKickChunks = 8;
}  // namespace

std::unique_ptr<StreamSource> StreamSource::open(const std::string& path, unsigned mode, OpenRefusal* why) {
    OpenRefusal local = OpenRefusal::None;
    OpenRefusal& r = why ? *why : local;
    std::unique_ptr<Decoder> dec = openDecoder(path, &r);
    if (!dec || !playable(*dec, &r)) return nullptr;
    const int channels = dec->channels();

    std::unique_ptr<StreamSource> s(new StreamSource);
    s->m_estimate = dec->frames();
    s->m_rate = dec->rate();
    s->m_fileChannels = channels;
    s->m_dec = std::move(dec);
    s->m_mode = mode;
    s->m_outChannels = ((mode & kModeMono) || channels == 1) ? 1 : 2;
    s->m_chunks.resize(kChunks);
    s->m_data.assign(static_cast<size_t>(kChunks) * kChunkFrames * s->m_outChannels, 0.0f);
    if (s->m_fileChannels != s->m_outChannels)
        s->m_scratch.assign(static_cast<size_t>(kChunkFrames) * s->m_fileChannels, 0.0f);
    return s;
}

bool StreamSource::playable(Decoder& dec, OpenRefusal* why) {
    *why = OpenRefusal::Damaged;
    const int channels = dec.channels();
    if (dec.frames() <= 0 || dec.rate() < kMinFileRate || dec.rate() > kMaxFileRate || channels < 1 ||
        channels > kMaxFileChannels || dec.frames() >= static_cast<int64_t>(kPosMask))
        return false;
    // The first chunk must decode.
    std::vector<float> probe(static_cast<size_t>(channels) * 64);
    if (dec.read(probe.data(), static_cast<long>(std::min<int64_t>(64, dec.frames()))) <= 0 || !dec.seek(0))
        return false;
    *why = OpenRefusal::None;
    return true;
}

StreamSource::~StreamSource() = default;

void StreamSource::requestSeek(int64_t frame) {
    frame = std::clamp<int64_t>(frame, 0, frames());
    uint64_t current = m_seekReq.load(std::memory_order_relaxed);
    uint64_t next = 0;
    do {
        next = packPos(genOf(current) + 1, frame);
    } while (!m_seekReq.compare_exchange_weak(current, next, std::memory_order_release,
                                              std::memory_order_relaxed));
    m_uiSeek = next;
}

int64_t StreamSource::visibleFrame() const {
    uint64_t pub = m_published.load(std::memory_order_acquire);
    // A place beyond an estimated length that became a shorter true one reads as the end. The
    // mixer's own repositions come after the request it took.
    if (!genBefore(genOf(pub), genOf(m_uiSeek))) return std::min(frameOf(pub), frames());
    return std::min(frameOf(m_uiSeek), frames());
}

bool StreamSource::seekFile(int64_t frame) {
    // Right after a seek the MPEG decoder gives silence for a few of its frames, until its bit
    // reservoir is full again: start that far before the place and drop what it gives.
    const int64_t from = std::max<int64_t>(0, frame - m_dec->seekPreroll());
    if (from == frame) return m_dec->seek(frame);
    if (!m_dec->seek(from)) return false;
    m_discard.resize(static_cast<size_t>(kChunkFrames) * m_fileChannels);
    for (int64_t left = frame - from; left > 0;) {
        const long got =
            m_dec->read(m_discard.data(), static_cast<long>(std::min<int64_t>(left, kChunkFrames)));
        if (got <= 0) return m_dec->seek(frame);
        left -= got;
    }
    return true;
}

bool StreamSource::fillOne() {
    if (!m_walkTaken) {
        bool reopened = false;
        m_walkTaken = m_dec->adoptWalk(&reopened);
        if (reopened && !m_eofWritten && m_nextFrame > 0 && !seekFile(m_nextFrame)) m_unreachable = true;
    }
    // While the length is an estimate, the stream is read until the audio ends, which may be on
    // either side of the estimate.
    const bool known = lengthKnown();
    const int64_t total = known ? frames() : static_cast<int64_t>(kPosMask);
    uint64_t req = m_seekReq.load(std::memory_order_acquire);
    uint32_t gen = genOf(req);
    if (gen != m_readerGen) {
        m_readerGen = gen;
        m_nextFrame = std::min(frameOf(req), total);
        m_eofWritten = false;
        m_unreachable = false;
        if (m_nextFrame < total && !seekFile(m_nextFrame)) {
            if (known)
                m_nextFrame = total;
            else
                m_unreachable = true;  // past the audio's end: it ends at most here
        }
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
    int want = m_unreachable ? 0 : static_cast<int>(std::min<int64_t>(kChunkFrames, total - m_nextFrame));
    int got = 0;
    if (want > 0) {
        if (m_fileChannels == m_outChannels) {
            got = static_cast<int>(m_dec->read(out, want));
        } else {
            got = static_cast<int>(m_dec->read(m_scratch.data(), want));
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
    // A file that stops decoding early ends where it stops: its length becomes what it held, before
    // the mixer can see the end.
    c.eof = got < want || m_nextFrame + got >= total || m_unreachable;
    if (got < want || m_unreachable)
        m_end.store(std::min(m_end.load(std::memory_order_relaxed), m_nextFrame + got),
                    std::memory_order_release);
    m_nextFrame += got;
    m_decoded.fetch_add(got, std::memory_order_relaxed);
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
    const int64_t total = frames();
    pos = static_cast<double>(std::min(frameOf(req), total));
    exhausted = false;
    ended = pos >= static_cast<double>(total);
    return true;
}

bool StreamSource::repositionTo(int64_t frame) noexcept {
    uint64_t current = m_seekReq.load(std::memory_order_acquire);
    if (genOf(current) != m_wantGen) return false;
    const uint64_t next = packPos(m_wantGen + 1, std::clamp<int64_t>(frame, 0, frames()));
    if (!m_seekReq.compare_exchange_strong(current, next, std::memory_order_release,
                                           std::memory_order_acquire))
        return false;
    m_wantGen = genOf(next);
    exhausted = false;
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
        if (++m_usedSinceKick >= kKickChunks) {
            m_usedSinceKick = 0;
            m_released = true;
        }
        if (exhausted) return 0;
    }
    return 0;
}

void StreamSource::consume(long frames) noexcept {
    m_offset += static_cast<int>(frames);
}

int64_t StreamSource::skipTo(int64_t frame) noexcept {
    int64_t reached = -1;
    const float* data = nullptr;
    while (peek(&data) > 0) {
        const Chunk& c = m_chunks[m_rIdx % kChunks];
        const int64_t at = c.start + m_offset;
        if (at >= frame) return at;
        const int n = static_cast<int>(std::min<int64_t>(c.frames - m_offset, frame - at));
        consume(n);
        reached = at + n;
    }
    return reached;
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
