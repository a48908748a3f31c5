#include "platform/sound/EngineMix.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "foundation/Realtime.h"
#include "platform/sound/StreamReader.h"
#include "platform/sound/StreamSource.h"

namespace snd {

namespace {

// Rounds to the nearest, ties to even, as lrint does in the default rounding mode, but with no
// call, so that the loop over a block runs in vector registers: adding 1.5 x 2^23 leaves no bits
// below the unit for a value within the clamp. (A NaN gives 0, as before.)
inline int16_t toPcm16(float x) noexcept {
    constexpr float kRound = 12582912.0f;
    const float v = std::min(std::max(x * 32768.0f, -32768.0f), 32767.0f);
    return static_cast<int16_t>(static_cast<int>((v + kRound) - kRound));
}

// The largest magnitude of each side of a stereo block (a NaN is passed over), in eight running
// maxima, four frames at a time, which the compiler keeps in vector registers.
inline void blockPeaks(const float* buf, int frames, float* left, float* right) noexcept {
    float peaks[8] = {};
    int f = 0;
    for (; f + 4 <= frames; f += 4) {
        const float* b = buf + 2 * f;
        for (int j = 0; j < 8; ++j) {
            const float a = std::fabs(b[j]);
            peaks[j] = peaks[j] < a ? a : peaks[j];
        }
    }
    float l = 0, r = 0;
    for (int j = 0; j < 8; j += 2) {
        l = std::max(l, peaks[j]);
        r = std::max(r, peaks[j + 1]);
    }
    for (; f < frames; ++f) {
        l = std::max(l, std::fabs(buf[2 * f]));
        r = std::max(r, std::fabs(buf[2 * f + 1]));
    }
    *left = l;
    *right = r;
}

// Balance law: both middle values play both sides at full level; the ends silence the other side.
inline float panLeft(int pan) noexcept {
    return pan <= 128 ? 1.0f : static_cast<float>(255 - pan) / 127.0f;
}
inline float panRight(int pan) noexcept {
    return pan >= 127 ? 1.0f : static_cast<float>(pan) / 127.0f;
}

inline double effectiveRate(int hz) noexcept {
    return std::clamp(static_cast<double>(hz), kMinRate, kMaxRate);
}

// The mixer only ever raises a peak; the UI takes it (and leaves -1) when it reads the level.
inline void raisePeak(std::atomic<float>& peak, float v) noexcept {
    float cur = peak.load(std::memory_order_relaxed);
    while (v > cur && !peak.compare_exchange_weak(cur, v, std::memory_order_relaxed)) {
    }
}

inline bool wantsToPlay(const MixChannel* ch) noexcept {
    return !ch->paused.load(std::memory_order_acquire) && !ch->stream->ended;
}

}  // namespace

EngineMix::EngineMix(int maxChannels, StreamReader* reader)
    : m_reader(reader),
      m_channels(static_cast<size_t>(std::max(1, maxChannels)), nullptr),
      m_units(kMaxUnits + 3, nullptr),
      m_dying(static_cast<size_t>(std::max(1, maxChannels)), nullptr),
      m_mix(kMaxBlock * 2),
      m_chan(kMaxBlock * 2),
      m_srcOut(kMaxBlock * 2),
      m_xfade(kMaxBlock * 2),
      m_tailBuf(static_cast<size_t>(kFadeFrames) * 2),
      m_dry(kMaxBlock * 2),
      m_processed(kMaxBlock * 2),
      m_zeros(kChunkFrames * 2, 0.0f) {
    m_context.mono = m_srcOut.data();
    m_context.zeros = m_zeros.data();
    m_context.converted = &m_converted;
    m_context.decimated = &m_decimated;
    for (auto& v : m_fftRing) v.store(0.0f, std::memory_order_relaxed);
    // Sound-library order: the channels are mixed at 100, the FFT looks at 900, the final copy to
    // the device is at 1000; user units sort in between by their priority.
    m_channelMixUnit.kind = DspUnit::ChannelMix;
    m_channelMixUnit.priority = 100;
    m_channelMixUnit.active.store(true);
    fftUnit.kind = DspUnit::Fft;
    fftUnit.priority = 900;
    clipUnit.kind = DspUnit::ClipAndCopy;
    clipUnit.priority = 1000;
    clipUnit.active.store(true);
    m_units[0] = &m_channelMixUnit;
    m_units[1] = &fftUnit;
    m_units[2] = &clipUnit;
    m_unitCount = 3;
}

EngineMix::~EngineMix() = default;

void EngineMix::waitBlockBoundary() const noexcept {
    uint64_t s = m_blockSeq.load(std::memory_order_seq_cst);
    if ((s & 1) == 0) return;
    while (m_blockSeq.load(std::memory_order_seq_cst) == s)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
}

void EngineMix::copyFftInput(float* out) const noexcept {
    uint32_t w = m_fftWrite.load(std::memory_order_acquire);
    for (int i = 0; i < kFftSize; ++i)
        out[i] = m_fftRing[(w + static_cast<uint32_t>(i)) % kFftSize].load(std::memory_order_relaxed);
}

MixCommand* EngineMix::takeHeld() noexcept {
    MixCommand* list = nullptr;
    auto push = [&](MixCommand* c) {
        c->next = list;
        list = c;
    };
    for (int i = 0; i < m_dyingCount; ++i) push(m_dying[i]);
    m_dyingCount = 0;
    for (int i = 0; i < m_channelCount; ++i) {
        MixChannel* ch = m_channels[i];
        if (ch->xNode) push(ch->xNode);
        ch->xNode = nullptr;
        ch->xLeft = 0;
    }
    return list;
}

void EngineMix::drainCommands() noexcept {
    MixCommand* list = m_pending.takeAll();
    // The stack gives newest first; apply in the order they were posted.
    MixCommand* fifo = nullptr;
    while (list) {
        MixCommand* n = list->next;
        list->next = fifo;
        fifo = list;
        list = n;
    }
    while (fifo) {
        MixCommand* n = fifo->next;
        if (apply(fifo)) m_retired.push(fifo);
        fifo = n;
    }
}

bool EngineMix::apply(MixCommand* c) noexcept {
    switch (c->type) {
        case MixCommand::AddChannel:
            if (m_channelCount < static_cast<int>(m_channels.size()))
                m_channels[m_channelCount++] = c->channel;
            break;
        case MixCommand::RemoveChannel: {
            MixChannel* ch = c->ownedChannel.get();
            auto end = m_channels.begin() + m_channelCount;
            auto it = std::find(m_channels.begin(), end, ch);
            if (it == end) break;
            std::move(it + 1, end, it);
            --m_channelCount;
            // A stop while sounding: the channel fades out on its own before it goes.
            if (ch->fade > 0 && !ch->stream->ended) beginTail(ch);
            ch->fade = 0;
            finishCrossfade(ch);
            if (ch->tailLeft > 0 && m_dyingCount < static_cast<int>(m_dying.size())) {
                m_dying[m_dyingCount++] = c;
                return false;
            }
            break;
        }
        case MixCommand::AddUnit:
            if (m_unitCount < static_cast<int>(m_units.size())) {
                int i = m_unitCount;
                while (i > 0 && m_units[i - 1]->priority > c->unit->priority) {
                    m_units[i] = m_units[i - 1];
                    --i;
                }
                m_units[i] = c->unit;
                ++m_unitCount;
            }
            break;
        case MixCommand::RemoveUnit: {
            DspUnit* u = c->ownedUnit.get();
            auto end = m_units.begin() + m_unitCount;
            auto it = std::find(m_units.begin(), end, u);
            if (it != end) {
                std::move(it + 1, end, it);
                --m_unitCount;
            }
            break;
        }
        case MixCommand::AddEffect: {
            MixChannel* ch = c->channel;
            if (ch->fxCount >= kMaxEffectsPerChannel) break;
            // Added to a sounding channel: the chain without it gives way to the chain with it.
            if (ch->fade > 0 && ch->xLeft == 0) startCrossfade(ch, ch->fxCount, nullptr);
            if (ch->fade > 0) c->fx->effect->startSoftly();
            ch->fx[ch->fxCount++] = c->fx;
            break;
        }
        case MixCommand::RemoveEffects: {
            MixChannel* ch = c->channel;
            if (ch->fade > 0 && ch->fxCount > 0) {
                finishCrossfade(ch);
                startCrossfade(ch, 0, c);
                ch->fxCount = 0;
                return false;
            }
            ch->fxCount = 0;
            break;
        }
    }
    return true;
}

void EngineMix::startCrossfade(MixChannel* ch, int prefix, MixCommand* held) noexcept {
    std::copy_n(ch->fx, ch->fxCount, ch->xOld);
    ch->xOldCount = ch->fxCount;
    ch->xPrefix = prefix;
    ch->xLeft = kFadeFrames;
    ch->xNode = held;
}

void EngineMix::finishCrossfade(MixChannel* ch) noexcept {
    ch->xLeft = 0;
    ch->xOldCount = 0;
    if (ch->xNode) m_retired.push(ch->xNode);
    ch->xNode = nullptr;
}

void EngineMix::resetConverter(MixChannel* ch) noexcept {
    ch->render.way = RenderState::Way::Fresh;
    if (ch->render.decimation > 1) ch->decimator->reset(ch->render.decimation);
    std::fill(ch->history.begin(), ch->history.end(), 0.0f);
    ch->historyHead = 0;
}

void EngineMix::startConverterFromCopy(MixChannel* ch) noexcept {
    // The ring turned once, oldest first: the kept frames end with the newest.
    const auto nch = static_cast<std::ptrdiff_t>(ch->stream->channels());
    std::rotate(ch->history.begin(), ch->history.begin() + ch->historyHead * nch, ch->history.end());
    ch->historyHead = 0;
    ch->converter->restart(ch->history.data(), kCopyHistory, 1.0);
    ch->render.way = RenderState::Way::Converting;
    ch->speed = 1.0;  // from which it glides to the new rate
}

void EngineMix::wakeReaderIfAsked() noexcept {
    if (m_kickReader) m_reader->kick();
    m_kickReader = false;
}

void EngineMix::resetAfterSeek(MixChannel* ch) noexcept {
    resetConverter(ch);  // it starts afresh where the stream now plays from, skipping or not
    ch->speed = 0;
    finishCrossfade(ch);
    for (int k = 0; k < ch->fxCount; ++k) ch->fx[k]->effect->reset();
    ch->fade = 0;
    m_kickReader = true;
}

// A channel that is not heard: seeks are taken at once, and nothing else changes.
void EngineMix::settleSilent(MixChannel* ch) noexcept {
    StreamSource* s = ch->stream;
    if (s->takeSeek()) resetAfterSeek(ch);
    s->dropStale();
    if (s->takeReleased()) m_kickReader = true;
    s->publish();
}

bool EngineMix::idleWork() noexcept {
    drainCommands();
    bool wanted = m_dyingCount > 0;
    for (int i = 0; i < m_channelCount; ++i) {
        MixChannel* ch = m_channels[i];
        if (ch->fade > 0 || ch->tailLeft > 0 || wantsToPlay(ch)) {
            wanted = true;
            continue;
        }
        settleSilent(ch);
    }
    wakeReaderIfAsked();
    return wanted;
}

void EngineMix::enterIdle() noexcept {
    for (auto& v : m_fftRing) v.store(0.0f, std::memory_order_relaxed);
    m_fftWrite.fetch_add(kFftSize, std::memory_order_release);
}

void EngineMix::prepareManual(int frames) noexcept {
    drainCommands();
    // A silent channel has no old place to fade out: its seek is taken now, which frees the ring.
    for (int i = 0; i < m_channelCount; ++i) {
        MixChannel* ch = m_channels[i];
        if (ch->fade == 0 && ch->tailLeft == 0) settleSilent(ch);
        if (ch->stream->seekPending()) m_kickReader = true;
    }
    // The reader is woken for a seek or a ring with room, as a device's mix wakes it, and while a
    // channel has too little decoded: a wake for nothing would cost every block a system call.
    wakeReaderIfAsked();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        bool ready = true;
        for (int i = 0; i < m_channelCount && ready; ++i) {
            MixChannel* ch = m_channels[i];
            StreamSource* s = ch->stream;
            const bool pending = s->seekPending();
            if (ch->paused.load(std::memory_order_acquire) || (!pending && (s->ended || s->exhausted)))
                continue;
            double speed = effectiveRate(ch->frequency.load(std::memory_order_relaxed)) / kMixRate;
            // The converter reads a little ahead of what it plays, and a fade-out plays on a little.
            long need = static_cast<long>(
                std::ceil((frames + kFadeFrames) * speed + 512 * std::max(1.0, speed) + 64));
            need = std::min<long>(
                need, static_cast<long>(pending ? kSeekChunks : kChunks - kSeekChunks - 2) * kChunkFrames);
            long have = s->bufferedAhead(pending);
            if (have >= 0 && have < need) ready = false;
        }
        if (ready || std::chrono::steady_clock::now() > deadline) return;
        m_reader->kick();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

void EngineMix::process(int16_t* out, int frames) noexcept {
    const rt::MixingScope mixing;  // what runs from here on keeps the mixing thread's contract
    m_blockSeq.fetch_add(1, std::memory_order_seq_cst);
    drainCommands();
    while (frames > 0) {
        int n = std::min(frames, kMaxBlock);
        processBlock(out, n);
        out += 2 * n;
        frames -= n;
    }
    m_blockSeq.fetch_add(1, std::memory_order_seq_cst);
    // The reader sleeps until a chunk has been used up or a seek wants serving.
    wakeReaderIfAsked();
}

void EngineMix::processBlock(int16_t* out, int frames) noexcept {
    const size_t samples = static_cast<size_t>(frames) * 2;
    std::fill_n(m_dry.data(), samples, int16_t{0});
    std::fill_n(m_processed.data(), samples, int16_t{0});
    int16_t* processed = m_processed.data();
    bool copied = false;
    for (int i = 0; i < m_unitCount; ++i) {
        DspUnit* u = m_units[i];
        switch (u->kind) {
            case DspUnit::ChannelMix:
                mixChannels(frames);
                for (size_t k = 0; k < samples; ++k) m_dry[k] = toPcm16(m_mix[k]);
                std::copy_n(m_dry.data(), samples, m_processed.data());
                processed = m_processed.data();
                break;
            case DspUnit::User:
                // `dead` is read after this block began: a unit freed before that is never called.
                if (u->active.load(std::memory_order_acquire) && !u->dead.load(std::memory_order_seq_cst)) {
                    void* r = u->callback(m_dry.data(), processed, frames, u->userData);
                    if (r) processed = static_cast<int16_t*>(r);
                }
                break;
            case DspUnit::Fft:
                if (u->active.load(std::memory_order_acquire)) captureFft(processed, frames);
                break;
            case DspUnit::ClipAndCopy:
                if (u->active.load(std::memory_order_acquire)) {
                    std::copy_n(processed, samples, out);
                    copied = true;
                }
                break;
        }
    }
    if (!copied) std::fill_n(out, samples, int16_t{0});
}

void EngineMix::mixChannels(int frames) noexcept {
    const size_t samples = static_cast<size_t>(frames) * 2;
    std::fill_n(m_mix.data(), samples, 0.0f);
    bool active = false;
    for (int i = 0; i < m_channelCount; ++i) {
        MixChannel* ch = m_channels[i];
        playChannel(ch, frames);
        active = active || ch->fade > 0 || ch->tailLeft > 0 || wantsToPlay(ch);
    }
    // Stopped channels play out their fade, then go back to be freed.
    for (int i = 0; i < m_dyingCount;) {
        MixChannel* ch = m_dying[i]->ownedChannel.get();
        playTail(ch, m_mix.data(), frames);
        if (ch->tailLeft == 0) {
            m_retired.push(m_dying[i]);
            m_dying[i] = m_dying[--m_dyingCount];
        } else {
            ++i;
        }
    }
    m_active = active || m_dyingCount > 0;
}

void EngineMix::runEffects(MixChannel* ch, float* stereo, int frames) noexcept {
    const int shared = ch->xLeft > 0 ? ch->xPrefix : ch->fxCount;
    for (int k = 0; k < shared; ++k) ch->fx[k]->effect->process(stereo, frames);
    if (ch->xLeft == 0) return;
    float* old = m_xfade.data();
    std::copy_n(stereo, 2 * frames, old);
    for (int k = ch->xPrefix; k < ch->fxCount; ++k) ch->fx[k]->effect->process(stereo, frames);
    for (int k = ch->xPrefix; k < ch->xOldCount; ++k) ch->xOld[k]->effect->process(old, frames);
    const int n = std::min(frames, ch->xLeft);
    const int done = kFadeFrames - ch->xLeft;
    for (int f = 0; f < n; ++f) {
        const float a = static_cast<float>(done + f + 1) / kFadeFrames;
        stereo[2 * f] = old[2 * f] + a * (stereo[2 * f] - old[2 * f]);
        stereo[2 * f + 1] = old[2 * f + 1] + a * (stereo[2 * f + 1] - old[2 * f + 1]);
    }
    ch->xLeft -= n;
    if (ch->xLeft == 0) finishCrossfade(ch);
}

void EngineMix::beginTail(MixChannel* ch) noexcept {
    float* buf = m_tailBuf.data();
    const int got = renderSource(ch, buf, kFadeFrames, Hearing::AsBefore);
    std::fill(buf + 2 * got, buf + 2 * kFadeFrames, 0.0f);
    runEffects(ch, buf, kFadeFrames);
    const float gl = std::max(ch->gainLeft, 0.0f), gr = std::max(ch->gainRight, 0.0f);
    // What is left of an earlier tail still plays, under the new one.
    float* t = ch->tail.data();
    const int left = ch->tailLeft;
    std::copy_n(t + 2 * ch->tailPos, 2 * left, t);
    std::fill(t + 2 * left, t + 2 * kFadeFrames, 0.0f);
    for (int f = 0; f < kFadeFrames; ++f) {
        const float env = ch->fade * (1.0f - static_cast<float>(f + 1) / kFadeFrames);
        t[2 * f] += buf[2 * f] * gl * env;
        t[2 * f + 1] += buf[2 * f + 1] * gr * env;
    }
    ch->tailPos = 0;
    ch->tailLeft = kFadeFrames;
}

void EngineMix::playChannel(MixChannel* ch, int frames) noexcept {
    StreamSource* s = ch->stream;
    const bool play = followTransport(ch);
    if (play || ch->tailLeft > 0) {
        float* buf = m_chan.data();
        const bool sounds = play && renderPlaying(ch, buf, frames);
        if (!sounds && ch->tailLeft == 0) {
            // Nothing of it is heard: it is not mixed, and its levels read silence.
            raisePeak(ch->peakLeft, 0.0f);
            raisePeak(ch->peakRight, 0.0f);
        } else {
            if (!sounds) std::fill_n(buf, static_cast<size_t>(frames) * 2, 0.0f);
            playTail(ch, buf, frames);
            const size_t samples = static_cast<size_t>(frames) * 2;
            float* const mix = m_mix.data();
            for (size_t k = 0; k < samples; ++k) mix[k] += buf[k];
            float peakL = 0, peakR = 0;
            blockPeaks(buf, frames, &peakL, &peakR);
            raisePeak(ch->peakLeft, peakL);
            raisePeak(ch->peakRight, peakR);
        }
    }
    ch->audible.store(play || ch->tailLeft > 0, std::memory_order_relaxed);
    if (s->takeReleased()) m_kickReader = true;
    s->publish();
}

bool EngineMix::followTransport(MixChannel* ch) noexcept {
    StreamSource* s = ch->stream;
    if (s->seekPending()) {
        // The old place fades out under the new one fading in.
        if (ch->fade > 0 && !s->ended) beginTail(ch);
        s->takeSeek();
        resetAfterSeek(ch);
    }
    s->dropStale();
    const bool play = wantsToPlay(ch);
    if (!play && ch->fade > 0) {
        if (!s->ended) beginTail(ch);  // a track that played to its end stops where its sound does
        ch->fade = 0;
        finishCrossfade(ch);
    }
    return play;
}

bool EngineMix::renderPlaying(MixChannel* ch, float* buf, int frames) noexcept {
    const float vol =
        static_cast<float>(std::clamp(ch->volume.load(std::memory_order_relaxed), 0, 255)) / 255.0f;
    const int pan = std::clamp(ch->pan.load(std::memory_order_relaxed), 0, 255);
    const float gl = vol * panLeft(pan), gr = vol * panRight(pan);
    if (ch->gainLeft < 0) {
        ch->gainLeft = gl;
        ch->gainRight = gr;
    }
    if (unheard(ch, gl, gr)) {
        // Its gains were 0 and stay 0, and it has no effect: the position moves on, nothing else.
        const int got = renderSource(ch, nullptr, frames, Hearing::Unheard);
        float env = ch->fade;
        for (int f = 0; f < got && env < 1.0f; ++f) env = std::min(1.0f, env + 1.0f / kFadeFrames);
        if (got > 0) ch->fade = env;
        return false;
    }
    std::fill_n(buf, static_cast<size_t>(frames) * 2, 0.0f);
    const int got = renderSource(ch, buf, frames, Hearing::Heard);
    runEffects(ch, buf, frames);
    applyGains(ch, buf, frames, got, gl, gr);
    return true;
}

void EngineMix::applyGains(MixChannel* ch, float* buf, int frames, int got, float gl, float gr) noexcept {
    // Gain changes ramp over the block so fader moves do not click; a start fades in.
    const float dl = (gl - ch->gainLeft) / static_cast<float>(frames);
    const float dr = (gr - ch->gainRight) / static_cast<float>(frames);
    float l = ch->gainLeft, r = ch->gainRight, env = ch->fade;  // 0 for a channel heard again
    if (dl == 0 && dr == 0 && env >= 1.0f) {
        // Steady gains, faded in: the same products as below, in vector registers.
        for (int f = 0; f < frames; ++f) {
            buf[2 * f] *= l;
            buf[2 * f + 1] *= r;
        }
    } else {
        for (int f = 0; f < frames; ++f) {
            l += dl;
            r += dr;
            if (f < got && env < 1.0f) env = std::min(1.0f, env + 1.0f / kFadeFrames);
            buf[2 * f] *= l * env;
            buf[2 * f + 1] *= r * env;
        }
    }
    ch->gainLeft = gl;
    ch->gainRight = gr;
    if (got > 0) ch->fade = env;
}

void EngineMix::playTail(MixChannel* ch, float* buf, int frames) noexcept {
    const int n = std::min(frames, ch->tailLeft);
    const float* t = ch->tail.data() + 2 * ch->tailPos;
    for (int k = 0; k < 2 * n; ++k) buf[k] += t[k];
    ch->tailPos += n;
    ch->tailLeft -= n;
}

bool EngineMix::unheard(const MixChannel* ch, float gainLeft, float gainRight) noexcept {
    return gainLeft == 0 && gainRight == 0 && ch->gainLeft == 0 && ch->gainRight == 0 && ch->fxCount == 0 &&
           ch->xLeft == 0;
}

bool EngineMix::resume(MixChannel* ch) noexcept {
    StreamSource* s = ch->stream;
    const auto at = static_cast<int64_t>(std::floor(s->pos));
    const int64_t next = s->skipTo(at);
    if (next != at && !s->exhausted) {
        // What the converter had read ahead of the position is gone: until the position gets past
        // it (a few milliseconds) the channel stays silent. What was decoded ends before the
        // position when the ring stood still while the position moved on: the reader starts
        // again there.
        if (next < at && ch->render.way == RenderState::Way::Skipping && s->repositionTo(at))
            m_kickReader = true;
        ch->render.way = RenderState::Way::Resuming;
        return false;
    }
    resetConverter(ch);
    ch->speed = 0;
    ch->fade = 0;  // fades in from silence
    return true;
}

// Where nothing of the engine is heard (its final copy to the device is off) and the channel plays
// fast enough, the converter reads the stream through the decimator; so does a channel that plays
// faster than the converter is made for, by the least factor that brings it there.
int EngineMix::decimationFor(double speed) const noexcept {
    const int least =
        speed > RateConverter::kTopSpeed ? static_cast<int>(std::ceil(speed / RateConverter::kTopSpeed)) : 1;
    if (clipUnit.active.load(std::memory_order_relaxed)) return least;
    return std::max(least, Decimator::factorFor(1.0 / speed));
}

int EngineMix::renderSource(MixChannel* ch, float* stereo, int frames, Hearing hearing) noexcept {
    const double speed = effectiveRate(ch->frequency.load(std::memory_order_relaxed)) / kMixRate;
    RenderWay* way = wayFor(ch, speed, hearing);
    if (way == &m_skip && !stereo) return m_skip.advance(*ch, speed, frames);
    return way ? way->render(*ch, speed, stereo, frames) : 0;
}

RenderWay* EngineMix::wayFor(MixChannel* ch, double speed, Hearing hearing) noexcept {
    using Way = RenderState::Way;
    RenderState& state = ch->render;
    if (hearing == Hearing::Unheard) state.way = Way::Skipping;
    if (state.silent() && (hearing != Hearing::Heard || !resume(ch))) return &m_skip;
    if (ch->stream->ended) return nullptr;
    if (const int factor = decimationFor(speed); factor != state.decimation) {
        // The converter starts afresh on its new input; one that was running fades in.
        state.decimation = factor;
        resetConverter(ch);
        if (ch->speed > 0) ch->fade = 0;
        ch->speed = 0;
    }
    // At exactly the mix rate, a converter started afresh at a whole frame would give back the
    // stream's frames (its filter aside, above 19 kHz): the channel copies them instead, and hands
    // over to the converter, with the frames it kept, once the rate moves.
    const double pos = ch->stream->pos;
    if (state.way == Way::Copying && speed != 1.0)
        startConverterFromCopy(ch);
    else if (state.way != Way::Copying && state.decimation == 1 && speed == 1.0 && ch->speed == 0 &&
             pos == std::floor(pos))
        state.way = Way::Copying;
    if (state.way == Way::Copying) return &m_copy;
    if (state.way == Way::Fresh) {
        ch->converter->restart(nullptr, 0, speed / state.decimation);
        state.way = Way::Converting;
    }
    return state.decimation > 1 ? static_cast<RenderWay*>(&m_decimate) : &m_convert;
}

void EngineMix::captureFft(const int16_t* stereo, int frames) noexcept {
    uint32_t w = m_fftWrite.load(std::memory_order_relaxed);
    for (int f = 0; f < frames; ++f) {
        float m = (static_cast<float>(stereo[2 * f]) + static_cast<float>(stereo[2 * f + 1])) / 65536.0f;
        m_fftRing[(w + static_cast<uint32_t>(f)) % kFftSize].store(m, std::memory_order_relaxed);
    }
    m_fftWrite.store(w + static_cast<uint32_t>(frames), std::memory_order_release);
}

}  // namespace snd
