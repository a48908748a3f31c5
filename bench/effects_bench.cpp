// Cost of the channel effects on the mixing thread, reported as "core%": per cent of one core that
// the effect takes to keep up with a 44 100 Hz stereo channel.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/sound/ChannelEffect.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 1024;

struct Stage {
    int type;
    std::vector<float> params;
};

// The deck's rack with every page on: ten EQ bands (18 semitones, a typical curve), the flanger,
// echo and reverb at their knobs' starting positions with the pages ticked.
std::vector<Stage> fullRack() {
    const float centres[10] = {80, 120, 300, 500, 700, 1500, 3000, 5000, 9000, 16000};
    const float gains[10] = {6, 4, 2, -1, -3, -2, 1, 3, 5, 4};
    std::vector<Stage> rack;
    for (int b = 0; b < 10; ++b) rack.push_back({snd::kFxParamEq, {centres[b], 18, gains[b]}});
    rack.push_back({snd::kFxFlanger, {100, 100, 50, 0.2f, 1, 4, 0}});
    rack.push_back({snd::kFxEcho, {50, 15, 150, 150, 1}});
    rack.push_back({snd::kFxReverb, {0, -10, 2551, 0.15f}});
    return rack;
}

// The rack with every page off, as the deck sets it up before applying its controls.
std::vector<Stage> neutralRack() {
    std::vector<Stage> rack = fullRack();
    for (int b = 0; b < 10; ++b) rack[b].params[2] = 0;
    rack[10].params = {0, 0, 0, 0, 0, 0, 2};
    rack[11].params = {0, 0, 0, 0, 0};
    rack[12].params = {0, -96, 0.001f, 0.001f};
    return rack;
}

class Chain {
  public:
    explicit Chain(const std::vector<Stage>& stages) {
        for (const Stage& s : stages) {
            auto fx = snd::createChannelEffect(s.type);
            fx->prepare(kRate, kBlock);
            fx->setParams(s.params.data(), static_cast<int>(s.params.size()));
            effects_.push_back(std::move(fx));
        }
    }
    void process(float* stereo, int frames) {
        for (auto& fx : effects_) fx->process(stereo, frames);
    }

  private:
    std::vector<std::unique_ptr<snd::ChannelEffect>> effects_;
};

std::vector<float> music(int frames) {
    // A bass line, a chord and noise: enough going on that no effect can take a shortcut.
    std::vector<float> s(2 * static_cast<std::size_t>(frames));
    unsigned x = 1u;
    for (int i = 0; i < frames; ++i) {
        x = x * 1664525u + 1013904223u;
        const float n = (static_cast<float>(x >> 8) / 8388608.0f - 1.0f) * 0.05f;
        const double t = static_cast<double>(i) / kRate;
        const float v =
            static_cast<float>(0.3 * std::sin(2 * M_PI * 55 * t) + 0.1 * std::sin(2 * M_PI * 440 * t) +
                               0.1 * std::sin(2 * M_PI * 554 * t));
        s[2 * i] = v + n;
        s[2 * i + 1] = v - n;
    }
    return s;
}

void runChain(benchmark::State& state, const std::vector<Stage>& stages, int channels) {
    std::vector<std::unique_ptr<Chain>> chains;
    for (int c = 0; c < channels; ++c) chains.push_back(std::make_unique<Chain>(stages));
    const std::vector<float> source = music(kRate);
    std::vector<float> buf(2 * kBlock);
    int pos = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (auto& chain : chains) {
            std::copy(source.begin() + 2 * pos, source.begin() + 2 * (pos + kBlock), buf.begin());
            chain->process(buf.data(), kBlock);
            benchmark::DoNotOptimize(buf.data());
        }
        pos = (pos + kBlock) % (kRate - kBlock);
    }
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double audio = static_cast<double>(state.iterations()) * kBlock / kRate;
    state.counters["core%"] = 100.0 * spent / audio;
}

void BM_FullRackOneChannel(benchmark::State& state) {
    runChain(state, fullRack(), 1);
}
void BM_FullRackTwoDecks(benchmark::State& state) {
    runChain(state, fullRack(), 2);
}
void BM_NeutralRackOneChannel(benchmark::State& state) {
    runChain(state, neutralRack(), 1);
}

void BM_SingleEffect(benchmark::State& state) {
    const std::vector<Stage> rack = fullRack();
    const int index = static_cast<int>(state.range(0));
    runChain(state, {rack[index]}, 1);
}

}  // namespace

BENCHMARK(BM_FullRackOneChannel);
BENCHMARK(BM_FullRackTwoDecks);
BENCHMARK(BM_NeutralRackOneChannel);
// 0: one EQ band, 10: flanger, 11: echo, 12: reverb.
BENCHMARK(BM_SingleEffect)->Arg(0)->Arg(10)->Arg(11)->Arg(12);
