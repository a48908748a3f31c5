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
    // Writes `frames` interleaved stereo frames; false when it could not give them all (the missing
    // part is silent, and the period counts as an underrun).
    virtual bool pull(int16_t* out, int frames) noexcept = 0;
    // Any thread, never blocks: something changed that the mixing may have to act on.
    virtual void wake() noexcept {}
    // Device thread: nothing to play now or later until the client says so (through the device's
    // clientWoke); a device whose clients all rest may stop its clock.
    virtual bool resting() const noexcept { return false; }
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
    // Periods the device had to play before they were ready (or that a client could not fill),
    // since the device was opened.
    long underruns() const { return m_underruns.load(std::memory_order_relaxed); }

    virtual bool start() = 0;
    virtual void stop() = 0;
    // Output latency of the running device in milliseconds, as far as it is known: from a frame
    // mixed (the clients mix when the device takes a period) to the device having played it.
    virtual double latencyMs() const = 0;
    // The manual backend mixes engines on the caller's thread instead of their own threads.
    virtual bool drivesClientsDirectly() const { return false; }
    // Any thread, never blocks: a resting client has something to play again.
    virtual void clientWoke() noexcept {}

  protected:
    OutputDevice() : m_scratch(kScratchFrames * 2), m_acc(kScratchFrames * 2) {}
    // Device callback thread: sums every client into `out`.
    void mixClients(int16_t* out, int frames) noexcept;
    // Device callback thread: true when every client rests (or there is none).
    bool clientsResting() noexcept;
    // Device callback thread: a period was late.
    void countUnderrun() noexcept { m_underruns.fetch_add(1, std::memory_order_relaxed); }

  private:
    static constexpr int kScratchFrames = 4096;
    std::atomic<DeviceClient*> m_clients[kMaxClients] = {};
    std::atomic<uint64_t> m_callbackSeq{0};  // odd while mixClients runs
    std::atomic<long> m_underruns{0};
    std::vector<int16_t> m_scratch;
    std::vector<int32_t> m_acc;
};

}  // namespace snd
