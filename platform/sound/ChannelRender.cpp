#include "platform/sound/ChannelRender.h"

#include <algorithm>
#include <cmath>

#include "platform/sound/SoundConfig.h"
#include "platform/sound/StreamSource.h"

namespace snd {

namespace {

// A mono stream's frames on both sides.
inline void spreadMono(const float* mono, float* stereo, long frames) noexcept {
    for (long f = 0; f < frames; ++f) stereo[2 * f] = stereo[2 * f + 1] = mono[f];
}

// The position has gone past the stream's end: what was produced beyond the end is cut and the
// stream stops there. Gives the frames kept.
inline long cutAtEnd(StreamSource* s, long produced, double speed, double end) noexcept {
    const long keep = produced - static_cast<long>(std::ceil((s->pos - end) / speed));
    s->pos = end;
    s->ended = true;
    return std::clamp<long>(keep, 0, produced);
}

// Past the end of a stream whose last frames have been handed out: what was produced beyond the
// end is cut and the stream stops there. Gives the frames kept.
inline long stopAtEnd(StreamSource* s, long produced, double speed) noexcept {
    const double end = static_cast<double>(s->frames());
    if (!s->exhausted || s->pos < end) return produced;
    return cutAtEnd(s, produced, speed, end);
}

}  // namespace

int CopyWay::render(MixChannel& ch, double, float* stereo, int frames) noexcept {
    StreamSource* s = ch.stream;
    const int nch = s->channels();
    float* out = (nch == 2) ? stereo : m_context.mono;
    long produced = 0;
    while (produced < frames) {
        const float* in = nullptr;
        const long avail = s->peek(&in);
        if (avail == 0) break;  // the reader is behind (the position waits), or the end is in
        const long n = std::min<long>(avail, frames - produced);
        std::copy_n(in, static_cast<size_t>(n * nch), out + produced * nch);
        s->consume(n);
        produced += n;
    }
    // The newest kCopyHistory frames played, in a ring, for a converter to take over from.
    const long fresh = std::min<long>(produced, kCopyHistory);
    const float* from = out + (produced - fresh) * nch;
    for (long left = fresh; left > 0;) {
        const long n = std::min(left, kCopyHistory - ch.historyHead);
        std::copy_n(from, static_cast<size_t>(n * nch), ch.history.data() + ch.historyHead * nch);
        from += n * nch;
        left -= n;
        ch.historyHead = (ch.historyHead + n) % kCopyHistory;
    }
    m_context.converted->fetch_add(produced, std::memory_order_relaxed);
    s->pos += static_cast<double>(produced);
    ch.speed = 1.0;
    produced = stopAtEnd(s, produced, 1.0);
    if (nch == 1) spreadMono(m_context.mono, stereo, produced);
    return static_cast<int>(produced);
}

int SkipWay::render(MixChannel& ch, double speed, float* stereo, int frames) noexcept {
    std::fill_n(stereo, 2 * static_cast<size_t>(frames), 0.0f);
    return advance(ch, speed, frames);
}

int SkipWay::advance(MixChannel& ch, double speed, int frames) noexcept {
    StreamSource* s = ch.stream;
    if (s->ended) return 0;
    // As the converter glides across the block: its k-th frame at from + (k + 1) / frames x (speed - from).
    const double from = ch.speed > 0 ? ch.speed : speed;
    const double advanced = frames * from + (speed - from) * (frames + 1) / 2.0;
    const double want = s->pos + advanced;
    if (s->lengthKnown()) {
        // Nothing is read: the reader fills what room the ring has and then decodes nothing more, and
        // the stream ends where its length says. Heard again, the channel has the reader start at
        // its position if the ring does not reach it (EngineMix::resume).
        s->pos = want;
        if (frames > 0) ch.speed = speed;
        const double end = static_cast<double>(s->frames());
        return static_cast<int>(s->pos < end ? frames : cutAtEnd(s, frames, ch.speed, end));
    }
    // While the length is an estimate only the decoded frames tell where the stream ends: they are
    // dropped as the position passes them.
    const auto goal = static_cast<int64_t>(std::floor(want));
    const int64_t next = s->skipTo(goal);
    long produced = frames;
    if (next < goal && !s->exhausted) {
        // The reader is behind: the position goes only as far as what is decoded, as it waits
        // for the reader while the converter runs.
        const double got = std::max(0.0, static_cast<double>(next) - s->pos);
        produced = advanced > 0 ? std::min<long>(frames, static_cast<long>(frames * got / advanced)) : 0;
        s->pos += got;
    } else {
        s->pos = want;
    }
    if (produced > 0) ch.speed = speed;
    return static_cast<int>(stopAtEnd(s, produced, ch.speed > 0 ? ch.speed : speed));
}

int ConvertWay::render(MixChannel& ch, double speed, float* stereo, int frames) noexcept {
    return convert(ch, speed, stereo, frames, nullptr);
}

int DecimateWay::render(MixChannel& ch, double speed, float* stereo, int frames) noexcept {
    return convert(ch, speed, stereo, frames, ch.decimator.get());
}

int ConvertWay::convert(MixChannel& ch, double speed, float* stereo, int frames, Decimator* dec) noexcept {
    StreamSource* s = ch.stream;
    const int nch = s->channels();
    const int factor = dec ? ch.render.decimation : 1;
    RateConverter& converter = *ch.converter;
    const double converted = speed / factor;  // the speed the converter plays its input at
    // The speed glides from the one reached to the new one across the block instead of stepping.
    if (converter.target() != converted) converter.setSpeed(converted, frames);
    float* out = (nch == 2) ? stereo : m_context.mono;
    long produced = 0;
    double advanced = 0;
    while (produced < frames) {
        const float* in = nullptr;
        long avail = dec ? dec->ready(&in) : 0;
        bool zeros = false;
        if (avail == 0) {
            avail = s->peek(&in);
            if (avail == 0) {
                if (!s->exhausted) break;  // the reader is behind: silence, and the position waits
                in = m_context.zeros;      // past the end: let the converter play out its last input
                avail = kChunkFrames;
                zeros = true;
            }
            if (dec) {
                // About what the frames still asked for play, so that it reads no further ahead than
                // the converter would.
                const long want = static_cast<long>((frames - produced) * speed) + 64;
                const long took = dec->push(in, std::min(avail, want));
                if (!zeros) s->consume(took);
                m_context.decimated->fetch_add(took, std::memory_order_relaxed);
                avail = dec->ready(&in);
                if (avail == 0) continue;
            }
        }
        const RateConverter::Result r = converter.process(in, avail, out + produced * nch, frames - produced);
        if (dec)
            dec->use(r.used);
        else if (!zeros)
            s->consume(r.used);
        produced += r.made;
        advanced += r.advanced * factor;
        if (r.used == 0 && r.made == 0) break;
    }
    if (produced > 0) ch.speed = converter.speed() * factor;
    m_context.converted->fetch_add(produced, std::memory_order_relaxed);
    s->pos += advanced;
    produced = stopAtEnd(s, produced, ch.speed > 0 ? ch.speed : speed);
    if (nch == 1) spreadMono(m_context.mono, stereo, produced);
    return static_cast<int>(produced);
}

}  // namespace snd
