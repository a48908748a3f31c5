// libFuzzer target for the sound engine's open, decode, seek and scan of outside files: the bytes
// are written as a file named with FUZZ_EXT (".mp3", ".ogg" or ".wav", set at build time), opened
// in one of the modes the program uses, played for a second on the manual backend with a seek and a
// scan at 3.5 times speed on the way, then closed. The engine must not crash, leak or read outside
// what it was given, and the time it shows stays within the length.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/sound/Devices.h"
#include "platform/sound/SoundEngine.h"

#ifndef FUZZ_EXT
#define FUZZ_EXT ".mp3"
#endif

namespace {
void check(bool ok) {
    if (!ok) __builtin_trap();
}

std::string tempPath() {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/deckmora-stream-fuzz-" + std::to_string(getpid()) + FUZZ_EXT;
}

snd::SoundEngine& engine() {
    static snd::SoundEngine* e = [] {
        snd::useManualBackend(1);
        auto* made = new snd::SoundEngine;
        made->SetBufferSize(1);
        made->Init(44100, 8, 10);
        return made;
    }();
    return *e;
}

constexpr unsigned kModes[] = {0x1A0050, 0x20130, 0x20000, 0x130};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = tempPath();
    snd::SoundEngine& e = engine();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    // The choices come from the last bytes, so the start of the file stays what the seeds made it.
    const std::uint8_t a = size > 0 ? data[size - 1] : 0;
    const std::uint8_t b = size > 1 ? data[size - 2] : 0;
    const int stream = e.Stream_Open(path, kModes[a % 4], -1, 0);
    const int length = e.Stream_GetLengthMs(stream);
    check(stream != 0 || length == 0);
    check(length >= 0);
    if (stream != 0) {
        const int channel = e.Stream_PlayEx(-1, stream, 0, true);
        e.SetPaused(channel, false);
        for (int block = 0; block < 10; ++block) {
            if (block == 3)
                e.Stream_SetTime(stream, static_cast<int>(static_cast<int64_t>(length) * b / 255));
            if (block == 6) e.SetFrequency(channel, 154350);  // the waveform's scan speed
            snd::manualDevice(0).render(4410);
            float l = 0, r = 0;
            e.GetCurrentLevels(channel, &l, &r);
            check(l >= 0 && l <= 1 && r >= 0 && r <= 1);
            const int t = e.Stream_GetTime(stream);
            check(t >= 0 && t <= e.Stream_GetLengthMs(stream));
        }
        e.Stream_Close(stream);
    }
    snd::manualDevice(0).clearCaptured();
    std::remove(path.c_str());
    return 0;
}
