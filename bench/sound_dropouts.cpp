// Dropouts of two playing decks through the capture backend (the real-time clock device writing a
// WAV file): both decks play a tone for the whole run with their analysis and monitor engines and
// the tempo-feed stand-in, pitched +3 %; optionally another process keeps every core busy. Then the
// captured file is searched for silent gaps (16 frames or more below 2 steps of 16-bit) between the
// first and the last sound, and the device's underrun count is printed.
//
// Beside the engines, for the same time, the bare real-time probe (rt_probe, from this program's
// folder) wakes at the same period and priority in a process of its own. The stalls of both are
// counted alike (bench/Stalls.h: a run of missed periods is one event) and printed side by side:
// a stall of the engines' device thread that the bare thread shares is the machine's, not theirs.
// The engines' periods are timed by a signal unit on deck 1's output engine, which runs on the
// device thread every period.
// Usage: sound_dropouts [seconds, default 600] [load: 1 = a busy process per core, default 0]
//   DECKMORA_NO_REALTIME=1    neither the engines nor the probe ask for real-time scheduling
#include <signal.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/ProcStatus.h"
#include "bench/Stalls.h"
#include "platform/sound/Devices.h"
#include "platform/sound/Engines.h"
#include "platform/sound/RealtimeScheduling.h"
#include "platform/sound/SoundFixtures.h"

using namespace soundtest;
using snd::EngineId;

extern char** environ;

namespace {

constexpr int kPeriodFrames = 256;  // the clock device's period
constexpr double kPeriodMs = 1000.0 * kPeriodFrames / 44100;

// The device thread's periods, timed from a signal unit that runs once each: the start of period k
// is the first one's plus k periods (moved earlier whenever a period comes before its start, so
// the first one's own lateness is not taken for the clock), begun afresh after a stall over 200 ms
// as the clock does.
struct PeriodClock {
    using Clock = std::chrono::steady_clock;
    std::atomic<bool> measuring{false};
    bool started = false;
    Clock::time_point base;
    double framesSinceBase = 0;
    bench::StallCounter stalls{kPeriodMs};
};

void* timePeriod(void*, void* processed, int frames, void* user) {
    auto* c = static_cast<PeriodClock*>(user);
    if (!c->measuring.load(std::memory_order_acquire)) return processed;
    const auto now = PeriodClock::Clock::now();
    if (!c->started) {
        c->started = true;
        c->base = now;
        c->framesSinceBase = frames;
        return processed;
    }
    const auto due =
        c->base + std::chrono::nanoseconds(static_cast<long long>(1e9 * c->framesSinceBase / 44100));
    double late = std::chrono::duration<double, std::milli>(now - due).count();
    if (late < 0) {
        // The first period timed was itself late: the clock's true start is earlier.
        c->base = c->base - (due - now);
        late = 0;
    }
    c->stalls.period(late);
    c->framesSinceBase += frames;
    if (late > 200) {
        c->base = now;
        c->framesSinceBase = frames;
    }
    return processed;
}

// Starts rt_probe from this program's folder for `seconds`; its output comes through *out.
pid_t startProbe(double seconds, bool realtime, int* out) {
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string("./sound_dropouts");
    path = path.substr(0, path.rfind('/') + 1) + "rt_probe";
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_adddup2(&io, fds[1], 1);
    posix_spawn_file_actions_addclose(&io, fds[0]);
    const std::string secs = std::to_string(seconds), period = std::to_string(kPeriodFrames),
                      prio = std::to_string(realtime ? snd::kRtDevicePriority : 0);
    const char* argv[] = {path.c_str(), secs.c_str(), period.c_str(), prio.c_str(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), &io, nullptr, const_cast<char**>(argv), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&io);
    close(fds[1]);
    *out = fds[0];
    return pid;
}

std::string readAll(int fd) {
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    close(fd);
    return text;
}

// "stalls: <events> events, <total> ms in all, longest <ms> ms; ..." from the probe's output.
bool probeStalls(const std::string& text, long* events, double* total, double* longest) {
    const auto at = text.find("stalls: ");
    return at != std::string::npos &&
           std::sscanf(text.c_str() + at, "stalls: %ld events, %lf ms in all, longest %lf ms", events, total,
                       longest) == 3;
}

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
    PeriodClock periods;
    snd::SoundEngine& deck1 = snd::engine(EngineId::Deck1Out);
    deck1.DSP_SetActive(deck1.DSP_Create(timePeriod, 320, &periods), true);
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
    const char* off = std::getenv("DECKMORA_NO_REALTIME");
    const bool realtime = !(off && std::string(off) == "1");
    int probeOut = -1;
    const pid_t probe = startProbe(seconds - 0.5, realtime, &probeOut);
    periods.measuring.store(true, std::memory_order_release);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds - 0.5));
    periods.measuring.store(false, std::memory_order_release);
    const auto faults1 = bench::threadFaults();
    const std::string probeText = probe > 0 ? readAll(probeOut) : std::string();
    if (probe > 0) waitpid(probe, nullptr, 0);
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
    periods.stalls.finish();
    long probeEvents = -1;
    double probeTotal = 0, probeLongest = 0;
    const bool probed = probeStalls(probeText, &probeEvents, &probeTotal, &probeLongest);
    std::printf("stalls (a run of periods missed by more than %.1f ms is one), %s, over %.0f s:\n", kPeriodMs,
                realtime ? "real-time scheduling asked" : "normal scheduling", seconds - 0.5);
    std::printf(
        "  engines' device thread: %ld events, %.1f ms in all, longest %.1f ms; %ld of %ld periods missed\n",
        periods.stalls.events(), periods.stalls.totalMs(), periods.stalls.longestMs(),
        periods.stalls.missed(), periods.stalls.periods());
    if (probed)
        std::printf("  bare probe thread:      %ld events, %.1f ms in all, longest %.1f ms\n", probeEvents,
                    probeTotal, probeLongest);
    else
        std::printf("  bare probe thread:      no figures (rt_probe did not run)\n");
    std::printf("page faults while playing (after the first 0.5 s), by thread:");
    for (const auto& [name, f] : faults1) {
        const auto before = faults0.find(name);
        const bench::Faults f0 = before == faults0.end() ? bench::Faults{} : before->second;
        std::printf(" %s %lu minor %lu major;", name.c_str(), f.minor - f0.minor, f.major - f0.major);
    }
    std::printf("\n");
    return sink == 12345.0f ? 1 : 0;
}
