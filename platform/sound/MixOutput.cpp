#include "platform/sound/MixOutput.h"

#include <algorithm>

#include "foundation/Realtime.h"
#include "platform/sound/MixThread.h"
#include "platform/sound/Realtime.h"
#include "platform/sound/SoundConfig.h"

namespace snd {

namespace {
// Enough for any device period the sound systems here ask for.
constexpr int kMaxRing = 8192;
// How long an idle mixing thread sleeps when nobody wakes it.
constexpr int kIdleWaitMs = 1000;

uint32_t nextPow2(uint32_t v) {
    uint32_t p = 1;
    while (p < v) p <<= 1;
    return p;
}
}  // namespace

ThreadedOutput::ThreadedOutput(MixThread& mixer, int periodFrames)
    : m_mixer(mixer),
      m_period(std::clamp(periodFrames, 16, kMaxRing / 4)),
      m_fill(m_period.load()),
      m_capacity(nextPow2(static_cast<uint32_t>(kMaxRing))),
      m_ring(static_cast<size_t>(m_capacity) * 2),
      m_blockBuf(static_cast<size_t>(kMaxBlock) * 2) {
    m_thread = std::thread([this] { run(); });
}

ThreadedOutput::~ThreadedOutput() {
    m_stop.store(true);
    m_space.post();
    m_thread.join();
}

bool ThreadedOutput::pull(int16_t* out, int frames) noexcept {
    // One period mixed ahead is what the device needs: the mixing thread makes the next one while
    // the device plays this one.
    if (frames != m_period.load(std::memory_order_relaxed) && frames <= kMaxRing / 4) {
        m_period.store(frames, std::memory_order_relaxed);
        m_fill.store(frames, std::memory_order_relaxed);
    }
    const bool idle = m_idle.load(std::memory_order_acquire);
    uint32_t r = m_read.load(std::memory_order_relaxed);
    uint32_t avail = m_write.load(std::memory_order_acquire) - r;
    uint32_t n = std::min<uint32_t>(avail, static_cast<uint32_t>(frames));
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t k = (r + i) & (m_capacity - 1);
        out[2 * i] = m_ring[2 * k];
        out[2 * i + 1] = m_ring[2 * k + 1];
    }
    // Too little mixed ahead: the rest of this period is silent.
    std::fill(out + 2 * n, out + 2 * frames, int16_t{0});
    m_read.store(r + n, std::memory_order_release);
    if (idle) return true;
    m_space.post();
    return n == static_cast<uint32_t>(frames);
}

uint32_t ThreadedOutput::mixAhead(uint32_t w, uint32_t fill) noexcept {
    for (;;) {
        const uint32_t filled = w - m_read.load(std::memory_order_acquire);
        if (filled >= fill || m_stop.load(std::memory_order_relaxed)) return w;
        const int block = std::min<int>(kMaxBlock, static_cast<int>(std::max<uint32_t>(fill - filled, 16)));
        if (filled + static_cast<uint32_t>(block) > m_capacity) return w;
        m_mixer.process(m_blockBuf.data(), block);
        for (int i = 0; i < block; ++i) {
            uint32_t k = (w + static_cast<uint32_t>(i)) & (m_capacity - 1);
            m_ring[2 * k] = m_blockBuf[2 * i];
            m_ring[2 * k + 1] = m_blockBuf[2 * i + 1];
        }
        w += static_cast<uint32_t>(block);
        if (!m_idle.load(std::memory_order_relaxed)) m_write.store(w, std::memory_order_release);
    }
}

void ThreadedOutput::run() {
    const rt::MixingScope mixing;  // the instance's mixing thread, for its whole life
    requestRealtime(kRtMixPriority);
    while (!m_stop.load(std::memory_order_relaxed)) {
        const uint32_t fill = static_cast<uint32_t>(m_fill.load(std::memory_order_relaxed));
        if (m_idle.load(std::memory_order_relaxed)) {
            if (!m_mixer.idleWork()) {
                m_space.waitFor(kIdleWaitMs);
                continue;
            }
            // Waking up: a whole period is mixed before the device may take any of it, so the start
            // is not cut into pieces.
            const uint32_t w = mixAhead(m_write.load(std::memory_order_relaxed), fill);
            m_write.store(w, std::memory_order_release);
            m_idle.store(false, std::memory_order_release);
            continue;
        }
        mixAhead(m_write.load(std::memory_order_relaxed), fill);
        if (!m_mixer.active()) {
            m_mixer.enterIdle();
            m_idle.store(true, std::memory_order_release);
            continue;
        }
        m_space.waitFor(20);
    }
}

bool DirectOutput::pull(int16_t* out, int frames) noexcept {
    while (frames > 0) {
        int n = std::min(frames, kMaxBlock);
        m_mixer.prepareManual(n);
        // As on a real device: nothing to hear, nothing mixed.
        const bool run = m_mixer.active() || m_mixer.idleWork();
        if (run) {
            m_mixer.process(out, n);
        } else {
            if (m_running) m_mixer.enterIdle();
            std::fill_n(out, 2 * n, int16_t{0});
        }
        m_running = run;
        out += 2 * n;
        frames -= n;
    }
    return true;
}

}  // namespace snd
