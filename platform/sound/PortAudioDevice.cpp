#include "platform/sound/PortAudioDevice.h"

#include <portaudio.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "foundation/Realtime.h"
#include "platform/sound/Devices.h"
#include "platform/sound/RealtimeScheduling.h"
#include "platform/sound/SoundConfig.h"

namespace snd {

// The callback's way to its device. Freed once the stream is closed; kept for ever when the stream
// was abandoned, since its callback may still come.
struct PortAudioLink {
    std::atomic<PortAudioDevice*> device;
    std::atomic<int> inside{0};               // callbacks running now
    std::atomic<ThreadId> callbackThread{0};  // the thread of the first callback; 0 before it
};

namespace {
std::atomic<int> gAbandoned{0};
// The host interfaces (by PortAudio's host number, one bit each) on which a stream was abandoned.
// Such a host's state is unsound for the rest of the run: opening a new stream on it after its
// server went astray can fail inside the host library in a way that aborts the program. A device
// on it then no longer starts, and the silent stand-in takes its place.
std::atomic<unsigned> gAbandonedHosts{0};

unsigned hostBit(int paIndex) {
    const PaDeviceInfo* info = Pa_GetDeviceInfo(paIndex);
    return info && info->hostApi >= 0 && info->hostApi < 32 ? 1u << info->hostApi : 0u;
}

// A stop and close on their own thread, and whether they have ended.
struct StopJob {
    PaStream* stream = nullptr;
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    bool abandoned = false;
};
}  // namespace

struct PortAudioCallback {
    static int run(const void*, void* out, unsigned long frames, const PaStreamCallbackTimeInfo*,
                   PaStreamCallbackFlags flags, void* user) {
        // The whole callback is the mixing thread's, held to its contract.
        const rt::MixingScope mixing;
        auto* link = static_cast<PortAudioLink*>(user);
        link->inside.fetch_add(1, std::memory_order_seq_cst);
        // Says which thread it is, once, for the start to give it real-time scheduling.
        if (link->callbackThread.load(std::memory_order_relaxed) == 0)
            link->callbackThread.store(currentThreadId(), std::memory_order_release);
        PortAudioDevice* dev = link->device.load(std::memory_order_seq_cst);
        if (!dev) {
            // Abandoned: silence, and the stream is asked to end.
            std::memset(out, 0, frames * 2 * sizeof(int16_t));
            link->inside.fetch_sub(1, std::memory_order_seq_cst);
            return paAbort;
        }
        if (flags & paOutputUnderflow) dev->countUnderrun();
        dev->mixClients(static_cast<int16_t*>(out), static_cast<int>(frames));
        link->inside.fetch_sub(1, std::memory_order_seq_cst);
        return paContinue;
    }
};

PortAudioDevice::PortAudioDevice(int paIndex, double latencyMs) : m_paIndex(paIndex), m_wantedMs(latencyMs) {}

PortAudioDevice::~PortAudioDevice() {
    stop();
}

bool PortAudioDevice::start() {
    if (m_stream) return true;
    const PaDeviceInfo* info = Pa_GetDeviceInfo(m_paIndex);
    if (!info || info->maxOutputChannels < 2) return false;
    if ((gAbandonedHosts.load() & hostBit(m_paIndex)) != 0) return false;
    PaStreamParameters p{};
    p.device = m_paIndex;
    p.channelCount = 2;
    p.sampleFormat = paInt16;
    p.suggestedLatency = std::max(m_wantedMs / 1000.0, info->defaultLowOutputLatency);
    m_link = new PortAudioLink;
    m_link->device.store(this);
    if (Pa_OpenStream(&m_stream, nullptr, &p, kMixRate, paFramesPerBufferUnspecified, paClipOff,
                      &PortAudioCallback::run, m_link) != paNoError) {
        m_stream = nullptr;
        delete m_link;
        m_link = nullptr;
        return false;
    }
    if (Pa_StartStream(m_stream) != paNoError) {
        Pa_CloseStream(m_stream);
        m_stream = nullptr;
        delete m_link;
        m_link = nullptr;
        return false;
    }
    scheduleCallbackThread();
    return true;
}

void PortAudioDevice::scheduleCallbackThread() {
    // The engines mix on the stream's callback thread, which the sound library made. The first
    // callback comes at once as a stream starts, or within a period of the server's: a stream whose
    // first callback is later than this goes on at normal priority.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFirstCallbackWaitMs);
    ThreadId thread = 0;
    while ((thread = m_link->callbackThread.load(std::memory_order_acquire)) == 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (thread != 0) requestRealtime(thread, kRtDevicePriority);
}

void PortAudioDevice::stop() {
    if (!m_stream) return;
    auto job = std::make_shared<StopJob>();
    job->stream = m_stream;
    m_stream = nullptr;
    std::thread([job] {
        Pa_StopStream(job->stream);
        {
            // A stream abandoned before its stop came back is left unclosed: the server it
            // belongs to went astray, and closing it can fail hard.
            std::lock_guard<std::mutex> hold(job->lock);
            if (job->abandoned) return;
        }
        Pa_CloseStream(job->stream);
        std::lock_guard<std::mutex> hold(job->lock);
        job->done = true;
        job->ended.notify_all();
    }).detach();
    PortAudioLink* link = std::exchange(m_link, nullptr);
    {
        std::unique_lock<std::mutex> hold(job->lock);
        const auto deadline =
            stopDeadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(kStopDeadlineMs));
        if (job->ended.wait_until(hold, deadline, [&] { return job->done; })) {
            delete link;
            return;
        }
        job->abandoned = true;
    }
    // Abandoned: from here its callback gives silence without reaching this device. One that is
    // mixing now is let finish first (a mix never blocks), within a bound of its own. The link
    // stays for the callback, which may still come.
    gAbandoned.fetch_add(1);
    gAbandonedHosts.fetch_or(hostBit(m_paIndex));
    link->device.store(nullptr, std::memory_order_seq_cst);
    const auto deadline = stopDeadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(200));
    while (link->inside.load(std::memory_order_seq_cst) != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

double PortAudioDevice::latencyMs() const {
    const PaStreamInfo* info = m_stream ? Pa_GetStreamInfo(m_stream) : nullptr;
    return info ? info->outputLatency * 1000.0 : 0.0;
}

int PortAudioDevice::abandonedStreams() {
    return gAbandoned.load();
}

}  // namespace snd
