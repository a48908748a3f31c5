#include "platform/sound/ClockDevice.h"

#include <pthread.h>
#include <sndfile.h>

#include <algorithm>

#include "platform/sound/RealtimeScheduling.h"
#include "platform/sound/SoundConfig.h"

namespace snd {

namespace {
// About 3 s of sound may wait for the disk.
constexpr uint32_t kFileRingFrames = 1u << 17;
constexpr auto kWriterInterval = std::chrono::milliseconds(20);
}  // namespace

ClockDevice::ClockDevice(std::string wavPath, int periodFrames)
    : m_wavPath(std::move(wavPath)),
      m_period(periodFrames),
      m_buffer(static_cast<size_t>(periodFrames) * 2) {}

ClockDevice::~ClockDevice() {
    stop();
    if (m_wav) sf_close(m_wav);
}

bool ClockDevice::start() {
    if (m_thread.joinable()) return true;
    if (!m_wavPath.empty() && !m_wav) {
        SF_INFO info{};
        info.samplerate = kMixRate;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        m_wav = sf_open(m_wavPath.c_str(), SFM_WRITE, &info);
        // The header stays valid after every write, so the file is complete whenever it is read.
        if (m_wav) sf_command(m_wav, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
    }
    if (m_wav) {
        m_fileCapacity = kFileRingFrames;
        m_fileRing.assign(static_cast<size_t>(m_fileCapacity) * 2, 0);
        m_writerStop.store(false);
        m_writer = std::thread([this] { writeFile(); });
    }
    m_stop.store(false);
    m_thread = std::thread([this] { run(); });
    return true;
}

void ClockDevice::stop() {
    if (!m_thread.joinable()) return;
    m_stop.store(true);
    m_wake.post();
    m_thread.join();
    if (m_writer.joinable()) {
        m_writerStop.store(true);
        m_writer.join();  // writes what is left
    }
}

double ClockDevice::latencyMs() const {
    // A period is mixed when the one before it starts to play, and plays to its end a period later.
    return 2000.0 * m_period / kMixRate;
}

void ClockDevice::emit(const int16_t* pcm, long frames) noexcept {
    const uint32_t w = m_fileWrite.load(std::memory_order_relaxed);
    const uint32_t free = m_fileCapacity - (w - m_fileRead.load(std::memory_order_acquire));
    const uint32_t n = std::min<uint32_t>(free, static_cast<uint32_t>(frames));
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t k = (w + i) & (m_fileCapacity - 1);
        m_fileRing[2 * k] = pcm[2 * i];
        m_fileRing[2 * k + 1] = pcm[2 * i + 1];
    }
    m_fileWrite.store(w + n, std::memory_order_release);
}

void ClockDevice::drainToFile() {
    uint32_t r = m_fileRead.load(std::memory_order_relaxed);
    const uint32_t w = m_fileWrite.load(std::memory_order_acquire);
    while (r != w) {
        const uint32_t at = r & (m_fileCapacity - 1);
        const uint32_t n = std::min(w - r, m_fileCapacity - at);
        sf_writef_short(m_wav, &m_fileRing[2 * static_cast<size_t>(at)], n);
        r += n;
        m_fileRead.store(r, std::memory_order_release);
    }
}

void ClockDevice::writeFile() {
    pthread_setname_np(pthread_self(), "snd-capture");
    while (!m_writerStop.load(std::memory_order_relaxed)) {
        std::this_thread::sleep_for(kWriterInterval);
        drainToFile();
    }
    drainToFile();
}

ClockDevice::Clock::time_point ClockDevice::rest(Clock::time_point next) {
    // A client that wakes posts after it stopped resting, so a post left from earlier is dropped
    // before looking, and one that comes after the look ends the wait.
    while (m_wake.tryWait()) {
    }
    if (!clientsResting()) return next;
    std::fill(m_buffer.begin(), m_buffer.end(), int16_t{0});
    for (;;) {
        m_wake.waitFor(1000);
        const bool stop = m_stop.load(std::memory_order_relaxed);
        const bool resting = stop || clientsResting();
        if (m_wav) {
            // The file keeps time: the silence of the wait, in whole frames.
            const double waited = std::chrono::duration<double>(Clock::now() - next).count();
            long frames = std::max(0L, static_cast<long>(waited * kMixRate));
            next += std::chrono::nanoseconds(
                static_cast<long long>(1e9 * static_cast<double>(frames) / kMixRate));
            for (; frames > 0; frames -= m_period) emit(m_buffer.data(), std::min<long>(frames, m_period));
        } else {
            next = Clock::now();
        }
        if (stop || !resting) return next;
    }
}

void ClockDevice::run() {
    // This thread stands in for a sound card's clock.
    pthread_setname_np(pthread_self(), "snd-clock");
    requestRealtime(currentThreadId(), kRtDevicePriority);
    const auto period = std::chrono::nanoseconds(static_cast<long long>(1e9 * m_period / kMixRate));
    auto next = Clock::now();
    while (!m_stop.load(std::memory_order_relaxed)) {
        next = rest(next);
        if (m_stop.load(std::memory_order_relaxed)) break;
        next += period;
        std::this_thread::sleep_until(next);
        // After a long stall (a suspended machine) start the clock afresh instead of racing.
        if (Clock::now() - next > std::chrono::milliseconds(200)) {
            next = Clock::now();
            countUnderrun();
        }
        mixClients(m_buffer.data(), m_period);
        // The period had to be ready when the one before it had played out.
        if (Clock::now() > next + period) countUnderrun();
        if (m_wav) emit(m_buffer.data(), m_period);
    }
}

}  // namespace snd
