#include "platform/sound/ClockDevice.h"

#include <sndfile.h>

#include <chrono>

#include "platform/sound/Realtime.h"
#include "platform/sound/SoundConfig.h"

namespace snd {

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
    m_stop.store(false);
    m_thread = std::thread([this] { run(); });
    return true;
}

void ClockDevice::stop() {
    if (!m_thread.joinable()) return;
    m_stop.store(true);
    m_thread.join();
}

double ClockDevice::latencyMs() const {
    return 1000.0 * m_period / kMixRate;
}

void ClockDevice::run() {
    // This thread stands in for a sound card's clock.
    requestRealtime(kRtDevicePriority);
    using clock = std::chrono::steady_clock;
    const auto period = std::chrono::nanoseconds(static_cast<long long>(1e9 * m_period / kMixRate));
    auto next = clock::now();
    while (!m_stop.load(std::memory_order_relaxed)) {
        next += period;
        std::this_thread::sleep_until(next);
        // After a long stall (a suspended machine) start the clock afresh instead of racing.
        if (clock::now() - next > std::chrono::milliseconds(200)) next = clock::now();
        mixClients(m_buffer.data(), m_period);
        if (m_wav) sf_writef_short(m_wav, m_buffer.data(), m_period);
    }
}

}  // namespace snd
