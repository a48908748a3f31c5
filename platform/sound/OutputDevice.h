#pragma once
// One opened output device and the engine instances that play on it. The device is opened once
// however many instances use it; its callback (or clock thread, or manual render) sums them.
#include <atomic>
#include <cstdint>
#include <vector>

namespace snd {

// What a device pulls from an engine instance.
class DeviceClient {
  public:
    virtual ~DeviceClient() = default;
    // Device callback thread, never blocks (the manual backend's client may wait for its reader).
    // Writes `frames` interleaved stereo frames; false when it had too little mixed ahead for a mix
    // that plays (an underrun: the missing part is silent).
    virtual bool pull(int16_t* out, int frames) noexcept = 0;
    // Any thread, never blocks: something changed that the mixing may have to act on.
    virtual void wake() noexcept {}
    // Frames the client keeps mixed ahead of the device at most.
    virtual int aheadFrames() const noexcept { return 0; }
};

class OutputDevice {
  public:
    static constexpr int kMaxClients = 8;

    virtual ~OutputDevice() = default;
    // UI thread. False when every client place is taken.
    bool attach(DeviceClient* c);
    // UI thread; returns once the device callback no longer uses `c`.
    void detach(DeviceClient* c);
    bool hasClients() const;
    // Periods in which some client had too little mixed ahead, since the device was opened.
    long underruns() const { return m_underruns.load(std::memory_order_relaxed); }
    // The most any client mixes ahead of the device, in frames.
    int aheadFrames() const;

    virtual bool start() = 0;
    virtual void stop() = 0;
    // Output latency of the running device in milliseconds, as far as it is known.
    virtual double latencyMs() const = 0;
    // The manual backend mixes engines on the caller's thread instead of their own threads.
    virtual bool drivesClientsDirectly() const { return false; }

  protected:
    OutputDevice() : m_scratch(kScratchFrames * 2), m_acc(kScratchFrames * 2) {}
    // Device callback thread: sums every client into `out`.
    void mixClients(int16_t* out, int frames) noexcept;

  private:
    static constexpr int kScratchFrames = 4096;
    std::atomic<DeviceClient*> m_clients[kMaxClients] = {};
    std::atomic<uint64_t> m_callbackSeq{0};  // odd while mixClients runs
    std::atomic<long> m_underruns{0};
    std::vector<int16_t> m_scratch;
    std::vector<int32_t> m_acc;
};

}  // namespace snd
