#include "platform/sound/MixOutput.h"

#include <algorithm>

#include "platform/sound/MixThread.h"
#include "platform/sound/SoundConfig.h"

namespace snd {

namespace {
// Enough for any device period the sound systems here ask for.
constexpr int kMaxRing = 8192;

uint32_t nextPow2(uint32_t v) {
    uint32_t p = 1;
    while (p < v) p <<= 1;
    return p;
}
}  // namespace

ThreadedOutput::ThreadedOutput(MixThread& mixer, int blockFrames, int fillFrames)
    : m_mixer(mixer),
      m_block(std::clamp(blockFrames, 16, kMaxBlock)),
      m_fill(std::max(fillFrames, m_block)),
      m_capacity(nextPow2(static_cast<uint32_t>(std::max(kMaxRing, m_fill.load() + m_block)))),
      m_ring(static_cast<size_t>(m_capacity) * 2),
      m_blockBuf(static_cast<size_t>(m_block) * 2) {
    m_thread = std::thread([this] { run(); });
}

ThreadedOutput::~ThreadedOutput() {
    m_stop.store(true);
    m_space.post();
    m_thread.join();
}

void ThreadedOutput::pull(int16_t* out, int frames) noexcept {
    // Mix ahead two of the device's periods, whatever period it asks for.
    if (2 * frames + m_block > m_fill.load(std::memory_order_relaxed))
        m_fill.store(std::min(2 * frames + m_block, static_cast<int>(m_capacity) - m_block),
                     std::memory_order_relaxed);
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
    m_space.post();
}

void ThreadedOutput::run() {
    while (!m_stop.load(std::memory_order_relaxed)) {
        for (;;) {
            uint32_t w = m_write.load(std::memory_order_relaxed);
            uint32_t filled = w - m_read.load(std::memory_order_acquire);
            if (filled + static_cast<uint32_t>(m_block) >
                    static_cast<uint32_t>(m_fill.load(std::memory_order_relaxed)) ||
                m_stop.load())
                break;
            m_mixer.process(m_blockBuf.data(), m_block);
            for (int i = 0; i < m_block; ++i) {
                uint32_t k = (w + static_cast<uint32_t>(i)) & (m_capacity - 1);
                m_ring[2 * k] = m_blockBuf[2 * i];
                m_ring[2 * k + 1] = m_blockBuf[2 * i + 1];
            }
            m_write.store(w + static_cast<uint32_t>(m_block), std::memory_order_release);
        }
        m_space.waitFor(20);
    }
}

void DirectOutput::pull(int16_t* out, int frames) noexcept {
    while (frames > 0) {
        int n = std::min(frames, kMaxBlock);
        m_mixer.prepareManual(n);
        m_mixer.process(out, n);
        out += 2 * n;
        frames -= n;
    }
}

}  // namespace snd
