// ns per sample of BPM_AddSample over a minute of music-like input, and the same figure as
// times real time at 44 100 samples per second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "DrumLoop.h"
#include "beatgauge/beatgauge.h"

namespace {

// Built on the first call and kept for the process, so both benchmarks feed the same samples and
// generating them never counts in any timing.
const std::vector<float>& minuteOfMusic() {
    static const std::vector<float> music = drumloop::makeMusic(128.0, 60.0);
    return music;
}

void feedMinute(benchmark::State& state, bool bRefine) {
    const std::vector<float>& music = minuteOfMusic();
    double seconds = 0.0;
    long samples = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const intptr_t h = BPM_Create();
        // Index 5 turns refinement on only for exactly 1.0; 0.0 keeps it off.
        BPM_setParameter(h, 5, bRefine ? 1.0 : 0.0);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (float s : music) BPM_AddSample(h, s);
        // Only the feed loop is timed here: creating, configuring and destroying the detector lie
        // outside these clock readings.
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        samples += static_cast<long>(music.size());
        // Reading the tempo after feeding keeps the compiler from discarding the feed loop.
        benchmark::DoNotOptimize(BPM_getParameter(h, 0));
        state.PauseTiming();
        BPM_Destroy(h);
        state.ResumeTiming();
    }
    state.counters["ns_per_sample"] = seconds * 1e9 / samples;
    // For example, 2 646 000 samples fed in 0.5 s are 60 s of audio at 44 100 per second, so 120
    // times real time.
    state.counters["x_realtime"] = samples / 44100.0 / seconds;
    state.SetItemsProcessed(samples);
}

void BM_AddSampleMinuteOfMusic(benchmark::State& state) {
    feedMinute(state, false);
}
void BM_AddSampleMinuteOfMusicRefined(benchmark::State& state) {
    feedMinute(state, true);
}

}  // namespace

BENCHMARK(BM_AddSampleMinuteOfMusic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddSampleMinuteOfMusicRefined)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
