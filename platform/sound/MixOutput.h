#pragma once
// How an engine instance feeds its device.
// - ThreadedOutput: the instance's own mixing thread mixes ahead into a small lock-free ring that
//   the device callback drains, so a heavy instance (the 3.5x scan) never delays another. It mixes
//   in blocks of the device's period and keeps one period ready; with nothing to hear it stops
//   mixing and sleeps until woken.
// - DirectOutput: the manual backend's render call mixes the instance on its own thread.
#include <atomic>
#include <thread>
#include <vector>

#include "platform/sound/OutputDevice.h"
#include "platform/sound/Semaphore.h"

namespace snd {

class MixThread;

class ThreadedOutput : public DeviceClient {
  public:
    // `periodFrames`: the device period to expect until the device shows its own.
    ThreadedOutput(MixThread& mixer, int periodFrames);
    ~ThreadedOutput() override;  // stops the mixing thread

    bool pull(int16_t* out, int frames) noexcept override;
    void wake() noexcept override { m_space.post(); }
    int aheadFrames() const noexcept override { return m_fill.load(std::memory_order_relaxed); }

  private:
    void run();
    // Mixes blocks after `w` until `fill` frames lie ahead of the device; gives the new write index.
    uint32_t mixAhead(uint32_t w, uint32_t fill) noexcept;

    MixThread& m_mixer;
    std::atomic<int> m_period;  // frames the device takes at a time, as last seen
    std::atomic<int> m_fill;    // frames kept mixed ahead
    uint32_t m_capacity;        // frames, a power of two
    std::vector<int16_t> m_ring;
    std::vector<int16_t> m_blockBuf;
    std::atomic<uint32_t> m_write{0}, m_read{0};
    // Nothing to hear: the device plays what is left, then silence, and no period is an underrun.
    std::atomic<bool> m_idle{true};
    std::atomic<bool> m_stop{false};
    Semaphore m_space;
    std::thread m_thread;
};

class DirectOutput : public DeviceClient {
  public:
    explicit DirectOutput(MixThread& mixer) : m_mixer(mixer) {}
    bool pull(int16_t* out, int frames) noexcept override;

  private:
    MixThread& m_mixer;
    bool m_running = false;
};

}  // namespace snd
