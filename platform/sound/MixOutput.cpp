#include "platform/sound/MixOutput.h"

#include <algorithm>

#include "foundation/Realtime.h"
#include "platform/sound/EngineMix.h"
#include "platform/sound/SoundConfig.h"

namespace snd {

namespace {
// One block of an instance's sound. Nothing to hear: nothing mixed, silence given, and the spectrum
// falls silent once. Returns whether there was something to hear.
bool mixBlock(EngineMix& mixer, bool& running, int16_t* out, int n) noexcept {
    const bool run = mixer.active() || mixer.idleWork();
    if (run) {
        mixer.process(out, n);
    } else {
        if (running) mixer.enterIdle();
        std::fill_n(out, 2 * n, int16_t{0});
    }
    running = run;
    return run;
}
}  // namespace

bool DeviceOutput::pull(int16_t* out, int frames) noexcept {
    const rt::MixingScope mixing;  // the device's thread mixes this instance
    // Seen before the mixer looks for work: a wake after this comes with work it may not have seen.
    const long seen = m_wakes.load(std::memory_order_seq_cst);
    bool heard = false;
    while (frames > 0) {
        const int n = std::min(frames, kMaxBlock);
        heard = mixBlock(m_mixer, m_running, out, n) || heard;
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
        mixBlock(m_mixer, m_running, out, n);
        out += 2 * n;
        frames -= n;
    }
    return true;
}

}  // namespace snd
