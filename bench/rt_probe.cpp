// A bare real-time probe: one SCHED_FIFO thread that wakes every period as the silent device's
// clock does and does nothing else, so how late it wakes is the machine's own share of the sound
// device's lateness. Run it beside sound_dropouts under the same load to tell the two apart.
// Prints how late the wake-ups came (ms after the time asked for), its stall events (counted as
// bench/Stalls.h counts them, the same for sound_dropouts' engines, which runs this probe beside
// them), the steal time of the machine's processors over the run, and the page faults the probe
// thread took.
// Usage: rt_probe [seconds, default 600] [period in frames at 44.1 kHz, default 256]
//                 [priority, default 75; 0: normal scheduling, nothing asked]
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "bench/Stalls.h"

namespace {

struct CpuTimes {
    unsigned long long busy = 0, steal = 0, all = 0;
};

CpuTimes readCpu() {
    std::ifstream f("/proc/stat");
    std::string cpu;
    unsigned long long v[10] = {};
    f >> cpu;
    for (auto& x : v) f >> x;
    CpuTimes t;
    for (auto x : v) t.all += x;
    t.steal = v[7];
    t.busy = t.all - v[3] - v[4];
    return t;
}

// Minor and major faults of one thread of this process.
std::pair<unsigned long, unsigned long> threadFaults(long tid) {
    std::ifstream f("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const auto close = s.rfind(')');
    if (close == std::string::npos) return {0, 0};
    std::istringstream rest(s.substr(close + 2));
    std::string field;
    unsigned long minflt = 0, majflt = 0;
    // state ppid pgrp session tty tpgid flags minflt cminflt majflt
    for (int i = 0; i < 7; ++i) rest >> field;
    rest >> minflt >> field >> majflt;
    return {minflt, majflt};
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 600.0;
    const int periodFrames = argc > 2 ? std::atoi(argv[2]) : 256;
    const int priority = argc > 3 ? std::atoi(argv[3]) : 75;
    constexpr double kEdges[] = {1, 2, 3, 5, 8, 12, 20};
    std::array<long, 8> hist{};
    double latest = 0;
    long wakes = 0;
    bool granted = false;
    bench::StallCounter stalls(1000.0 * periodFrames / 44100);
    std::pair<unsigned long, unsigned long> f0{}, f1{};
    const CpuTimes c0 = readCpu();
    std::thread probe([&] {
        sched_param p{};
        p.sched_priority = priority;
        granted = priority > 0 && pthread_setschedparam(pthread_self(), SCHED_FIFO, &p) == 0;
        const long tid = syscall(SYS_gettid);
        f0 = threadFaults(tid);
        using Clock = std::chrono::steady_clock;
        const auto period = std::chrono::nanoseconds(static_cast<long long>(1e9 * periodFrames / 44100));
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        auto next = Clock::now();
        while (next < end) {
            next += period;
            std::this_thread::sleep_until(next);
            const double late = std::chrono::duration<double, std::milli>(Clock::now() - next).count();
            int b = 0;
            while (b < 7 && late >= kEdges[b]) ++b;
            ++hist[static_cast<size_t>(b)];
            if (late > latest) latest = late;
            ++wakes;
            stalls.period(late);
            // As the device does after a long stall: start afresh rather than race.
            if (late > 200) next = Clock::now();
        }
        stalls.finish();
        f1 = threadFaults(tid);
    });
    probe.join();
    const CpuTimes c1 = readCpu();
    const double all = static_cast<double>(c1.all - c0.all);
    if (priority > 0)
        std::printf("probe: %ld wake-ups every %.2f ms, SCHED_FIFO %d %s\n", wakes,
                    1000.0 * periodFrames / 44100, priority, granted ? "granted" : "refused");
    else
        std::printf("probe: %ld wake-ups every %.2f ms, normal scheduling\n", wakes,
                    1000.0 * periodFrames / 44100);
    std::printf(
        "late by ms: <1 %ld | 1-2 %ld | 2-3 %ld | 3-5 %ld | 5-8 %ld | 8-12 %ld | 12-20 %ld | >20 %ld; "
        "latest %.1f ms\n",
        hist[0], hist[1], hist[2], hist[3], hist[4], hist[5], hist[6], hist[7], latest);
    std::printf("stalls: %ld events, %.1f ms in all, longest %.1f ms; %ld of %ld periods missed\n",
                stalls.events(), stalls.totalMs(), stalls.longestMs(), stalls.missed(), stalls.periods());
    std::printf(
        "machine over the run: busy %.1f %%, steal %.2f %% of all processor time; probe thread faults: "
        "%lu minor, %lu major\n",
        all > 0 ? 100.0 * static_cast<double>(c1.busy - c0.busy) / all : 0.0,
        all > 0 ? 100.0 * static_cast<double>(c1.steal - c0.steal) / all : 0.0, f1.first - f0.first,
        f1.second - f0.second);
    return 0;
}
