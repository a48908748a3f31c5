#pragma once
// How an engine instance feeds its device. Both mix on the thread that asks for sound, in blocks of
// what it asks for, so nothing lies mixed ahead of the device and no thread is woken per period
// besides the device's own.
// - DeviceOutput: the device's real-time thread (PortAudio callback or clock) mixes the instance
//   when it takes a period. With nothing to hear the instance rests: it mixes nothing, and a device
//   whose instances all rest may stop its clock until one is woken (a play, a seek, a change).
// - DirectOutput: the manual backend's render call mixes the instance on its own thread, after
//   waiting for the reader.
#include <atomic>
#include <cstdint>

#include "platform/sound/OutputDevice.h"

namespace snd {

class EngineMix;

class DeviceOutput : public DeviceClient {
  public:
    DeviceOutput(EngineMix& mixer, OutputDevice& device) : m_mixer(mixer), m_device(device) {}

    bool pull(int16_t* out, int frames) noexcept override;
    void wake() noexcept override;
    bool resting() const noexcept override {
        return m_restingAt.load(std::memory_order_seq_cst) == m_wakes.load(std::memory_order_seq_cst);
    }

  private:
    EngineMix& m_mixer;
    OutputDevice& m_device;
    bool m_running = false;  // device thread: the last period had something to hear
    // Wakes so far; the count a pull that found nothing to hear had seen (-1: it found something).
    // A wake after that pull began makes the two differ, so the device takes another period.
    std::atomic<long> m_wakes{0};
    std::atomic<long> m_restingAt{-1};
};

class DirectOutput : public DeviceClient {
  public:
    explicit DirectOutput(EngineMix& mixer) : m_mixer(mixer) {}
    bool pull(int16_t* out, int frames) noexcept override;

  private:
    EngineMix& m_mixer;
    bool m_running = false;
};

}  // namespace snd
