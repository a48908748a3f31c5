// The channel effects inside the sound engine, through its manual backend: when FX_Enable is
// allowed, the order of a channel's chain, and the deck's rack with every page off sounding dry.
#include <cmath>
#include <vector>

#include "platform/sound/ManualEngine.h"

using namespace soundtest;

namespace {

constexpr unsigned kNoFxMode = 0xA0050;  // the deck's output mode without the effects bit

// A WAV of white noise: every frequency is there for a null test to catch.
std::string writeNoise(const std::string& path, double seconds) {
    unsigned x = 4711u;
    EXPECT_TRUE(writeSound(path, {}, static_cast<long>(seconds * 44100), [&](long, float* s) {
        for (int c = 0; c < 2; ++c) {
            x = x * 1664525u + 1013904223u;
            s[c] = 0.4f * (static_cast<float>(x >> 8) / 8388608.0f - 1.0f);
        }
    }));
    return path;
}

// What the deck's initFX leaves on its output channel with every page of the rack off.
void enableNeutralRack(snd::SoundEngine& e, int channel) {
    const float centres[10] = {80, 120, 300, 500, 700, 1500, 3000, 5000, 9000, 16000};
    for (float c : centres) ASSERT_TRUE(e.FX_SetParamEQ(e.FX_Enable(channel, snd::kFxParamEq), c, 18, 0));
    ASSERT_TRUE(e.FX_SetFlanger(e.FX_Enable(channel, snd::kFxFlanger), 0, 0, 0, 0, 0, 0, 2));
    ASSERT_TRUE(e.FX_SetEcho(e.FX_Enable(channel, snd::kFxEcho), 0, 0, 0, 0, 0));
    ASSERT_TRUE(e.FX_SetWavesReverb(e.FX_Enable(channel, snd::kFxReverb), 0, -96, 0.001f, 0.001f));
}

// Level of one side in 5 ms windows, in dB against `reference`.
std::vector<double> envelopeDb(const std::vector<int16_t>& out, int which, double reference) {
    const std::vector<float> x = side(out, which);
    const int window = 44100 / 200;
    std::vector<double> env;
    for (size_t start = 0; start + window <= x.size(); start += window) {
        std::vector<float> part(x.begin() + start, x.begin() + start + window);
        env.push_back(20 * std::log10(std::max(rms(part) / reference, 1e-9)));
    }
    return env;
}

}  // namespace

TEST_F(ManualEngineTest, EffectsOnlyOnAPausedChannelWhoseStreamAllowsThem) {
    auto& e = makeEngine();
    const std::string path = writeTone(dir.file("tone.wav"), {.seconds = 2.0});
    int playing = play(e, path);
    int withoutBit = play(e, path, nullptr, true, kNoFxMode);
    int paused = play(e, path, nullptr, true);
    for (int type : {snd::kFxParamEq, snd::kFxFlanger, snd::kFxEcho, snd::kFxReverb}) {
        EXPECT_EQ(e.FX_Enable(playing, type), 0) << type;
        EXPECT_EQ(e.FX_Enable(withoutBit, type), 0) << type;
        EXPECT_NE(e.FX_Enable(paused, type), 0) << type;
    }
    EXPECT_EQ(e.FX_Enable(paused, 5), 0);
    EXPECT_EQ(e.FX_Enable(0, snd::kFxEcho), 0);
    // Paused again, the channel that played takes effects too.
    e.SetPaused(playing, true);
    EXPECT_NE(e.FX_Enable(playing, snd::kFxEcho), 0);
    render(ms(20));
}

TEST_F(ManualEngineTest, NeutralRackSoundsDry) {
    auto& fx = makeEngine(0);
    auto& dry = makeEngine(1);
    const std::string path = writeNoise(dir.file("noise.wav"), 3.0);
    int chFx = play(fx, path, nullptr, true);
    int chDry = play(dry, path, nullptr, true);
    enableNeutralRack(fx, chFx);
    fx.SetPaused(chFx, false);
    dry.SetPaused(chDry, false);
    for (int n : {1024, 1025, 1027, 1028, 4096, 30001}) {
        const std::vector<int16_t> a = render(n, 0);
        const std::vector<int16_t> b = render(n, 1);
        ASSERT_EQ(a, b) << n;
    }
}

TEST_F(ManualEngineTest, EffectsApplyUntilDisabledAndStaleIdsAreHarmless) {
    auto& e = makeEngine();
    const std::string path = writeTone(dir.file("tone.wav"), {.seconds = 3.0, .hz = 1000, .amplitude = 0.1});
    int ch = play(e, path, nullptr, true);
    const int eq = e.FX_Enable(ch, snd::kFxParamEq);
    ASSERT_NE(eq, 0);
    ASSERT_TRUE(e.FX_SetParamEQ(eq, 1000, 18, 12));
    e.SetPaused(ch, false);
    render(ms(100));
    const double boosted = peak(side(render(ms(200)), 0));

    e.SetPaused(ch, true);
    ASSERT_TRUE(e.FX_Disable(ch));
    e.SetPaused(ch, false);
    render(ms(20));
    const double plain = peak(side(render(ms(200)), 0));
    EXPECT_NEAR(20 * std::log10(boosted / plain), 12.0, 0.2);

    EXPECT_FALSE(e.FX_SetParamEQ(eq, 1000, 18, -12));
    EXPECT_FALSE(e.FX_SetParamEQ(0, 1000, 18, -12));
    EXPECT_FALSE(e.FX_SetFlanger(0, 100, 100, 50, 2, 1, 4, 0));
    EXPECT_FALSE(e.FX_SetEcho(eq, 50, 15, 150, 150, 0));
    EXPECT_FALSE(e.FX_SetWavesReverb(eq + 1000, 0, -10, 2551, 0.15f));
    EXPECT_NEAR(peak(side(render(ms(100)), 0)), plain, 0.002);
}

TEST_F(ManualEngineTest, ChainRunsInTheOrderTheEffectsWereEnabled) {
    // A flanger sweeping at 1 Hz dips a 250 Hz tone every half second, and an echo of 250 ms with
    // only the repeat in the mix delays whatever reaches it. Flanger first: the dips come 250 ms
    // later. Echo first: the flanger sees a steady tone and dips where it always does.
    const std::string path = writeTone(dir.file("tone.wav"), {.seconds = 4.0, .hz = 250, .amplitude = 0.25});
    struct Order {
        bool flangerFirst;
        double dipPhase;  // seconds after a half-second mark
    };
    for (Order o : {Order{true, 0.25}, Order{false, 0.0}}) {
        auto& e = makeEngine();
        int ch = play(e, path, nullptr, true);
        auto flanger = [&] { e.FX_SetFlanger(e.FX_Enable(ch, snd::kFxFlanger), 100, 100, 0, 1, 1, 4, 2); };
        auto echo = [&] { e.FX_SetEcho(e.FX_Enable(ch, snd::kFxEcho), 100, 0, 250, 250, 0); };
        if (o.flangerFirst) {
            flanger();
            echo();
        } else {
            echo();
            flanger();
        }
        e.SetPaused(ch, false);
        const std::vector<int16_t> out = render(ms(3000));
        const std::vector<double> env = envelopeDb(out, 0, 0.25 / std::sqrt(2.0) * 32767 / 32768);
        std::vector<double> dips;
        for (size_t i = 60; i + 1 < env.size(); ++i)  // past the echo's first 250 ms of silence
            if (env[i] < -20 && env[i] <= env[i - 1] && env[i] < env[i + 1])
                dips.push_back((i + 0.5) * 0.005);
        ASSERT_GE(dips.size(), 4u) << o.flangerFirst;
        for (double t : dips) {
            const double phase = std::fmod(t - o.dipPhase + 1.0, 0.5);
            EXPECT_LT(std::min(phase, 0.5 - phase), 0.015) << o.flangerFirst << " dip at " << t;
        }
        e.Close();
    }
}
