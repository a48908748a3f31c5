/*
 * Holds up to kMaxClients engine instances in atomic slots and sums their stereo output for the
 * device. attach and detach run on the UI thread, while mixClients and clientsResting run on the
 * device thread and add one to m_callbackSeq before and after reading the slots, so it is odd
 * during a pass. detach clears the slot, then waits out any odd count, so the client is unused
 * once it returns.
 */
#include "platform/sound/OutputDevice.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace snd {

bool OutputDevice::attach(DeviceClient* c) {
    for (auto& slot : m_clients) {
        DeviceClient* expected = nullptr;
        // The relaxed load skips taken slots cheaply; the compare-exchange still settles two
        // attaches racing for one empty slot.
        if (slot.load(std::memory_order_relaxed) == nullptr &&
            slot.compare_exchange_strong(expected, c, std::memory_order_seq_cst))
            return true;
    }
    return false;
}

void OutputDevice::detach(DeviceClient* c) {
    for (auto& slot : m_clients) {
        DeviceClient* expected = c;
        slot.compare_exchange_strong(expected, nullptr, std::memory_order_seq_cst);
    }
    uint64_t s = m_callbackSeq.load(std::memory_order_seq_cst);
    // An even count means no pass is reading the slots now, so none can still hold c.
    if ((s & 1) == 0) return;
    while (m_callbackSeq.load(std::memory_order_seq_cst) == s)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
}

bool OutputDevice::hasClients() const {
    for (const auto& slot : m_clients)
        if (slot.load(std::memory_order_relaxed)) return true;
    return false;
}

bool OutputDevice::clientsResting() noexcept {
    // Bracketed as a callback is, so detach waits for it too.
    m_callbackSeq.fetch_add(1, std::memory_order_seq_cst);
    bool all = true;
    for (const auto& slot : m_clients) {
        DeviceClient* c = slot.load(std::memory_order_seq_cst);
        if (c && !c->resting()) all = false;
    }
    m_callbackSeq.fetch_add(1, std::memory_order_seq_cst);
    return all;
}

void OutputDevice::mixClients(int16_t* out, int frames) noexcept {
    m_callbackSeq.fetch_add(1, std::memory_order_seq_cst);
    bool short_ = false;
    while (frames > 0) {
        // The scratch buffers hold kScratchFrames frames, so 5000 frames mix as 4096 then 904.
        const int n = std::min(frames, kScratchFrames);
        const size_t samples = static_cast<size_t>(n) * 2;
        std::fill_n(m_acc.data(), samples, 0);
        for (auto& slot : m_clients) {
            DeviceClient* c = slot.load(std::memory_order_seq_cst);
            if (!c) continue;
            if (!c->pull(m_scratch.data(), n)) short_ = true;
            // Summing in 32 bits keeps eight full-scale clients from wrapping before the clamp.
            for (size_t i = 0; i < samples; ++i) m_acc[i] += m_scratch[i];
        }
        for (size_t i = 0; i < samples; ++i)
            out[i] = static_cast<int16_t>(std::clamp(m_acc[i], -32768, 32767));
        out += samples;
        frames -= n;
    }
    // Counts one underrun per call, however many clients fell short.
    if (short_) m_underruns.fetch_add(1, std::memory_order_relaxed);
    m_callbackSeq.fetch_add(1, std::memory_order_seq_cst);
}

}  // namespace snd
