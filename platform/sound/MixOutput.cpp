#include "platform/sound/MixOutput.h"

#include <algorithm>

#include "foundation/Realtime.h"
#include "platform/sound/MixThread.h"
#include "platform/sound/SoundConfig.h"

namespace snd {

bool DeviceOutput::pull(int16_t* out, int frames) noexcept {
    const rt::MixingScope mixing;  // the device's thread mixes this instance
    // Seen before the mixer looks for work: a wake after this comes with work it may not have seen.
    const long seen = m_wakes.load(std::memory_order_seq_cst);
    bool heard = false;
    while (frames > 0) {
        const int n = std::min(frames, kMaxBlock);
        // Nothing to hear: nothing mixed, the spectrum falls silent once.
        const bool run = m_mixer.active() || m_mixer.idleWork();
        if (run) {
            m_mixer.process(out, n);
        } else {
            if (m_running) m_mixer.enterIdle();
            std::fill_n(out, 2 * n, int16_t{0});
        }
        m_running = run;
        heard = heard || run;
        out += 2 * n;
        frames -= n;
    }
    m_restingAt.store(heard || m_mixer.active() ? -1 : seen, std::memory_order_seq_cst);
    return true;
}

void DeviceOutput::wake() noexcept {
    m_wakes.fetch_add(1, std::memory_order_seq_cst);
    m_device.clientWoke();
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
