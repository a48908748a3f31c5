// Cost of the channel effects on the mixing thread, reported as "core%": per cent of one core that
// the effect takes to keep up with a 44 100 Hz stereo channel.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/ChannelEffect.h"
#include "platform/sound/Devices.h"
#include "platform/sound/SoundEngine.h"
#include "platform/sound/SoundFixtures.h"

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

// CPU time of the calling thread: on the manual backend the mixing runs there, while decoding runs
// on the engines' reader threads.
double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

std::string writeMusicFile(int seconds) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("deckmora-effects-bench-" + std::to_string(getpid()) + ".wav"))
                                 .string();
    const std::vector<float> one = music(kRate);  // a second, over and over
    const bool written =
        soundtest::writeSound(path, {.rate = kRate}, long{seconds} * kRate, [&](long f, float* s) {
            const auto i = static_cast<std::size_t>(f % kRate);
            s[0] = one[2 * i];
            s[1] = one[2 * i + 1];
        });
    return written ? path : std::string();
}

void* tempoFeedStandIn(void* dry, void* processed, int frames, void* user) {
    // Reads the left side of the dry mix, as the deck's tempo feed does, one sample at a time.
    const auto* s = static_cast<const int16_t*>(dry);
    float sum = 0.0f;
    for (int i = 0; i < frames; ++i) sum += s[2 * i] / 32768.0f;
    *static_cast<float*>(user) += sum;
    return processed;
}

// Both decks as the program runs them while they play: each deck's output channel with the full
// rack, its analysis channel (mono, spectrum on, copy to the device off, a unit reading the mix)
// and its channel on the shared monitor engine; every channel pitched +3 % so it is resampled.
// The time counted is the mixing thread's; decoding on the reader threads is not in it.
void BM_TwoDecksThroughTheEngine(benchmark::State& state) {
    const std::string path = writeMusicFile(30);
    snd::useManualBackend(1);
    std::vector<std::unique_ptr<snd::SoundEngine>> engines;
    auto makeEngine = [&](int channels) -> snd::SoundEngine& {
        engines.push_back(std::make_unique<snd::SoundEngine>());
        snd::SoundEngine& e = *engines.back();
        e.SetBufferSize(1);
        e.SetDriver(0);
        e.Init(kRate, channels, 10);
        return e;
    };
    struct Playing {
        snd::SoundEngine* engine;
        int stream, channel;
    };
    std::vector<Playing> playing;
    auto open = [&](snd::SoundEngine& e, unsigned mode) {
        const int stream = e.Stream_Open(path, mode, -1, 0);
        const int channel = e.Stream_PlayEx(-1, stream, 0, true);
        e.SetFrequency(channel, static_cast<int>(kRate * 1.03));
        playing.push_back({&e, stream, channel});
        return channel;
    };
    float feedSink = 0.0f;
    snd::SoundEngine& monitor = makeEngine(20);
    for (int deck = 0; deck < 2; ++deck) {
        snd::SoundEngine& out = makeEngine(300);
        const int ch = open(out, 0x1A0050);
        for (const Stage& st : state.range(0) ? fullRack() : std::vector<Stage>{}) {
            const int fx = out.FX_Enable(ch, st.type);
            const float* v = st.params.data();
            switch (st.type) {
                case snd::kFxParamEq:
                    out.FX_SetParamEQ(fx, v[0], v[1], v[2]);
                    break;
                case snd::kFxFlanger:
                    out.FX_SetFlanger(fx, v[0], v[1], v[2], v[3], static_cast<int>(v[4]), v[5],
                                      static_cast<int>(v[6]));
                    break;
                case snd::kFxEcho:
                    out.FX_SetEcho(fx, v[0], v[1], v[2], v[3], static_cast<int>(v[4]));
                    break;
                default:
                    out.FX_SetWavesReverb(fx, v[0], v[1], v[2], v[3]);
            }
        }
        snd::SoundEngine& analysis = makeEngine(200);
        open(analysis, 0x20130);
        analysis.DSP_SetActive(analysis.DSP_GetFFTUnit(), true);
        analysis.DSP_SetActive(analysis.DSP_GetClipAndCopyUnit(), false);
        analysis.DSP_SetActive(analysis.DSP_Create(tempoFeedStandIn, 310, &feedSink), true);
        open(monitor, 0x1A0050);
    }
    for (const Playing& p : playing) p.engine->SetPaused(p.channel, false);

    snd::ManualDevice& device = snd::manualDevice(0);
    device.setCapturing(false);
    device.render(kBlock);
    double cpu = 0.0;
    long frames = 0;
    for (auto _ : state) {
        const double before = threadSeconds();
        benchmark::DoNotOptimize(device.render(kBlock));
        cpu += threadSeconds() - before;
        frames += kBlock;
        if (frames % (20 * kRate) < kBlock)
            for (const Playing& p : playing) p.engine->Stream_SetTime(p.stream, 0);
    }
    state.counters["core%"] = 100.0 * cpu / (static_cast<double>(frames) / kRate);
    for (auto& e : engines) e->Close();
    std::filesystem::remove(path);
}

}  // namespace

BENCHMARK(BM_FullRackOneChannel);
BENCHMARK(BM_FullRackTwoDecks);
BENCHMARK(BM_NeutralRackOneChannel);
// 0: one EQ band, 10: flanger, 11: echo, 12: reverb.
BENCHMARK(BM_SingleEffect)->Arg(0)->Arg(10)->Arg(11)->Arg(12);
// Arg 1: with the full racks; 0: the same channels without effects, for comparison.
BENCHMARK(BM_TwoDecksThroughTheEngine)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
