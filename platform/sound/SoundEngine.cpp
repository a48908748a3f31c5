/*
 * Implements the user-interface side of the engine: handle tables for streams, channels, units and
 * effects, stamped with a per-Init tag, and MixCommand nodes posted to the mixer. Anything the
 * mixer may still touch is not deleted here when removed; it is handed to a node that owns it, and
 * collect() frees the nodes the mixer has retired. A StreamRec is reference counted by its table
 * entry and by its channel, so a closed stream lives on until the mixer gives its channel back.
 * Init builds reader, mixer, device and output; shutdown first detaches and drops output, device
 * and reader, then frees everything left.
 */
#include "platform/sound/SoundEngine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "platform/sound/Devices.h"
#include "platform/sound/MixOutput.h"
#include "platform/sound/SoundEngineImpl.h"

namespace snd {

namespace {

// A new tag at every Init keeps handles of an earlier Init, or of another instance, stale.
int nextTag() {
    static std::atomic<int> counter{0};
    // fetch_add returns the old count, so tags cycle 1..127 and are never 0: the 1st Init gets 1,
    // the 127th gets 127, the 128th gets 1 again.
    return counter.fetch_add(1) % 127 + 1;
}

// Times are 64-bit inside; the library's interface gives them as 32-bit milliseconds.
int toMsInt(int64_t ms) {
    // Negative times read as 0, and anything past INT_MAX milliseconds reads as INT_MAX.
    return static_cast<int>(std::clamp<int64_t>(ms, 0, std::numeric_limits<int>::max()));
}

}  // namespace

// ---------------------------------------------------------------- Impl housekeeping

void SoundEngine::Impl::releaseStream(StreamRec* rec) {
    // Only the last reference deletes. reader is null while shutdown frees its lists (it was reset
    // before them), hence the check.
    if (--rec->refs > 0) return;
    if (reader) reader->remove(rec->source.get());
    delete rec;
}

void SoundEngine::Impl::freeNode(MixCommand* c) {
    // The stream is read before the delete, because the delete frees the owned channel that holds
    // the pointer. The reference is dropped only once node and channel are gone.
    StreamRec* rec = c->ownedChannel ? c->ownedChannel->rec : nullptr;
    delete c;
    if (rec) releaseStream(rec);
}

void SoundEngine::Impl::collect() {
    // Before any Init there is no mixer and nothing to take.
    if (!mixer) return;
    MixCommand* c = mixer->takeRetired();
    while (c) {
        MixCommand* n = c->next;
        freeNode(c);
        c = n;
    }
}

void SoundEngine::Impl::removeChannel(MixChannel* ch) {
    // The handles go stale at once, but the channel and its effects are not deleted: the mixer may
    // still be mixing them. They are freed only when the RemoveChannel node comes back through
    // collect. liveChannels drops now, so a new channel may be played before the old one is freed.
    channels.remove(ch->handle, tag);
    auto* node = new MixCommand;
    node->type = MixCommand::RemoveChannel;
    for (FxSlot* fx : ch->uiFx) {
        effects.remove(fx->handle, tag);
        node->ownedFx.emplace_back(fx);
    }
    ch->uiFx.clear();
    // Cleared only if the stream still names this channel.
    if (ch->rec && ch->rec->channel == ch) ch->rec->channel = nullptr;
    node->ownedChannel.reset(ch);
    --liveChannels;
    post(node);
}

// A close while something sounds (the exit, a deck moved to another device) would stop the device
// mid-wave. Every sounding channel is paused first, which fades it out, and the close waits until
// the mixing has gone quiet and the device has played the fade (bounded, should the device stall).
// The manual backend mixes only when its caller renders, so there the close does not wait.
void SoundEngine::Impl::fadeOutBeforeClose() {
    if (device->drivesClientsDirectly()) return;
    bool sounding = false;
    channels.forEach([&](MixChannel* ch) {
        // Only channels not yet paused count, so a close with everything paused returns without
        // waiting.
        if (ch->uiPaused) return;
        ch->uiPaused = true;
        // uiPaused is this thread's copy (FX_Enable and this check read it); paused is what the
        // mixer reads.
        ch->paused.store(true, std::memory_order_release);
        sounding = true;
    });
    if (!sounding) return;
    output->wake();
    const auto deadline = stopDeadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(250));
    while (!output->resting() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The device's latency, clamped to 0..100 ms, lets the fade already handed over be played. For
    // example, 23.2 ms waits 23 200 µs.
    const double latency = std::clamp(device->latencyMs(), 0.0, 100.0);
    std::this_thread::sleep_until(stopDeadline(
        std::chrono::steady_clock::now() + std::chrono::microseconds(static_cast<long>(latency * 1000.0))));
}

void SoundEngine::Impl::shutdown() {
    if (!initialised) return;
    fadeOutBeforeClose();
    // Cleared after the fade, which still needs device and output, and before anything is freed.
    initialised = false;
    // Stop the mixing first: after detach no device callback and no render uses this instance.
    device->detach(output.get());
    output.reset();
    DeviceManager::instance().release(device);
    device = nullptr;
    reader.reset();

    auto freeList = [&](MixCommand* c) {
        while (c) {
            MixCommand* n = c->next;
            freeNode(c);
            c = n;
        }
    };
    // What the mixer holds first: it still points at channels that the pending nodes may free.
    freeList(mixer->takeHeld());
    // Retired nodes come before pending ones. Pending nodes never reached the mixer, so a
    // RemoveChannel among them frees its channel here.
    freeList(mixer->takeRetired());
    freeList(mixer->takePending());

    // Nothing mixes any more, so effects and channels still registered are deleted directly. Each
    // channel deleted drops its stream reference.
    effects.forEach([](FxSlot* fx) { delete fx; });
    effects.clear();
    // Channels are copied out and the table cleared before deleting, so forEach never walks
    // entries being freed.
    std::vector<MixChannel*> chans;
    channels.forEach([&](MixChannel* ch) { chans.push_back(ch); });
    channels.clear();
    for (MixChannel* ch : chans) {
        StreamRec* rec = ch->rec;
        delete ch;
        if (rec) releaseStream(rec);
    }
    std::vector<StreamRec*> recs;
    streams.forEach([&](StreamRec* r) { recs.push_back(r); });
    streams.clear();
    // Drops each stream's table reference; references held by channels were dropped above, so this
    // frees every remaining record.
    for (StreamRec* r : recs) releaseStream(r);
    // The FFT and clip units are members of the mixer and go with mixer.reset(); only user units
    // are deleted here.
    units.forEach([&](DspUnit* u) {
        if (u->kind == DspUnit::User) delete u;
    });
    units.clear();
    mixer.reset();
    liveChannels = 0;
    fftHandle = clipHandle = 0;
    spectrum.clear();
}

// ---------------------------------------------------------------- instance

SoundEngine::SoundEngine() : d(std::make_unique<Impl>()) {
    // The device list is made before any engine, so it is destroyed after every engine closed.
    DeviceManager::instance();
}

SoundEngine::~SoundEngine() {
    // Safe to repeat: shutdown returns at once when not initialised.
    Close();
}

bool SoundEngine::isInitialised() const {
    return d->initialised;
}

bool SoundEngine::SetBufferSize(int ms) {
    if (d->initialised) return false;
    // Only before Init, clamped to 1..1000 ms: 0 becomes 1, 5000 becomes 1000. It is kept through
    // Close, so it holds for every later Init.
    d->bufferMs = std::clamp(ms, 1, 1000);
    return true;
}

bool SoundEngine::SetDriver(int index) {
    if (d->initialised) return false;
    // Stored unchecked; only the next Init's acquire uses it.
    d->driver = index;
    return true;
}

int SoundEngine::GetNumDrivers() {
    return DeviceManager::instance().count();
}

std::string SoundEngine::GetDriverName(int index) {
    return DeviceManager::instance().name(index);
}

bool SoundEngine::Init(int, int maxChannels, unsigned) {
    // The mix rate and flags are ignored. A running instance is closed first, so a second Init
    // restarts with a new tag and makes every earlier handle stale.
    Close();
    Impl& m = *d;
    m.tag = nextTag();
    m.maxChannels = std::clamp(maxChannels, 1, 1024);
    m.reader = std::make_unique<StreamReader>();
    m.mixer = std::make_unique<EngineMix>(m.maxChannels, m.reader.get());
    m.device = DeviceManager::instance().acquire(m.driver, m.bufferMs);
    if (m.device->drivesClientsDirectly())
        m.output = std::make_unique<DirectOutput>(*m.mixer);
    else
        m.output = std::make_unique<DeviceOutput>(*m.mixer, *m.device);
    // On a failed attach, what was built is undone and initialised stays false. The tag has still
    // moved on.
    if (!m.device->attach(m.output.get())) {
        m.output.reset();
        DeviceManager::instance().release(m.device);
        m.device = nullptr;
        m.reader.reset();
        m.mixer.reset();
        return false;
    }
    // The built-in units get handles in the same table as user units, so DSP_SetActive finds both.
    // DSP_Free refuses them by kind.
    m.fftHandle = m.units.insert(&m.mixer->fftUnit, m.tag);
    m.clipHandle = m.units.insert(&m.mixer->clipUnit, m.tag);
    m.initialised = true;
    return true;
}

void SoundEngine::Close() {
    d->shutdown();
}

// ---------------------------------------------------------------- streams

int SoundEngine::Stream_Open(const std::string& path, unsigned mode, int offset, int length) {
    Impl& m = *d;
    m.lastRefusal = OpenRefusal::None;
    // offset <= 0 and length 0 are the only values taken. lastRefusal stays None for these
    // refusals and for an uninitialised instance.
    if (!m.initialised || offset > 0 || length != 0) return 0;
    m.collect();
    auto source = StreamSource::open(path, mode, &m.lastRefusal);
    if (!source) return 0;
    auto* rec = new StreamRec;
    rec->source = std::move(source);
    int h = m.streams.insert(rec, m.tag);
    // A 0 handle means the table did not take the record, so it is freed here.
    if (!h) delete rec;
    return h;
}

int SoundEngine::Stream_PlayEx(int, int stream, int, bool paused) {
    Impl& m = *d;
    if (!m.initialised) return 0;
    m.collect();
    StreamRec* rec = m.streams.find(stream, m.tag);
    if (!rec) return 0;
    // A stream has one channel: playing it again only sets its pause and returns the same handle.
    if (rec->channel) {
        SetPaused(rec->channel->handle, paused);
        return rec->channel->handle;
    }
    if (m.liveChannels >= m.maxChannels) return 0;
    auto converter = std::make_unique<RateConverter>(rec->source->channels());
    if (!converter->valid()) return 0;
    auto* ch = new MixChannel;
    ch->converter = std::move(converter);
    ch->decimator = std::make_unique<Decimator>(rec->source->channels());
    // Zero-filled, kCopyHistory frames per source channel, so a stereo stream gets 2 ×
    // kCopyHistory floats.
    ch->history.assign(static_cast<size_t>(kCopyHistory) * static_cast<size_t>(rec->source->channels()),
                       0.0f);
    ch->stream = rec->source.get();
    ch->rec = rec;
    ch->frequency.store(rec->source->rate());
    ch->paused.store(paused);
    ch->uiPaused = paused;
    ch->handle = m.channels.insert(ch, m.tag);
    if (!ch->handle) {
        delete ch;
        return 0;
    }
    // The stream reference and the back-pointer are taken only after the handle insert succeeds,
    // so the failure path above has nothing to undo.
    ++rec->refs;
    rec->channel = ch;
    ++m.liveChannels;
    auto* node = new MixCommand;
    node->type = MixCommand::AddChannel;
    node->channel = ch;
    m.post(node);
    m.reader->add(rec->source.get());
    m.output->wake();
    return ch->handle;
}

bool SoundEngine::Stream_Stop(int stream) {
    Impl& m = *d;
    if (!m.initialised) return false;
    m.collect();
    StreamRec* rec = m.streams.find(stream, m.tag);
    if (!rec) return false;
    if (rec->channel) m.removeChannel(rec->channel);
    // The stream stays open and is rewound to frame 0. The reader is kicked to refill from the
    // start.
    rec->source->requestSeek(0);
    m.reader->kick();
    m.output->wake();
    return true;
}

bool SoundEngine::Stream_Close(int stream) {
    Impl& m = *d;
    if (!m.initialised) return false;
    m.collect();
    // Removed from the table first, so the handle is stale even while the record lives on through
    // its channel's reference.
    StreamRec* rec = m.streams.remove(stream, m.tag);
    if (!rec) return false;
    if (rec->channel) m.removeChannel(rec->channel);
    // The reader lets go now; the mixer may still hold the stream until it returns the channel.
    m.reader->remove(rec->source.get());
    m.releaseStream(rec);
    return true;
}

int SoundEngine::Stream_GetTime(int stream) {
    Impl& m = *d;
    StreamRec* rec = m.initialised ? m.streams.find(stream, m.tag) : nullptr;
    if (!rec) return 0;
    // Truncated: frame 44 101 at 44 100 Hz gives 1000 ms.
    return toMsInt(rec->source->visibleFrame() * 1000 / rec->source->rate());
}

bool SoundEngine::Stream_SetTime(int stream, int ms) {
    Impl& m = *d;
    StreamRec* rec = m.initialised ? m.streams.find(stream, m.tag) : nullptr;
    if (!rec) return false;
    // Rounded up, so the time read back is the time set.
    const int64_t rate = rec->source->rate();
    // Negative times seek to 0. 1 ms at 44 100 Hz gives (44 100 + 999) / 1000 = 45 frames, read
    // back as 45 000 / 44 100 = 1 ms. Truncating would give 44 frames, read back as 0.
    const int64_t frame = (static_cast<int64_t>(std::max(ms, 0)) * rate + 999) / 1000;
    rec->source->requestSeek(frame);
    m.reader->kick();
    m.output->wake();
    return true;
}

int SoundEngine::Stream_GetLengthMs(int stream) {
    Impl& m = *d;
    StreamRec* rec = m.initialised ? m.streams.find(stream, m.tag) : nullptr;
    return rec ? toMsInt(rec->source->lengthMs()) : 0;
}

bool SoundEngine::lengthKnown(int stream) {
    Impl& m = *d;
    StreamRec* rec = m.initialised ? m.streams.find(stream, m.tag) : nullptr;
    // Stale or 0 handles report true.
    return !rec || rec->source->lengthKnown();
}

int64_t SoundEngine::convertedFrames() const {
    // The mixer exists only while initialised.
    return d->initialised ? d->mixer->convertedFrames() : 0;
}

int64_t SoundEngine::decimatedFrames() const {
    return d->initialised ? d->mixer->decimatedFrames() : 0;
}

int64_t SoundEngine::decodedFrames(int stream) {
    Impl& m = *d;
    StreamRec* rec = m.initialised ? m.streams.find(stream, m.tag) : nullptr;
    return rec ? rec->source->decodedFrames() : 0;
}

const char* SoundEngine::lastOpenRefusal() const {
    return refusalText(d->lastRefusal);
}

void SoundEngine::useLightResampler(bool light) {
    d->lightResampler = light;
}

// ---------------------------------------------------------------- channels

bool SoundEngine::SetPaused(int channel, bool paused) {
    Impl& m = *d;
    MixChannel* ch = m.initialised ? m.channels.find(channel, m.tag) : nullptr;
    if (!ch) return false;
    // Both copies are set, as in fadeOutBeforeClose. Waking the output lets a resting mixer notice
    // an unpause.
    ch->uiPaused = paused;
    ch->paused.store(paused, std::memory_order_release);
    m.output->wake();
    return true;
}

bool SoundEngine::SetVolume(int channel, int volume) {
    Impl& m = *d;
    MixChannel* ch = m.initialised ? m.channels.find(channel, m.tag) : nullptr;
    if (!ch) return false;
    // Out of range values are clamped, not refused: 300 becomes 255.
    ch->volume.store(std::clamp(volume, 0, 255), std::memory_order_relaxed);
    return true;
}

bool SoundEngine::SetPan(int channel, int pan) {
    Impl& m = *d;
    MixChannel* ch = m.initialised ? m.channels.find(channel, m.tag) : nullptr;
    if (!ch) return false;
    ch->pan.store(std::clamp(pan, 0, 255), std::memory_order_relaxed);
    return true;
}

bool SoundEngine::SetFrequency(int channel, int hz) {
    Impl& m = *d;
    MixChannel* ch = m.initialised ? m.channels.find(channel, m.tag) : nullptr;
    // 0 and negative rates are refused; the value is stored as given.
    if (!ch || hz < 1) return false;
    ch->frequency.store(hz, std::memory_order_relaxed);
    return true;
}

int SoundEngine::GetFrequency(int channel) {
    Impl& m = *d;
    MixChannel* ch = m.initialised ? m.channels.find(channel, m.tag) : nullptr;
    return ch ? ch->frequency.load(std::memory_order_relaxed) : 0;
}

bool SoundEngine::GetCurrentLevels(int channel, float* left, float* right) {
    Impl& m = *d;
    MixChannel* ch = m.initialised ? m.channels.find(channel, m.tag) : nullptr;
    // The peak since the side was last read; when nothing was mixed since, the last reading stands,
    // unless the channel has fallen silent.
    auto take = [ch](std::atomic<float>& peak, float& last) {
        // Taking the peak leaves -1, meaning nothing mixed since this read.
        const float v = peak.exchange(-1.0f, std::memory_order_relaxed);
        if (v >= 0)
            last = std::min(v, 1.0f);
        else if (!ch->audible.load(std::memory_order_relaxed))
            last = 0;
        return last;
    };
    float l = 0, r = 0;
    // A null pointer skips that side, leaving its peak untaken. The result is true for a live
    // channel even when both pointers are null.
    if (ch && left) l = take(ch->peakLeft, ch->lastLeft);
    if (ch && right) r = take(ch->peakRight, ch->lastRight);
    if (left) *left = l;
    if (right) *right = r;
    return ch != nullptr;
}

}  // namespace snd
