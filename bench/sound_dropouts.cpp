// Dropouts of two playing decks through the capture backend (the real-time clock device writing a
// WAV file): both decks play a tone for the whole run with their analysis and monitor engines and
// the tempo-feed stand-in, pitched +3 %; optionally another process keeps every core busy. Then the
// captured file is searched for silent gaps (16 frames or more below 2 steps of 16-bit) between the
// first and the last sound, and the device's underrun count is printed.
// Usage: sound_dropouts [seconds, default 600] [load: 1 = a busy process per core, default 0]
#include <signal.h>
#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/ProcStatus.h"
#include "platform/sound/Devices.h"
#include "platform/sound/Engines.h"
#include "platform/sound/Realtime.h"
#include "platform/sound/SoundFixtures.h"

using namespace soundtest;
using snd::EngineId;

namespace {

void* tempoFeedStandIn(void* dry, void* processed, int frames, void* user) {
    const auto* s = static_cast<const int16_t*>(dry);
    float sum = 0.0f;
    for (int i = 0; i < frames; ++i) sum += s[2 * i] / 32768.0f;
    *static_cast<float*>(user) += sum;
    return processed;
}

std::vector<pid_t> startLoad() {
    std::vector<pid_t> pids;
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    for (long i = 0; i < cores; ++i) {
        pid_t p = fork();
        if (p == 0) {
            // Niced, as other work on a desktop is: the machine may be shared while this runs.
            if (nice(19) == -1) {
            }
            volatile unsigned long x = 0;
            for (;;) x = x + 1;
        }
        if (p > 0) pids.push_back(p);
    }
    return pids;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 600.0;
    const bool load = argc > 2 && std::atoi(argv[2]) != 0;
    // The load is started first, while this process is small and has one thread: forked later, its
    // processes would share the engines' memory copy-on-write, and the device's thread would take a
    // page fault at each first write to a page of its buffers.
    std::vector<pid_t> busy;
    if (load) busy = startLoad();
    TempDir dir;
    setenv("DECKMORA_AUDIO_CAPTURE", dir.file("").c_str(), 1);
    const double trackSeconds = seconds * 1.03 + 30.0;
    const std::string tracks[2] = {
        writeTone(dir.file("deck1.wav"), {.seconds = trackSeconds, .hz = 440.0, .amplitude = 0.3}),
        writeTone(dir.file("deck2.wav"), {.seconds = trackSeconds, .hz = 660.0, .amplitude = 0.3})};

    for (EngineId id : {EngineId::Scan, EngineId::Monitor, EngineId::Deck1Out, EngineId::Deck1Analysis,
                        EngineId::Deck2Out, EngineId::Deck2Analysis}) {
        snd::SoundEngine& e = snd::engine(id);
        e.SetBufferSize(1);
        e.SetDriver(0);
        e.Init(44100, 200, 10);
    }
    snd::SoundEngine& mon = snd::engine(EngineId::Monitor);
    float sink = 0.0f;
    const EngineId outs[2] = {EngineId::Deck1Out, EngineId::Deck2Out};
    const EngineId anas[2] = {EngineId::Deck1Analysis, EngineId::Deck2Analysis};
    std::vector<std::pair<snd::SoundEngine*, int>> channels;
    for (int i = 0; i < 2; ++i) {
        snd::SoundEngine& out = snd::engine(outs[i]);
        snd::SoundEngine& ana = snd::engine(anas[i]);
        ana.DSP_SetActive(ana.DSP_GetFFTUnit(), true);
        ana.DSP_SetActive(ana.DSP_GetClipAndCopyUnit(), false);
        ana.DSP_SetActive(ana.DSP_Create(tempoFeedStandIn, 310, &sink), true);
        int s = out.Stream_Open(tracks[i], 0x1A0050, -1, 0);
        channels.emplace_back(&out, out.Stream_PlayEx(-1, s, 0, true));
        s = ana.Stream_Open(tracks[i], 0x20130, -1, 0);
        channels.emplace_back(&ana, ana.Stream_PlayEx(-1, s, 0, true));
        s = mon.Stream_Open(tracks[i], 0x1A0050, -1, 0);
        const int chMon = mon.Stream_PlayEx(-1, s, 0, true);
        mon.SetVolume(chMon, 0);  // the monitor shares the one device here: keep it out of the file
        channels.emplace_back(&mon, chMon);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (auto& [e, ch] : channels) {
        e->SetFrequency(ch, 45423);
        e->SetPaused(ch, false);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto faults0 = bench::threadFaults();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds - 0.5));
    const auto faults1 = bench::threadFaults();
    for (auto& [e, ch] : channels) e->SetPaused(ch, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const long underruns = snd::deviceUnderruns(0);
    const double latency = snd::deviceLatencyMs(0);
    const snd::RealtimeCounts rt = snd::realtimeCounts();
    for (pid_t p : busy) {
        kill(p, SIGKILL);
        waitpid(p, nullptr, 0);
    }
    for (EngineId id : {EngineId::Deck1Out, EngineId::Deck1Analysis, EngineId::Deck2Out,
                        EngineId::Deck2Analysis, EngineId::Monitor, EngineId::Scan})
        snd::engine(id).Close();

    SF_INFO info{};
    SNDFILE* sf = sf_open(dir.file("device-0.wav").c_str(), SFM_READ, &info);
    if (!sf) {
        std::printf("no capture file\n");
        return 1;
    }
    std::vector<int16_t> pcm(static_cast<size_t>(info.frames) * 2);
    sf_readf_short(sf, pcm.data(), info.frames);
    sf_close(sf);
    long first = -1, last = -1;
    for (long i = 0; i < info.frames; ++i) {
        if (std::abs(pcm[2 * i]) > 1000) {
            if (first < 0) first = i;
            last = i;
        }
    }
    long gaps = 0, silent = 0, run = 0, longest = 0;
    for (long i = first; first >= 0 && i <= last; ++i) {
        if (std::abs(pcm[2 * i]) <= 2) {
            ++run;
        } else {
            if (run >= 16) {
                ++gaps;
                silent += run;
                longest = std::max(longest, run);
            }
            run = 0;
        }
    }
    std::printf(
        "played %.1f s%s, real-time scheduling granted to %d of %d threads: %ld underruns, "
        "%ld silent gaps, %.1f ms silent in all, longest %.1f ms; reported latency %.1f ms\n",
        (last - first) / 44100.0, load ? " with every core busy" : "", rt.granted, rt.asked, underruns, gaps,
        silent / 44.1, longest / 44.1, latency);
    std::printf("page faults while playing (after the first 0.5 s), by thread:");
    for (const auto& [name, f] : faults1) {
        const auto before = faults0.find(name);
        const bench::Faults f0 = before == faults0.end() ? bench::Faults{} : before->second;
        std::printf(" %s %lu minor %lu major;", name.c_str(), f.minor - f0.minor, f.major - f0.major);
    }
    std::printf("\n");
    return sink == 12345.0f ? 1 : 0;
}
