/*
 * Keeps the process-wide list of output devices and the devices now open, and lets several engines
 * share one open device by counting its users. The first count, name or acquire fills the list
 * once under the mutex, from PortAudio's output devices; useManual fills it with manual devices
 * instead. acquire opens a capture clock device when a capture folder is set, otherwise a
 * PortAudio device, and falls back to a silent clock device when neither starts. release stops a
 * device when its last user goes, except capture devices, which stay open.
 */
#include "platform/sound/DeviceManager.h"

#include <fcntl.h>
#include <portaudio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <limits>

#include "platform/sound/ClockDevice.h"
#include "platform/sound/PortAudioDevice.h"
#include "platform/sound/SoundConfig.h"

namespace snd {

namespace {
constexpr int kClockPeriod = 256;

// The sound systems PortAudio probes print pages of complaints on machines without them.
bool initPortAudioQuietly() {
    // Flushing first sends text already buffered to the real stderr; if either descriptor fails,
    // stderr is left alone and the probe stays loud.
    fflush(stderr);
    int saved = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY);
    if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    bool ok = Pa_Initialize() == paNoError;
    // Flushed again before stderr is restored, so whatever Pa_Initialize buffered goes to
    // /dev/null.
    fflush(stderr);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    if (null >= 0) close(null);
    return ok;
}
}  // namespace

DeviceManager& DeviceManager::instance() {
    static DeviceManager manager;
    return manager;
}

DeviceManager::DeviceManager() {
    // With this folder set, every acquire opens a capture device instead of a sound card.
    if (const char* dir = std::getenv("DECKMORA_AUDIO_CAPTURE")) m_captureDir = dir;
}

DeviceManager::~DeviceManager() {
    for (auto& o : m_open) o.device->stop();
    m_open.clear();
    // Pa_Terminate runs only when PortAudioDevice reports no abandoned streams.
    if (m_paReady && PortAudioDevice::abandonedStreams() == 0) Pa_Terminate();
}

void DeviceManager::useManual(int count) {
    std::lock_guard<rt::Mutex> lock(m_mutex);
    m_manual = true;
    count = std::max(1, count);
    // Manual devices only grow and are never destroyed here, so references handed out by manual()
    // stay valid after a later call with a smaller count.
    while (static_cast<int>(m_manualDevices.size()) < count)
        m_manualDevices.push_back(std::make_unique<ManualDevice>());
    m_names.clear();
    m_paIndex.clear();
    for (int i = 0; i < count; ++i) {
        m_names.push_back("Manual device " + std::to_string(i + 1));
        m_paIndex.push_back(-1);
    }
    // Marking the list as built stops enumerateLocked from probing PortAudio later.
    m_enumerated = true;
}

void DeviceManager::enumerateLocked() {
    if (m_enumerated) return;
    m_enumerated = true;
    if (!m_paReady) m_paReady = initPortAudioQuietly();
    if (m_paReady) {
        int n = Pa_GetDeviceCount();
        for (int i = 0; i < n; ++i) {
            const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
            if (info && info->maxOutputChannels > 0 && info->name) {
                m_names.emplace_back(info->name);
                m_paIndex.push_back(i);
            }
        }
    }
    // Guarantees at least one entry, so acquire's fallback to index 0 always exists.
    if (m_names.empty()) {
        m_names.emplace_back("Silent output (no sound device)");
        m_paIndex.push_back(-1);
    }
}

int DeviceManager::count() {
    std::lock_guard<rt::Mutex> lock(m_mutex);
    enumerateLocked();
    return static_cast<int>(m_names.size());
}

std::string DeviceManager::name(int index) {
    std::lock_guard<rt::Mutex> lock(m_mutex);
    enumerateLocked();
    if (index < 0 || index >= static_cast<int>(m_names.size())) return {};
    return m_names[index];
}

OutputDevice* DeviceManager::acquire(int index, int bufferMs) {
    std::lock_guard<rt::Mutex> lock(m_mutex);
    enumerateLocked();
    if (index < 0 || index >= static_cast<int>(m_names.size())) index = 0;
    // Manual devices are not counted in m_open, so release finds none and does nothing for them.
    if (m_manual) return m_manualDevices[index].get();
    for (auto& o : m_open) {
        if (o.index == index) {
            ++o.refs;
            return o.device.get();
        }
    }
    std::unique_ptr<OutputDevice> dev;
    bool keep = false;
    if (!m_captureDir.empty()) {
        dev = std::make_unique<ClockDevice>(m_captureDir + "/device-" + std::to_string(index) + ".wav",
                                            kClockPeriod);
        keep = true;
    } else if (m_paIndex[index] >= 0) {
        dev = std::make_unique<PortAudioDevice>(m_paIndex[index], bufferMs);
    }
    // dev is null for the silent entry (-1); the fallback's own start result is not checked.
    if (!dev || !dev->start()) {
        dev = std::make_unique<ClockDevice>(std::string(), kClockPeriod);
        dev->start();
    }
    m_open.push_back({index, std::move(dev), 1, keep});
    return m_open.back().device.get();
}

void DeviceManager::release(OutputDevice* dev) {
    std::lock_guard<rt::Mutex> lock(m_mutex);
    for (auto it = m_open.begin(); it != m_open.end(); ++it) {
        if (it->device.get() != dev) continue;
        // A capture device stays in m_open at zero users, and a later acquire of its index reuses
        // it.
        if (--it->refs <= 0 && !it->keep) {
            it->device->stop();
            m_open.erase(it);
        }
        return;
    }
}

ManualDevice& DeviceManager::manual(int index) {
    std::lock_guard<rt::Mutex> lock(m_mutex);
    if (m_manualDevices.empty()) m_manualDevices.push_back(std::make_unique<ManualDevice>());
    // With two manual devices, index 5 gives device 1 and -3 gives device 0.
    index = std::clamp(index, 0, static_cast<int>(m_manualDevices.size()) - 1);
    return *m_manualDevices[index];
}

double DeviceManager::latencyMs(int index) {
    std::lock_guard<rt::Mutex> lock(m_mutex);
    for (auto& o : m_open)
        if (o.index == index) return o.device->latencyMs();
    return 0.0;
}

long DeviceManager::underruns(int index) {
    std::lock_guard<rt::Mutex> lock(m_mutex);
    for (auto& o : m_open)
        if (o.index == index) return o.device->underruns();
    return 0;
}

namespace {
// The shared deadline in steady-clock ticks; the largest value while there is none.
std::atomic<std::chrono::steady_clock::rep> gStopDeadline{
    std::numeric_limits<std::chrono::steady_clock::rep>::max()};
}  // namespace

void boundStopsFromNow(int ms) {
    // A negative ms counts as 0, so the deadline is now.
    const auto at = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, ms));
    // Each call replaces the previous deadline; the atomic lets waits on other threads read it
    // without the mutex.
    gStopDeadline.store(at.time_since_epoch().count());
}

std::chrono::steady_clock::time_point stopDeadline(std::chrono::steady_clock::time_point own) {
    // Until a deadline is set, the stored maximum lies far in the future, so min returns own.
    const std::chrono::steady_clock::time_point shared{
        std::chrono::steady_clock::duration(gStopDeadline.load())};
    return std::min(own, shared);
}

void useManualBackend(int deviceCount) {
    DeviceManager::instance().useManual(deviceCount);
}

ManualDevice& manualDevice(int index) {
    return DeviceManager::instance().manual(index);
}

double deviceLatencyMs(int index) {
    return DeviceManager::instance().latencyMs(index);
}

long deviceUnderruns(int index) {
    return DeviceManager::instance().underruns(index);
}

std::vector<int16_t> ManualDevice::render(int frames) {
    // Two samples per frame for stereo: 256 frames give 512 samples; zero or negative frames give
    // an empty block and no mixing.
    std::vector<int16_t> out(static_cast<size_t>(std::max(0, frames)) * 2);
    if (frames > 0) mixClients(out.data(), frames);
    if (m_capturing) m_captured.insert(m_captured.end(), out.begin(), out.end());
    return out;
}

}  // namespace snd
