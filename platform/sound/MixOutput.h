#pragma once
// How an engine instance feeds its device.
// - ThreadedOutput: the instance's own mixing thread mixes ahead into a small lock-free ring that
//   the device callback drains, so a heavy instance (the 3.5x scan) never delays another.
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
    // `blockFrames`: the mixing block; the ring holds about `fillFrames` mixed frames ahead.
    ThreadedOutput(MixThread& mixer, int blockFrames, int fillFrames);
    ~ThreadedOutput() override;  // stops the mixing thread

    void pull(int16_t* out, int frames) noexcept override;

  private:
    void run();

    MixThread& m_mixer;
    int m_block;
    std::atomic<int> m_fill;  // grows to the device's period when that is longer
    uint32_t m_capacity;      // frames, a power of two
    std::vector<int16_t> m_ring;
    std::vector<int16_t> m_blockBuf;
    std::atomic<uint32_t> m_write{0}, m_read{0};
    std::atomic<bool> m_stop{false};
    Semaphore m_space;
    std::thread m_thread;
};

class DirectOutput : public DeviceClient {
  public:
    explicit DirectOutput(MixThread& mixer) : m_mixer(mixer) {}
    void pull(int16_t* out, int frames) noexcept override;

  private:
    MixThread& m_mixer;
};

}  // namespace snd
