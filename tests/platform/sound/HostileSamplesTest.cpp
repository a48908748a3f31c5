// Float files that hold what no sound should: not-a-number, infinities and values far past full
// scale. The decoder gives silence for what is not finite and full scale for what is beyond it, so
// the converter, the effects and the mix never see such a value and play on after it.
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/sound/Decoder.h"
#include "platform/sound/ManualEngine.h"

using namespace soundtest;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr double kToneAmplitude = 0.1;
constexpr double kToneHz = 500.0;

// A stereo float WAV of a quiet tone in which frames [from, from + count) hold `values` in turn on
// both sides. The writer makes the tone; the values are then patched into its data chunk, as the
// writer would not keep them as they are.
std::string writePoisonedTone(const std::string& path, long frames, long from, long count,
                              const std::vector<float>& values) {
    EXPECT_TRUE(writeSound(path, {.sndfile = SF_FORMAT_WAV | SF_FORMAT_FLOAT}, frames, [](long f, float* s) {
        s[0] = s[1] = static_cast<float>(kToneAmplitude * std::sin(2 * M_PI * kToneHz * f / 44100.0));
    }));
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    size_t at = 12;  // the chunks after "RIFF" <size> "WAVE"
    while (at + 8 <= bytes.size() && bytes.compare(at, 4, "data") != 0) {
        uint32_t size = 0;
        std::memcpy(&size, &bytes[at + 4], 4);
        at += 8 + size + (size & 1);
    }
    EXPECT_LT(at + 8, bytes.size()) << "no data chunk";
    for (long i = 0; i < count; ++i) {
        const float v = values[static_cast<size_t>(i) % values.size()];
        for (int side = 0; side < 2; ++side)
            std::memcpy(&bytes[at + 8 + 4 * (2 * static_cast<size_t>(from + i) + side)], &v, 4);
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
}

long countFullScale(const std::vector<int16_t>& stereo) {
    long n = 0;
    for (int16_t s : stereo) n += (s >= 32767 || s <= -32767) ? 1 : 0;
    return n;
}

std::vector<float> slice(const std::vector<float>& x, long from, long to) {
    return {x.begin() + std::max(0L, from), x.begin() + std::min<long>(static_cast<long>(x.size()), to)};
}

// The level of the tone played at `hz` (the file's 500 Hz played faster) over [from, to).
double toneAt(const std::vector<float>& x, long from, long to, int hz) {
    const std::vector<float> part = slice(x, from, to);
    return toneLevel(std::vector<double>(part.begin(), part.end()), kToneHz * hz / 44100.0, Window::Hann);
}

}  // namespace

TEST_F(ManualEngineTest, DecoderGivesSilenceForWhatIsNotFiniteAndFullScaleForWhatIsBeyondIt) {
    const std::vector<float> values = {kNaN, kInf, -kInf, 1e30f, -1e30f, 1.5f, -1.0f, 0.25f};
    const std::string path = writePoisonedTone(dir.file("values.wav"), 4410, 1000, 8, values);
    snd::OpenRefusal why{};
    auto dec = snd::openDecoder(path, &why);
    ASSERT_TRUE(dec) << snd::refusalText(why);
    std::vector<float> got(4410 * 2);
    ASSERT_EQ(dec->read(got.data(), 4410), 4410);
    const float expected[] = {0.0f, 0.0f, 0.0f, 1.0f, -1.0f, 1.0f, -1.0f, 0.25f};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(got[2 * (1000 + i)], expected[i]) << "value " << values[i];
        EXPECT_EQ(got[2 * (1000 + i) + 1], expected[i]) << "value " << values[i];
    }
    for (float s : got) ASSERT_TRUE(std::isfinite(s) && std::fabs(s) <= 1.0f);
}

// Integer WAV files are read without a look at every sample: their extremes, scaled by the
// library, come out within full scale in every integer width.
TEST_F(ManualEngineTest, IntegerSamplesAtTheirExtremesStayWithinFullScale) {
    for (const int subtype : {SF_FORMAT_PCM_U8, SF_FORMAT_PCM_16, SF_FORMAT_PCM_24, SF_FORMAT_PCM_32}) {
        SCOPED_TRACE(subtype);
        const std::string path = dir.file("extremes" + std::to_string(subtype) + ".wav");
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | subtype;
        SNDFILE* sf = sf_open(path.c_str(), SFM_WRITE, &info);
        ASSERT_TRUE(sf);
        const std::vector<int> extremes = {INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX, 0, INT32_MAX};
        sf_writef_int(sf, extremes.data(), 3);
        sf_close(sf);
        snd::OpenRefusal why{};
        auto dec = snd::openDecoder(path, &why);
        ASSERT_TRUE(dec) << snd::refusalText(why);
        std::vector<float> got(6);
        ASSERT_EQ(dec->read(got.data(), 3), 3);
        for (float v : got) EXPECT_TRUE(v >= -1.0f && v <= 1.0f) << v;
        EXPECT_EQ(got[1], -1.0f);
        EXPECT_GE(got[0], 0.99f);
    }
}

TEST_F(ManualEngineTest, BurstOfNonFiniteSamplesIsSilentAndTheToneGoesOn) {
    // 64 frames of NaN and infinities half a second into a quiet tone, played at the file's rate
    // (the frames as they are) and pitched +3 % (through the converter).
    const long burst = 22050;
    const std::string path =
        writePoisonedTone(dir.file("burst.wav"), 44100 * 2, burst, 64, {kNaN, kInf, -kInf});
    for (int hz : {44100, 45423}) {
        SCOPED_TRACE(hz);
        auto& e = makeEngine();
        int s = 0;
        int ch = play(e, path, &s, true);
        e.SetFrequency(ch, hz);
        e.SetPaused(ch, false);
        const auto out = render(ms(1000));
        EXPECT_EQ(countFullScale(out), 0);
        const auto left = side(out, 0);
        // The converter's filter rings at the edges of the silenced stretch, by up to a quarter of
        // the tone; a burst played as it came would be at full scale.
        EXPECT_LE(peak(left), 1.3 * kToneAmplitude);
        // The played place of the burst, and the tone 20 ms after it as before it.
        const long at = static_cast<long>(burst * 44100.0 / hz);
        const double before = toneAt(left, at - ms(200), at - ms(20), hz);
        const double after = toneAt(left, at + ms(20), at + ms(200), hz);
        EXPECT_NEAR(before, kToneAmplitude, 0.02);
        EXPECT_NEAR(after, before, 0.02);
        e.Stream_Close(s);
    }
}

TEST_F(ManualEngineTest, NonFiniteBurstLeavesNoEffectSilentOrLoud) {
    // A quarter second of NaN and infinities through every effect of a deck's rack, and the same
    // tone without it: half a second after the burst the two sound alike, nothing silent, nothing
    // ringing at full scale.
    const long burst = 44100, end = burst + 11025;
    const std::string poisoned =
        writePoisonedTone(dir.file("fx.wav"), 44100 * 3, burst, end - burst, {kNaN, kInf, -kInf});
    const std::string clean = writePoisonedTone(dir.file("clean.wav"), 44100 * 3, 0, 0, {0.0f});
    auto playThroughRack = [&](const std::string& path, int device) {
        auto& e = makeEngine(device);
        int ch = play(e, path, nullptr, true);
        int eq = e.FX_Enable(ch, snd::kFxParamEq), flanger = e.FX_Enable(ch, snd::kFxFlanger),
            echo = e.FX_Enable(ch, snd::kFxEcho), reverb = e.FX_Enable(ch, snd::kFxReverb);
        EXPECT_TRUE(eq && flanger && echo && reverb);
        e.FX_SetParamEQ(eq, 1000, 18, 6);
        e.FX_SetFlanger(flanger, 50, 50, 2, 0.5f, 1, 2, 2);
        e.FX_SetEcho(echo, 20, 30, 120, 120, 0);
        e.FX_SetWavesReverb(reverb, 0, -10, 500, 0.001f);
        e.SetPaused(ch, false);
        return side(render(ms(2500), device), 0);
    };
    const auto heard = playThroughRack(poisoned, 0);
    const auto reference = playThroughRack(clean, 1);
    const double expected = rms(slice(reference, end + ms(500), end + ms(800)));
    ASSERT_GT(expected, 0.3 * kToneAmplitude);
    EXPECT_NEAR(rms(slice(heard, end + ms(500), end + ms(800))), expected, 0.2 * expected);
    EXPECT_LT(peak(slice(heard, burst, static_cast<long>(heard.size()))), 0.99);
}
