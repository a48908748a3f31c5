/*
 * Mixes every linked channel's stream into blocks of 16-bit stereo on whichever thread calls
 * process, running a chain of units sorted by priority: the channel mix, user callbacks, the
 * spectrum capture and the final copy to the output. Structural changes arrive as command nodes on
 * a lock-free stack. They are drained at the start of each process or prepareManual call and then
 * passed to m_retired. Each channel is resampled to the mix rate, with effects applied and gain
 * ramped and panned, before its peak levels are stored. m_blockSeq is odd while a process call
 * runs, so other threads can wait for a block boundary.
 */
#include "platform/sound/MixThread.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/sound/StreamReader.h"
#include "platform/sound/StreamSource.h"

namespace snd {

namespace {

// Saturates instead of wrapping: 1.0 scales to 32768, which is clamped to 32767, while 0.5 gives
// 16384.
inline int16_t toPcm16(float x) noexcept {
    float v = x * 32768.0f;
    if (v >= 32767.0f) return 32767;
    if (v <= -32768.0f) return -32768;
    return static_cast<int16_t>(std::lrint(v));
}

// Balance law: both middle values play both sides at full level; the ends silence the other side.
inline float panLeft(int pan) noexcept {
    // From 0 to 128 the left side is at full level; above that it falls linearly, so pan 191 gives
    // 64/127 ≈ 0.50 and pan 255 gives 0.
    return pan <= 128 ? 1.0f : static_cast<float>(255 - pan) / 127.0f;
}
inline float panRight(int pan) noexcept {
    // Mirror of panLeft: full from 127 upward, while pan 64 gives 64/127 ≈ 0.50 and pan 0 gives 0.
    return pan >= 127 ? 1.0f : static_cast<float>(pan) / 127.0f;
}

inline double effectiveRate(int hz) noexcept {
    return std::clamp(static_cast<double>(hz), kMinRate, kMaxRate);
}

}  // namespace

// Keeps at least one channel slot and room for kMaxUnits plus the three built-in units. The
// scratch buffers each hold one stereo block of kMaxBlock frames, and m_zeros is one chunk of
// silent input.
MixThread::MixThread(int maxChannels, StreamReader* reader)
    : m_reader(reader),
      m_channels(static_cast<size_t>(std::max(1, maxChannels)), nullptr),
      m_units(kMaxUnits + 3, nullptr),
      m_mix(kMaxBlock * 2),
      m_chan(kMaxBlock * 2),
      m_srcOut(kMaxBlock * 2),
      m_dry(kMaxBlock * 2),
      m_processed(kMaxBlock * 2),
      m_zeros(kChunkFrames * 2, 0.0f) {
    // A copyFftInput call before the first capture therefore reads silence.
    for (auto& v : m_fftRing) v.store(0.0f, std::memory_order_relaxed);
    // Sound-library order: the channels are mixed at 100, the FFT looks at 900, the final copy to
    // the device is at 1000; user units sort in between by their priority.
    m_channelMixUnit.kind = DspUnit::ChannelMix;
    m_channelMixUnit.priority = 100;
    m_channelMixUnit.active.store(true);
    // The FFT unit is not marked active, so it captures nothing until something sets its active
    // flag.
    fftUnit.kind = DspUnit::Fft;
    fftUnit.priority = 900;
    clipUnit.kind = DspUnit::ClipAndCopy;
    clipUnit.priority = 1000;
    clipUnit.active.store(true);
    // m_units stays sorted by ascending priority, and apply inserts user units to keep it so.
    m_units[0] = &m_channelMixUnit;
    m_units[1] = &fftUnit;
    m_units[2] = &clipUnit;
    m_unitCount = 3;
}

MixThread::~MixThread() = default;

// process increments m_blockSeq once on entry and once on exit, so an odd value means a call is in
// progress. This returns at once on an even value; otherwise it polls every 50 µs until that call
// has finished.
void MixThread::waitBlockBoundary() const noexcept {
    uint64_t s = m_blockSeq.load(std::memory_order_seq_cst);
    if ((s & 1) == 0) return;
    while (m_blockSeq.load(std::memory_order_seq_cst) == s)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
}

void MixThread::copyFftInput(float* out) const noexcept {
    // m_fftWrite is the next slot to be written, which is the oldest sample, so out is filled from
    // oldest to newest. The acquire pairs with the release in captureFft.
    uint32_t w = m_fftWrite.load(std::memory_order_acquire);
    for (int i = 0; i < kFftSize; ++i)
        out[i] = m_fftRing[(w + static_cast<uint32_t>(i)) % kFftSize].load(std::memory_order_relaxed);
}

void MixThread::drainCommands() noexcept {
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
        apply(fifo);
        // Every taken node is retired, including ones apply ignored, so each one still goes back
        // to be freed.
        m_retired.push(fifo);
        fifo = n;
    }
}

void MixThread::apply(MixCommand* c) noexcept {
    switch (c->type) {
        case MixCommand::AddChannel:
            // When all channel slots are taken, the command links nothing.
            if (m_channelCount < static_cast<int>(m_channels.size()))
                m_channels[m_channelCount++] = c->channel;
            break;
        case MixCommand::RemoveChannel: {
            MixChannel* ch = c->ownedChannel.get();
            auto end = m_channels.begin() + m_channelCount;
            auto it = std::find(m_channels.begin(), end, ch);
            if (it != end) {
                // Shifting down, instead of swapping in the last entry, keeps the remaining
                // channels in their mixing order.
                std::move(it + 1, end, it);
                --m_channelCount;
            }
            break;
        }
        case MixCommand::AddUnit:
            if (m_unitCount < static_cast<int>(m_units.size())) {
                int i = m_unitCount;
                // Steps back only past strictly higher priorities, so equal priorities keep their
                // posting order. For example, adding 500 to [100, 900, 1000] gives [100, 500, 900,
                // 1000].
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
        case MixCommand::AddEffect:
            if (c->channel->fxCount < kMaxEffectsPerChannel) c->channel->fx[c->channel->fxCount++] = c->fx;
            break;
        case MixCommand::RemoveEffects:
            // Only unlinks the slots; the objects stay alive in the node's ownedFx until they are
            // freed with it.
            c->channel->fxCount = 0;
            break;
    }
}

void MixThread::applySeeks() noexcept {
    for (int i = 0; i < m_channelCount; ++i) {
        MixChannel* ch = m_channels[i];
        StreamSource* s = ch->stream;
        // A pending seek clears the resampler's and the effects' state, so no sound from the old
        // position carries over.
        if (s->takeSeek()) {
            if (ch->src) src_reset(ch->src);
            for (int k = 0; k < ch->fxCount; ++k) ch->fx[k]->effect->reset();
        }
        s->dropStale();
    }
}

// Before a manual render, this waits up to 5 s for the reader to buffer enough for every channel
// that is playing. Paused, ended or exhausted channels are skipped, as are those with a negative
// buffered count.
void MixThread::prepareManual(int frames) noexcept {
    drainCommands();
    applySeeks();
    m_reader->kick();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        bool ready = true;
        for (int i = 0; i < m_channelCount && ready; ++i) {
            MixChannel* ch = m_channels[i];
            StreamSource* s = ch->stream;
            if (ch->paused.load(std::memory_order_acquire) || s->ended || s->exhausted) continue;
            long have = s->buffered();
            if (have < 0) continue;
            double speed = effectiveRate(ch->frequency.load(std::memory_order_relaxed)) / kMixRate;
            // The resampler reads a little ahead of what it plays.
            long need = static_cast<long>(std::ceil(frames * speed + 256 * std::max(1.0, speed) + 64));
            // Capped at kChunks − 2 chunks, so a large block or a high speed cannot demand more
            // than that many chunks.
            need = std::min<long>(need, static_cast<long>(kChunks - 2) * kChunkFrames);
            if (have < need) ready = false;
        }
        // Past the deadline it renders anyway, and a channel still short plays silence for the
        // frames it lacks.
        if (ready || std::chrono::steady_clock::now() > deadline) return;
        m_reader->kick();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        // Seeks posted during the wait take effect before the buffer levels are checked again.
        applySeeks();
    }
}

void MixThread::process(int16_t* out, int frames) noexcept {
    // Commands are drained once per call, not once per sub-block. The reader is kicked afterwards
    // so it can refill what was consumed.
    m_blockSeq.fetch_add(1, std::memory_order_seq_cst);
    drainCommands();
    while (frames > 0) {
        int n = std::min(frames, kMaxBlock);
        processBlock(out, n);
        out += 2 * n;
        frames -= n;
    }
    m_blockSeq.fetch_add(1, std::memory_order_seq_cst);
    m_reader->kick();
}

// m_dry holds the channel mix before any user unit runs, while processed points to whichever
// buffer the latest unit produced. If no active ClipAndCopy unit is reached, the output is
// silence.
void MixThread::processBlock(int16_t* out, int frames) noexcept {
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
                    // A non-null return replaces the buffer that later units, and the final copy,
                    // read.
                    if (r) processed = static_cast<int16_t*>(r);
                }
                break;
            case DspUnit::Fft:
                // Captures what the units sorted below 900 have made of the mix.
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

void MixThread::mixChannels(int frames) noexcept {
    const size_t samples = static_cast<size_t>(frames) * 2;
    std::fill_n(m_mix.data(), samples, 0.0f);
    // Seeks are applied here so a channel seeked since the last block renders from its new
    // position.
    applySeeks();
    for (int i = 0; i < m_channelCount; ++i) {
        MixChannel* ch = m_channels[i];
        StreamSource* s = ch->stream;
        if (ch->paused.load(std::memory_order_acquire) || s->ended) {
            ch->levelLeft.store(0, std::memory_order_relaxed);
            ch->levelRight.store(0, std::memory_order_relaxed);
            s->publish();
            continue;
        }
        int got = renderChannel(ch, frames);
        // Frames the stream could not supply (the reader is behind, or the end was cut) are zeroed
        // so they add nothing to the mix.
        std::fill(m_chan.begin() + 2 * got, m_chan.begin() + static_cast<long>(samples), 0.0f);
        for (int k = 0; k < ch->fxCount; ++k) ch->fx[k]->effect->process(m_chan.data(), frames);

        const float vol =
            static_cast<float>(std::clamp(ch->volume.load(std::memory_order_relaxed), 0, 255)) / 255.0f;
        const int pan = std::clamp(ch->pan.load(std::memory_order_relaxed), 0, 255);
        const float gl = vol * panLeft(pan), gr = vol * panRight(pan);
        // On a channel's first block the gain starts at its target, without ramping up from zero.
        if (ch->gainLeft < 0) {
            ch->gainLeft = gl;
            ch->gainRight = gr;
        }
        // Ramp gain changes over the block so fader moves do not click.
        const float dl = (gl - ch->gainLeft) / static_cast<float>(frames);
        const float dr = (gr - ch->gainRight) / static_cast<float>(frames);
        float l = ch->gainLeft, r = ch->gainRight, peakL = 0, peakR = 0;
        for (int f = 0; f < frames; ++f) {
            l += dl;
            r += dr;
            float a = m_chan[2 * f] * l, b = m_chan[2 * f + 1] * r;
            m_mix[2 * f] += a;
            m_mix[2 * f + 1] += b;
            peakL = std::max(peakL, std::fabs(a));
            peakR = std::max(peakR, std::fabs(b));
        }
        ch->gainLeft = gl;
        ch->gainRight = gr;
        // The stored levels are capped at 1.0 even when the gains push a side louder.
        ch->levelLeft.store(std::min(peakL, 1.0f), std::memory_order_relaxed);
        ch->levelRight.store(std::min(peakR, 1.0f), std::memory_order_relaxed);
        s->publish();
    }
}

int MixThread::renderChannel(MixChannel* ch, int frames) noexcept {
    StreamSource* s = ch->stream;
    const int nch = s->channels();
    // ratio is output frames per input frame: if the channel's rate is half of kMixRate, the ratio
    // is 2.
    const double ratio = kMixRate / effectiveRate(ch->frequency.load(std::memory_order_relaxed));
    src_set_ratio(ch->src, ratio);
    // Stereo renders straight into m_chan, while mono renders into m_srcOut and is duplicated
    // afterwards.
    float* out = (nch == 2) ? m_chan.data() : m_srcOut.data();
    long produced = 0;
    while (produced < frames) {
        const float* in = nullptr;
        long avail = s->peek(&in);
        bool zeros = false;
        if (avail == 0) {
            if (!s->exhausted) break;  // the reader is behind: silence, and the position waits
            in = m_zeros.data();       // past the end: let the resampler play out its last input
            avail = kChunkFrames;
            zeros = true;
        }
        SRC_DATA d{};
        d.data_in = in;
        d.input_frames = avail;
        d.data_out = out + produced * nch;
        d.output_frames = frames - produced;
        d.src_ratio = ratio;
        d.end_of_input = 0;
        // The loop also ends when the converter fails or stops making progress.
        if (src_process(ch->src, &d) != 0) break;
        // The silent padding is not consumed from the stream.
        if (!zeros) s->consume(d.input_frames_used);
        produced += d.output_frames_gen;
        if (d.input_frames_used == 0 && d.output_frames_gen == 0) break;
    }
    // The position counts input frames: 512 output frames at ratio 2 advance it by 256.
    s->pos += static_cast<double>(produced) / ratio;
    const double end = static_cast<double>(s->frames());
    if (s->exhausted && s->pos >= end) {
        // Cut what lies beyond the end and stop there.
        long keep = produced - static_cast<long>(std::ceil((s->pos - end) * ratio));
        produced = std::clamp<long>(keep, 0, produced);
        s->pos = end;
        s->ended = true;
    }
    if (nch == 1) {
        for (long f = 0; f < produced; ++f) m_chan[2 * f] = m_chan[2 * f + 1] = m_srcOut[f];
    }
    return static_cast<int>(produced);
}

void MixThread::captureFft(const int16_t* stereo, int frames) noexcept {
    uint32_t w = m_fftWrite.load(std::memory_order_relaxed);
    for (int f = 0; f < frames; ++f) {
        // The sides are averaged and scaled to [−1, 1): two samples of 16384 give 0.5.
        float m = (static_cast<float>(stereo[2 * f]) + static_cast<float>(stereo[2 * f + 1])) / 65536.0f;
        m_fftRing[(w + static_cast<uint32_t>(f)) % kFftSize].store(m, std::memory_order_relaxed);
    }
    // Published only after the samples are stored, so a reader acquiring the index sees them.
    m_fftWrite.store(w + static_cast<uint32_t>(frames), std::memory_order_release);
}

}  // namespace snd
