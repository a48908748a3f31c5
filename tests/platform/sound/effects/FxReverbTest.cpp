#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/sound/FxReverb.h"
#include "platform/sound/effects/FxTestSupport.h"

using namespace fxtest;

namespace {

// The reverb's own part of the output: what it adds to the dry signal.
Stereo wetOf(const Stereo& out, const Stereo& dry) {
    Stereo w(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) w[i] = out[i] - dry[i];
    return w;
}

Stereo impulseResponse(std::initializer_list<float> params, double seconds) {
    snd::FxReverb rv;
    rv.prepare(kRate, 1028);
    setParams(rv, params);
    Stereo s = silence(static_cast<int>(seconds * kRate));
    s[0] = s[1] = 1.0f;
    const Stereo dry = s;
    render(rv, s);
    return wetOf(s, dry);
}

// Second-order low- or high-pass (cookbook, Q 0.707) over both channels.
Stereo bandOf(const Stereo& s, double hz, bool high) {
    const double w0 = 2 * kPi * hz / kRate, alpha = std::sin(w0) / (2 * 0.7071), c = std::cos(w0);
    const double b0 = high ? (1 + c) / 2 : (1 - c) / 2, b1 = high ? -(1 + c) : 1 - c, b2 = b0;
    const double a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
    Stereo out(s.size());
    for (int ch = 0; ch < 2; ++ch) {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (std::size_t i = ch; i < s.size(); i += 2) {
            const double y = (b0 * s[i] + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
            x2 = x1, x1 = s[i], y2 = y1, y1 = y;
            out[i] = static_cast<float>(y);
        }
    }
    return out;
}

// Reverb time in ms from the backward-integrated energy of an impulse response: twice the time it
// takes to fall from -5 dB to -35 dB (T30).
double decayMs(const Stereo& ir) {
    const int frames = static_cast<int>(ir.size() / 2);
    std::vector<double> tail(frames + 1, 0.0);
    for (int i = frames - 1; i >= 0; --i)
        tail[i] = tail[i + 1] + double(ir[2 * i]) * ir[2 * i] + double(ir[2 * i + 1]) * ir[2 * i + 1];
    int t5 = -1, t35 = -1;
    for (int i = 0; i < frames; ++i) {
        const double level = 10 * std::log10(std::max(tail[i] / tail[0], 1e-30));
        if (t5 < 0 && level <= -5) t5 = i;
        if (t35 < 0 && level <= -35) t35 = i;
    }
    return t35 < 0 ? 1e9 : 2000.0 * (t35 - t5) / kRate;
}

}  // namespace

TEST(FxReverb, DecaysInTheSetReverbTime) {
    for (float ms : {500.0f, 1000.0f, 2551.0f}) {
        const double got = decayMs(impulseResponse({0, 0, ms, 0.999f}, 3.0 * ms / 1000 + 0.5));
        EXPECT_NEAR(got, ms, 0.1 * ms) << ms;
    }
    // Past the longest time the reverb keeps the longest.
    EXPECT_NEAR(decayMs(impulseResponse({0, 0, 8000, 0.999f}, 9.5)), 3000.0, 300.0);
}

TEST(FxReverb, SmallRatioShortensTheDecayOfTheHighs) {
    for (float ratio : {0.15f, 0.5f, 0.999f}) {
        const Stereo ir = impulseResponse({0, 0, 1500, ratio}, 5.0);
        const double low = decayMs(bandOf(ir, 300, false));
        const double high = decayMs(bandOf(ir, 10000, true));
        EXPECT_NEAR(low, 1500.0, 200.0) << ratio;
        // The band above 10 kHz is not all at the top of the range, so it decays a bit slower.
        EXPECT_GT(high / low, 0.85 * ratio) << ratio;
        EXPECT_LT(high / low, 1.6 * ratio + 0.05) << ratio;
    }
}

TEST(FxReverb, MixAndInputGainSetTheReverbLevelAndLeaveTheDryWhole) {
    auto wetRms = [](float gain, float mix) {
        snd::FxReverb rv;
        rv.prepare(kRate, 1028);
        setParams(rv, {gain, mix, 2551, 0.5f});
        Stereo s = noise(3 * kRate, 0.25f);
        const Stereo dry = s;
        render(rv, s);
        const Stereo wet = wetOf(s, dry);
        return std::sqrt(
                   (std::pow(rms(wet, 0, kRate, 2 * kRate), 2) + std::pow(rms(wet, 1, kRate, 2 * kRate), 2)) /
                   2) /
               rms(dry, 0, kRate, 2 * kRate);
    };
    const double full = wetRms(0, 0);
    // At 0 dB the reverb is about as loud as the deck itself.
    EXPECT_NEAR(dB(full), 0.0, 3.0);
    EXPECT_NEAR(dB(wetRms(0, -10) / full), -10.0, 0.05);
    EXPECT_NEAR(dB(wetRms(-6, 0) / full), -6.0, 0.05);
    EXPECT_NEAR(dB(wetRms(-20, -30) / full), -50.0, 0.05);
    // Below the range is the bottom of it: the reverb is off.
    EXPECT_EQ(wetRms(0, -200), 0.0);
    EXPECT_EQ(wetRms(-96, 0), 0.0);
}

// The knobs' whole range: a small high-frequency ratio, at a short or a long time, leaves the lows
// ringing while the highs die at once. Such a tail must not come out many times louder than the
// deck's lows at the usual settings, or the reverb clips the output: a bass tone (110 Hz) and a
// 440 Hz tone, reverb at 0 dB.
TEST(FxReverb, SmallRatioDoesNotBlowUpTheLows) {
    auto wetToDry = [](float ms, float ratio, double hz) {
        snd::FxReverb rv;
        rv.prepare(kRate, 1028);
        setParams(rv, {0, 0, ms, ratio});
        Stereo s = sine(hz, 3 * kRate, 0.25f);
        const Stereo dry = s;
        render(rv, s);
        return peak(wetOf(s, dry), 0, 2 * kRate, kRate) / peak(dry, 0, 2 * kRate, kRate);
    };
    for (double hz : {110.0, 440.0}) {
        const double usual = wetToDry(2551, 0.15f, hz);
        for (float ms : {300.0f, 1000.0f, 3000.0f}) {
            for (float ratio : {0.001f, 0.02f, 0.05f}) {
                EXPECT_LT(wetToDry(ms, ratio, hz), 2.0 * usual + 0.2)
                    << hz << " Hz, " << ms << " ms, ratio " << ratio;
            }
        }
    }
}

TEST(FxReverb, TailIsWide) {
    const Stereo ir = impulseResponse({0, 0, 1500, 0.5f}, 2.0);
    double lr = 0, ll = 0, rr = 0;
    for (std::size_t i = 0; i < ir.size(); i += 2) {
        lr += double(ir[i]) * ir[i + 1];
        ll += double(ir[i]) * ir[i];
        rr += double(ir[i + 1]) * ir[i + 1];
    }
    EXPECT_LT(std::fabs(lr / std::sqrt(ll * rr)), 0.3);
    EXPECT_NEAR(dB(std::sqrt(ll / rr)), 0.0, 1.5);
}

TEST(FxReverb, NeutralSettingIsBitExactAlsoAfterPlaying) {
    snd::FxReverb rv;
    rv.prepare(kRate, 1028);
    setParams(rv, {0, -96, 0.001f, 0.001f});
    Stereo s = noise(kRate / 2);
    const Stereo dry = s;
    render(rv, s);
    EXPECT_EQ(nullDb(s, dry), -600.0);

    setParams(rv, {0, -10, 2551, 0.15f});
    Stereo busy = noise(kRate);
    render(rv, busy);
    setParams(rv, {0, -96, 0.001f, 0.001f});
    Stereo after = noise(kRate, 0.5f, 7);
    const Stereo afterDry = after;
    render(rv, after);
    const int settled = kRate / 20;
    EXPECT_EQ(nullDb(Stereo(after.begin() + 2 * settled, after.end()),
                     Stereo(afterDry.begin() + 2 * settled, afterDry.end())),
              -600.0);
}

TEST(FxReverb, TurningItOnAndChangingItWhilePlayingHasNoClick) {
    snd::FxReverb rv;
    rv.prepare(kRate, 1028);
    Stereo s = sine(440, 4 * kRate);
    renderWithChanges(rv, s,
                      {{0, {0, -96, 0.001f, 0.001f}},
                       {kRate, {0, -10, 2551, 0.15f}},
                       {2 * kRate, {-20, 0, 300, 0.9f}},
                       {3 * kRate, {0, 0, 3000, 0.5f}}});
    for (int c = 0; c < 2; ++c) EXPECT_LT(stepRatio(s, c, 440, kRate / 2, 7 * kRate / 2), 1.1) << c;
}

TEST(FxReverb, ResetEndsTheTail) {
    snd::FxReverb rv;
    rv.prepare(kRate, 1028);
    setParams(rv, {0, 0, 3000, 0.5f});
    Stereo loud = noise(kRate / 2);
    render(rv, loud);
    rv.reset();
    Stereo quiet = silence(kRate / 2);
    render(rv, quiet);
    EXPECT_EQ(peak(quiet, 0, 0, kRate / 2), 0.0);
}

// The knob turned quickly from the shortest time to the longest, and back, while music plays: what
// went in while the tail was short must not ring on at the gain that made a short tail audible.
TEST(FxReverb, QuickTurnsOfTheTimeKeepTheTailAtItsLevel) {
    struct Turn {
        float from, to;
    };
    for (const Turn t : {Turn{0.001f, 3000}, Turn{20, 3000}, Turn{3000, 0.001f}, Turn{50, 1500}}) {
        snd::FxReverb rv;
        rv.prepare(kRate, 1028);
        Stereo s = noise(2 * kRate, 0.5f);
        const Stereo dry = s;
        renderWithChanges(rv, s, {{0, {0, 0, t.from, 0.5f}}, {kRate / 2, {0, 0, t.to, 0.5f}}});
        const Stereo wet = wetOf(s, dry);
        // A steady long tail of this noise peaks near 0.6; a burst goes many times over.
        EXPECT_LT(peak(wet, 0, kRate / 2, 3 * kRate / 2), 1.5) << t.from << " -> " << t.to;
        EXPECT_LT(peak(wet, 1, kRate / 2, 3 * kRate / 2), 1.5) << t.from << " -> " << t.to;
    }
}
