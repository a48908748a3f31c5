// Signal units, spectrum, and instances sharing devices, through the manual backend.
#include <atomic>
#include <cmath>

#include "platform/sound/ManualEngine.h"

using namespace soundtest;

namespace {

// The user data handed to recordUnit: it counts calls and frames, keeps the loudest dry sample,
// and appends id to order, where the ordering test also uses id as the unit's priority.
struct Recorder {
    std::vector<int>* order = nullptr;
    int id = 0;
    int calls = 0;
    double dryPeak = 0;
    long frames = 0;
};

// Gives back processed untouched, so recording leaves the mix as it was; dry is read as
// interleaved stereo 16-bit, frames * 2 samples.
void* recordUnit(void* dry, void* processed, int frames, void* user) {
    auto* r = static_cast<Recorder*>(user);
    ++r->calls;
    r->frames += frames;
    // Units run while mixing, where nothing may allocate: the order only fills reserved room.
    if (r->order && r->order->size() < r->order->capacity()) r->order->push_back(r->id);
    const auto* s = static_cast<const int16_t*>(dry);
    // Scaled so full scale is 1.0: a tone at amplitude 0.5 peaks near 16384, read as 0.5.
    for (int i = 0; i < frames * 2; ++i) r->dryPeak = std::max(r->dryPeak, std::fabs(s[i] / 32768.0));
    return processed;
}

// Replaces the signal with silence on the left side.
void* muteLeft(void*, void* processed, int frames, void*) {
    auto* s = static_cast<int16_t*>(processed);
    // Only even indices, the left of each interleaved pair, are zeroed; the right side keeps its
    // 0.5 peak.
    for (int i = 0; i < frames; ++i) s[2 * i] = 0;
    return processed;
}

}  // namespace

TEST_F(ManualEngineTest, SpectrumPeakBinOfATone) {
    auto& e = makeEngine();
    const int ch =
        play(e, writeTone(dir.file("tone.wav"), {.seconds = 2.0, .hz = 1033.59375, .amplitude = 0.9}));
    render(ms(100));
    const float* off = e.DSP_GetSpectrum();
    EXPECT_EQ(*std::max_element(off, off + 512), 0.0f);  // the FFT unit starts off

    e.DSP_SetActive(e.DSP_GetFFTUnit(), true);
    render(ms(100));
    const float* sp = e.DSP_GetSpectrum();
    int peakBin = static_cast<int>(std::max_element(sp, sp + 512) - sp);
    // The tone lies exactly on a bin: 44100 / 1024 = 43.06640625 Hz per bin, times 24 is
    // 1033.59375, so its energy stays in bin 24 and that bin reads the 0.9 amplitude.
    EXPECT_EQ(peakBin, 24);  // 1033.6 Hz / (44100 / 1024)
    EXPECT_NEAR(sp[24], 0.9, 0.02);
    EXPECT_LT(sp[100], 0.01);
    for (int i = 0; i < 512; ++i) ASSERT_TRUE(sp[i] >= 0.0f && sp[i] <= 1.0f);

    // Paused, the tone leaves nothing behind.
    e.SetPaused(ch, true);
    render(ms(200));
    sp = e.DSP_GetSpectrum();
    EXPECT_EQ(*std::max_element(sp, sp + 512), 0.0f);
}

TEST_F(ManualEngineTest, ClipAndCopyOffSilencesButUnitsLevelsAndSpectrumGoOn) {
    auto& e = makeEngine();
    int ch = play(e, writeTone(dir.file("tone.wav"), {.seconds = 2.0}));
    Recorder rec;
    // Priority 310; the unit gets rec as its user pointer.
    int unit = e.DSP_Create(recordUnit, 310, &rec);
    ASSERT_NE(unit, 0);
    render(ms(20));
    EXPECT_EQ(rec.calls, 0);  // a created unit is off until switched on
    e.DSP_SetActive(unit, true);
    e.DSP_SetActive(e.DSP_GetFFTUnit(), true);
    // With the clip-and-copy unit off, both sides come out silent, yet the units, the channel
    // levels and the spectrum still see the 0.5 tone.
    ASSERT_TRUE(e.DSP_SetActive(e.DSP_GetClipAndCopyUnit(), false));
    auto out = render(ms(200));
    EXPECT_EQ(peak(side(out, 0)), 0.0);
    EXPECT_EQ(peak(side(out, 1)), 0.0);
    EXPECT_GT(rec.calls, 0);
    // Summed over all calls, each rendered frame reached the unit exactly once.
    EXPECT_EQ(rec.frames, ms(200));
    EXPECT_NEAR(rec.dryPeak, 0.5, 0.01);
    float l = 0, r = 0;
    e.GetCurrentLevels(ch, &l, &r);
    EXPECT_NEAR(l, 0.5, 0.01);
    const float* sp = e.DSP_GetSpectrum();
    EXPECT_GT(*std::max_element(sp, sp + 512), 0.4f);
    e.DSP_SetActive(e.DSP_GetClipAndCopyUnit(), true);
    EXPECT_NEAR(peak(side(render(ms(50)), 0)), 0.5, 0.01);
}

TEST_F(ManualEngineTest, UnitsRunInPriorityOrderOnTheProcessedBuffer) {
    auto& e = makeEngine();
    play(e, writeTone(dir.file("tone.wav"), {.seconds = 2.0}));
    std::vector<int> order;
    order.reserve(64);
    // Created as 400, 200, 310, 2000 but expected to run as 200, 310, 400, 2000: the run follows
    // ascending priority, not creation order.
    Recorder a{&order, 400}, b{&order, 200}, c{&order, 310}, late{&order, 2000};
    for (Recorder* rec : {&a, &b, &c, &late}) e.DSP_SetActive(e.DSP_Create(recordUnit, rec->id, rec), true);
    render(ms(10));
    // Units run again for every block, so only the first four entries are one pass; the 64
    // reserved slots let recordUnit append without allocating.
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 4), (std::vector<int>{200, 310, 400, 2000}));

    // A unit before the final copy changes what is heard; one after it does not.
    int mute = e.DSP_Create(muteLeft, 500, nullptr);
    e.DSP_SetActive(mute, true);
    auto out = render(ms(50));
    EXPECT_EQ(peak(side(out, 0)), 0.0);
    EXPECT_NEAR(peak(side(out, 1)), 0.5, 0.01);
    // Freed first, or the left side would stay silent whatever the later unit at 1100 does.
    e.DSP_Free(mute);
    int muteLate = e.DSP_Create(muteLeft, 1100, nullptr);
    e.DSP_SetActive(muteLate, true);
    EXPECT_NEAR(peak(side(render(ms(50)), 0)), 0.5, 0.01);
}

TEST_F(ManualEngineTest, FreedUnitIsNeverCalledAgain) {
    auto& e = makeEngine();
    play(e, writeTone(dir.file("tone.wav"), {.seconds = 2.0}));
    Recorder rec;
    int unit = e.DSP_Create(recordUnit, 310, &rec);
    e.DSP_SetActive(unit, true);
    render(ms(20));
    int calls = rec.calls;
    EXPECT_GT(calls, 0);
    e.DSP_SetActive(unit, false);
    EXPECT_TRUE(e.DSP_Free(unit));  // the mixer is idle here: returns at once
    render(ms(100));
    EXPECT_EQ(rec.calls, calls);
    EXPECT_FALSE(e.DSP_Free(unit));
    EXPECT_FALSE(e.DSP_Free(e.DSP_GetFFTUnit()));  // built-in units stay
    // Many units created and freed without anything rendered in between leave nothing behind.
    for (int i = 0; i < 500; ++i) {
        int u = e.DSP_Create(recordUnit, 310, &rec);
        e.DSP_SetActive(u, true);
        ASSERT_TRUE(e.DSP_Free(u));
    }
    render(ms(10));
    EXPECT_EQ(rec.calls, calls);
}

TEST_F(ManualEngineTest, TwoInstancesOnOneDeviceAreSummed) {
    auto& a = makeEngine(0);
    auto& b = makeEngine(0);
    auto& other = makeEngine(1);
    play(a, writeTone(dir.file("a.wav"), {.seconds = 2.0, .hz = 500, .amplitude = 0.3}));
    play(b, writeTone(dir.file("b.wav"), {.seconds = 2.0, .hz = 500, .amplitude = 0.2}));
    play(other, writeTone(dir.file("c.wav"), {.seconds = 2.0, .hz = 3000, .amplitude = 0.4}));
    // Device 1 is rendered on its own, so it carries only the 3000 Hz tone.
    render(ms(50), 1);
    auto out = side(render(ms(200)), 0);
    // Both tones share a frequency and a start, so their peaks add.
    EXPECT_NEAR(peak(out), 0.5, 0.005);  // in phase: 0.3 + 0.2
    EXPECT_NEAR(zeroCrossingHz(out), 500, 0.5);
    EXPECT_NEAR(zeroCrossingHz(side(render(ms(200), 1), 0)), 3000, 1);
}

TEST_F(ManualEngineTest, SixInstancesAreIndependent) {
    std::vector<snd::SoundEngine*> engines;
    std::vector<int> streams;
    std::string path = writeTone(dir.file("tone.wav"), {.seconds = 3.0, .amplitude = 0.1});
    for (int i = 0; i < 6; ++i) {
        engines.push_back(&makeEngine(0));
        int s = 0;
        play(*engines.back(), path, &s);
        streams.push_back(s);
    }
    render(ms(300));
    // Each instance keeps its own handles: only engine 0's own stream reads its 3000 ms length
    // there.
    for (int s : streams) EXPECT_EQ(engines[0]->Stream_GetLengthMs(s) == 3000, s == streams[0]);
    // Six instances at 0.1 each, summed on one device.
    EXPECT_NEAR(peak(side(render(ms(50)), 0)), 0.6, 0.01);

    // Closing one and setting another up again leaves the rest playing where they were.
    engines[2]->Close();
    engines[3]->Init(44100, 20, 10);
    EXPECT_EQ(engines[3]->Stream_GetTime(streams[3]), 0);
    auto out = render(ms(100));
    // Only instances 0, 1, 4 and 5 still sound: 4 × 0.1. Engine 2 was closed, and the
    // re-initialised engine 3 no longer plays its stream.
    EXPECT_NEAR(peak(side(out, 0)), 0.4, 0.01);
    // 300 + 50 + 100 ms rendered since the streams started.
    for (int i : {0, 1, 4, 5}) EXPECT_EQ(engines[i]->Stream_GetTime(streams[i]), 450) << i;
    engines[0]->Stream_SetTime(streams[0], 2000);
    // A seek on one instance leaves another's stream where it was.
    EXPECT_EQ(engines[1]->Stream_GetTime(streams[1]), 450);
}

TEST_F(ManualEngineTest, EffectsNeedAPausedChannelOpenedForThem) {
    auto& e = makeEngine();
    std::string path = writeTone(dir.file("tone.wav"), {.seconds = 2.0});
    int playing = play(e, path);
    // Paused, but opened with these flags, the channel still refuses an effect.
    int noFx = play(e, path, nullptr, true, 0x20130);
    EXPECT_EQ(e.FX_Enable(playing, snd::kFxParamEq), 0);
    EXPECT_EQ(e.FX_Enable(noFx, snd::kFxParamEq), 0);
    // An effect type the engine does not know also gives 0.
    EXPECT_EQ(e.FX_Enable(playing, 99), 0);
    // Disabling succeeds even on a channel with no effects on.
    EXPECT_TRUE(e.FX_Disable(playing));
    render(ms(20));
}
