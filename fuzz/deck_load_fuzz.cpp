// libFuzzer target for a deck's load path on an outside file: the bytes but the last are written
// as a file whose name the last byte chooses (.wav, .mp3 or .ogg); the file is opened as a deck
// opens it (output, analysis, monitor and the waveform's scan stream, each on an engine of its
// own), the waveform is laid out for the scan stream's length, and a short stretch of the decoded
// sound feeds the tempo detector through the deck's own feed (a copy of the tempo library built
// here) while the scan plays at the waveform's speed. Nothing may crash, leak or read outside what
// it was given; lengths, times, levels and tempo figures stay within their ranges.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "deck/BPMMod.h"
#include "deck/WaveLayout.h"
#include "platform/sound/Devices.h"
#include "platform/sound/SoundEngine.h"

#ifndef FUZZ_TEMPO_LIBRARY
#error "FUZZ_TEMPO_LIBRARY names the tempo library built for this target"
#endif

namespace {
void check(bool ok) {
    if (!ok) __builtin_trap();
}

std::string tempPath(const char* ext) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/deckmora-deck-fuzz-" + std::to_string(getpid()) + ext;
}

// The deck's engines: output, analysis, monitor, scan (all on the one manual device).
snd::SoundEngine* engines() {
    static snd::SoundEngine* e = [] {
        snd::useManualBackend(1);
        auto* made = new snd::SoundEngine[4];
        const int channels[] = {300, 200, 20, 20};
        for (int i = 0; i < 4; ++i) {
            made[i].SetBufferSize(1);
            made[i].Init(44100, channels[i], 10);
        }
        made[1].DSP_SetActive(made[1].DSP_GetClipAndCopyUnit(), false);
        made[3].DSP_SetActive(made[3].DSP_GetClipAndCopyUnit(), false);
        return made;
    }();
    return e;
}

BPMMod& tempo() {
    static BPMMod* m = new BPMMod(FUZZ_TEMPO_LIBRARY);
    return *m;
}

constexpr unsigned kOutputMode = 0x1A0050, kAnalysisMode = 0x20130, kScanMode = 0x20000;
constexpr double kScanSpeed = 3.5;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const char* kExts[] = {".wav", ".mp3", ".ogg"};
    const char* ext = kExts[data[size - 1] % 3];
    const std::string path = tempPath(ext);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size - 1, f);
    std::fclose(f);

    snd::SoundEngine* e = engines();
    snd::SoundEngine& out = e[0];
    snd::SoundEngine& ana = e[1];
    snd::SoundEngine& mon = e[2];
    snd::SoundEngine& scan = e[3];
    const int sOut = out.Stream_Open(path, kOutputMode, -1, 0);
    const int sAna = ana.Stream_Open(path, kAnalysisMode, -1, 0);
    const int sMon = mon.Stream_Open(path, kOutputMode, -1, 0);
    const int sScan = scan.Stream_Open(path, kScanMode, -1, 0);
    // The same file opens in every mode or in none.
    check((sOut != 0) == (sAna != 0) && (sOut != 0) == (sScan != 0) && (sOut != 0) == (sMon != 0));
    if (sOut != 0) {
        const int length = scan.Stream_GetLengthMs(sScan);
        check(length >= 0);
        const WaveLayout layout = waveLayout(length);
        check(layout.msPerPixel >= 50 && layout.widthPx >= 0 && layout.widthPx <= kMaxWavePixels);
        check(layout.labelStepSeconds >= 5 && layout.labelStepSeconds <= 5 * layout.msPerPixel / 50);

        const int cOut = out.Stream_PlayEx(-1, sOut, 0, true);
        const int cAna = ana.Stream_PlayEx(-1, sAna, 0, true);
        const int cMon = mon.Stream_PlayEx(-1, sMon, 0, true);
        const int cScan = scan.Stream_PlayEx(-1, sScan, 0, true);
        scan.SetFrequency(cScan, static_cast<int>(std::lround(scan.GetFrequency(cScan) * kScanSpeed)));
        tempo().setBpmDsp(ana);
        out.SetPaused(cOut, false);
        ana.SetPaused(cAna, false);
        mon.SetPaused(cMon, false);
        scan.SetPaused(cScan, false);
        for (int block = 0; block < 6; ++block) {
            snd::manualDevice(0).render(4410);
            float l = 0, r = 0;
            scan.GetCurrentLevels(cScan, &l, &r);
            check(l >= 0 && l <= 1 && r >= 0 && r <= 1);
            const int t = scan.Stream_GetTime(sScan);
            check(t >= 0 && t <= scan.Stream_GetLengthMs(sScan));
            if (tempo().nBPMHandle() != 0) {
                const double bpm = tempo().getParameter(0), confidence = tempo().getParameter(1);
                check(std::isfinite(bpm) && bpm >= 0 && std::isfinite(confidence));
            }
        }
        tempo().stopBpmDsp(ana);
    }
    out.Stream_Close(sOut);
    ana.Stream_Close(sAna);
    mon.Stream_Close(sMon);
    scan.Stream_Close(sScan);
    snd::manualDevice(0).clearCaptured();
    std::remove(path.c_str());
    return 0;
}
