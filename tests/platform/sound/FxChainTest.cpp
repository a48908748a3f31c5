// Channel effects as the engine runs them: on a channel's signal after resampling, in the order
// they were enabled, before volume and pan.
#include <cmath>

#include "platform/sound/ManualEngine.h"

using namespace soundtest;

namespace {
// Splits one side (0 left, 1 right) out of interleaved 16-bit stereo as floats scaled to ±1, then
// gives its root mean square.
double rmsOf(const std::vector<int16_t>& stereo, int which) {
    return rms(side(stereo, which));
}
}  // namespace

TEST_F(ManualEngineTest, EqualiserBoostIsHeardAndDisableRemovesIt) {
    auto& e = makeEngine();
    // The channel starts paused so the equaliser is in place before any sample of the tone is
    // mixed.
    int ch = play(e, writeTone(dir.file("tone.wav"), {.seconds = 4.0, .amplitude = 0.05}), nullptr, true);
    int eq = e.FX_Enable(ch, snd::kFxParamEq);
    ASSERT_NE(eq, 0);
    ASSERT_TRUE(e.FX_SetParamEQ(eq, 1000, 18, 12));
    e.SetPaused(ch, false);
    // The first 200 ms are rendered and dropped so the filter has settled before the 300 ms that
    // are measured.
    render(ms(200));
    double boosted = rmsOf(render(ms(300)), 0);
    // A sine of amplitude 0.05 has an RMS of 0.05/√2 ≈ 0.0354, so a 12 dB boost means about 3.98
    // times that, near 0.141.
    EXPECT_NEAR(20 * std::log10(boosted / (0.05 / std::sqrt(2.0))), 12.0, 0.5);

    // Volume and pan act after the effects.
    e.SetPan(ch, 0);
    // These 20 ms are dropped so the 100 ms measured come after the pan change has taken hold.
    render(ms(20));
    auto panned = render(ms(100));
    // Fully left, the left side keeps the boosted level within 2% and the right side is exactly
    // zero, so the pan acted on the already equalised signal.
    EXPECT_NEAR(rmsOf(panned, 0), boosted, boosted * 0.02);
    EXPECT_EQ(rmsOf(panned, 1), 0.0);
    e.SetPan(ch, 128);

    // Once the effects are removed, the left side should drop back to the unboosted 0.0354, within
    // 0.001.
    ASSERT_TRUE(e.FX_Disable(ch));
    EXPECT_FALSE(e.FX_SetParamEQ(eq, 1000, 18, 0));  // the id went with the effect
    render(ms(20));
    EXPECT_NEAR(rmsOf(render(ms(300)), 0), 0.05 / std::sqrt(2.0), 0.001);
}

TEST_F(ManualEngineTest, DeckRackAtNeutralLeavesTheSoundAlone) {
    auto& e = makeEngine();
    std::string path = writeTone(dir.file("tone.wav"), {.seconds = 4.0, .hz = 440, .amplitude = 0.3});
    int dry = play(e, path, nullptr, true, 0xA0050);  // the same track without effects, panned apart
    int wet = play(e, path, nullptr, true);
    // The dry copy goes fully left and the wet copy fully right, so each left-minus-right sample
    // compares the track with and without the rack.
    e.SetPan(dry, 0);
    e.SetPan(wet, 255);
    std::vector<int> ids;
    // Ten equaliser bands are stacked on one channel; each is checked for a nonzero id below
    // before its gain is set to 0 dB.
    for (int band = 0; band < 10; ++band) ids.push_back(e.FX_Enable(wet, snd::kFxParamEq));
    int flanger = e.FX_Enable(wet, snd::kFxFlanger), echo = e.FX_Enable(wet, snd::kFxEcho),
        reverb = e.FX_Enable(wet, snd::kFxReverb);
    const float centres[] = {80, 120, 300, 500, 700, 1500, 3000, 5000, 9000, 16000};
    for (int band = 0; band < 10; ++band) {
        ASSERT_NE(ids[band], 0);
        e.FX_SetParamEQ(ids[band], centres[band], 18, 0);
    }
    ASSERT_TRUE(e.FX_SetFlanger(flanger, 0, 0, 0, 0, 0, 0, 2));
    ASSERT_TRUE(e.FX_SetEcho(echo, 0, 0, 0, 0, 0));
    ASSERT_TRUE(e.FX_SetWavesReverb(reverb, 0, -96, 0.001f, 0.001f));
    e.SetPaused(dry, false);
    e.SetPaused(wet, false);
    // The first 300 ms are dropped so the effects have filled and settled before the comparison.
    render(ms(300));
    auto out = render(ms(500));
    auto l = side(out, 0), r = side(out, 1);
    double maxDiff = 0;
    for (size_t i = 0; i < l.size(); ++i)
        maxDiff = std::max(maxDiff, std::fabs(static_cast<double>(l[i] - r[i])));
    EXPECT_LT(maxDiff, 0.001);  // below -60 dB of full scale

    // Re-created near the end of a track, as the deck's automation does: only on a paused channel.
    EXPECT_TRUE(e.FX_Disable(wet));
    // On a playing channel FX_Enable gives 0, and after SetPaused it gives a real id.
    EXPECT_EQ(e.FX_Enable(wet, snd::kFxEcho), 0);
    e.SetPaused(wet, true);
    EXPECT_NE(e.FX_Enable(wet, snd::kFxEcho), 0);
    render(ms(20));
}

TEST_F(ManualEngineTest, EchoRepeatsAfterItsDelay) {
    auto& e = makeEngine();
    int s = 0;
    int ch = play(e, writeTone(dir.file("click.wav"), {.seconds = 3.0, .clickAtMs = 500}), &s, true);
    int echo = e.FX_Enable(ch, snd::kFxEcho);
    ASSERT_NE(echo, 0);
    e.FX_SetEcho(echo, 50, 0, 300, 300, 0);
    e.SetPaused(ch, false);
    auto out = side(render(ms(1200)), 0);
    // The click of 0.99 is the first sample above 0.2; 0 or -1 would mean it was missing or at the
    // very start.
    long first = firstAbove(out, 0.2);
    ASSERT_GT(first, 0);
    // The search restarts 50 ms (2205 frames) past the click so the click itself is not found
    // again.
    std::vector<float> after(out.begin() + first + ms(50), out.end());
    long second = firstAbove(after, 0.05);
    ASSERT_GT(second, 0);
    // The gap is ms(50) + second frames, expected at ms(300) = 13230 frames, within ms(2) = 88.
    EXPECT_NEAR(first + ms(50) + second - first, ms(300), ms(2));
}

TEST_F(ManualEngineTest, ClosingAStreamWithEffectsFreesThem) {
    auto& e = makeEngine();
    std::string path = writeTone(dir.file("tone.wav"), {.seconds = 2.0});
    for (int round = 0; round < 20; ++round) {
        int s = 0;
        int ch = play(e, path, &s, true);
        int fx = e.FX_Enable(ch, snd::kFxReverb);
        ASSERT_NE(fx, 0);
        e.SetPaused(ch, false);
        // Odd rounds render 30 ms before closing, so streams are closed both before and after they
        // have played.
        if (round % 2) render(ms(30));
        e.Stream_Close(s);
        // After Stream_Close the reverb's id no longer takes settings.
        EXPECT_FALSE(e.FX_SetWavesReverb(fx, 0, 0, 1000, 0.5f));
    }
    // A last render runs the engine after all 20 streams and their effects are gone.
    render(ms(30));
}
