#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

#include "beatgauge/SharedState.h"
#include "beatgauge/TempoDetector.h"

using namespace beatgauge;

namespace {

// Lets a test start the sample counter close to its wrap.
class ProbeDetector : public TempoDetector {
  public:
    void setSampleCount(int32_t n) { m_nSamples = n; }
};

void feed(TempoDetector& d, int count, float (*sample)(int i), int first = 0) {
    for (int i = first; i < first + count; ++i) d.addSample(sample(i));
}

float whiteNoise(int i) {
    uint32_t x = static_cast<uint32_t>(i) * 2654435761u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    return static_cast<float>((x / 4294967296.0 - 0.5) * 40000.0);
}

double maxPower(const TempoDetector& d) {
    double m = 0;
    for (int k = 0; k < TempoDetector::kBins; ++k) m = std::max<double>(m, d.power()[k]);
    return m;
}

}  // namespace

TEST(TempoDetector, FirstFrameAtThe511thSampleThenEvery512) {
    TempoDetector d;
    feed(d, 510, [](int) { return 1000.0f; });
    EXPECT_EQ(d.frameTime(), 0.0);
    d.addSample(1000.0f);
    EXPECT_DOUBLE_EQ(d.frameTime(), 511 / 44.1);
    EXPECT_GT(d.power()[0], 0.0f);

    double previous = 511 / 44.1;
    int fed = 511;
    for (int n : {1023, 1535, 2047}) {
        feed(d, n - 1 - fed, [](int) { return 1000.0f; });
        EXPECT_DOUBLE_EQ(d.frameTime(), previous) << "before sample " << n;
        d.addSample(1000.0f);
        fed = n;
        previous = n / 44.1;
        EXPECT_DOUBLE_EQ(d.frameTime(), previous) << "at sample " << n;
    }
}

TEST(TempoDetector, ConstantInputFeedsTheLowestFourBinsOnly) {
    TempoDetector d;
    feed(d, 1023, [](int) { return 1000.0f; });  // the second frame: buffer A, a full window
    const double peak = maxPower(d);
    ASSERT_GT(peak, 0.0);
    for (int k = 0; k < TempoDetector::kBins; ++k) {
        if (k <= 3)
            EXPECT_GT(d.power()[k], 1e-6 * peak) << "bin " << k;
        else
            EXPECT_LT(d.power()[k], 1e-9 * peak) << "bin " << k;
    }
}

TEST(TempoDetector, NyquistInputFeedsTheTopBinsAndBinZero) {
    TempoDetector d;
    feed(d, 1023, [](int i) { return i % 2 == 0 ? 1000.0f : -1000.0f; });
    const double peak = maxPower(d);
    ASSERT_GT(peak, 0.0);
    EXPECT_GT(d.power()[0], 1e-6 * peak);  // R[512] shares bin 0 with DC
    for (int k = 1; k < TempoDetector::kBins; ++k) {
        if (k >= 509)
            EXPECT_GT(d.power()[k], 1e-6 * peak) << "bin " << k;
        else
            EXPECT_LT(d.power()[k], 1e-9 * peak) << "bin " << k;
    }
}

TEST(TempoDetector, SilenceGivesZeroPowerAndBandsWhileTheNormalisersDecay) {
    double before[TempoDetector::kBands];
    {
        TempoDetector loud;  // make sure every normaliser holds something to decay
        feed(loud, 2048, whiteNoise);
    }
    TempoDetector d;
    for (int b = 0; b < TempoDetector::kBands; ++b) before[b] = sharedState().bandNormaliser[b];
    const int frames = 40;
    feed(d, 511 + 512 * (frames - 1), [](int) { return 0.0f; });
    for (int k = 0; k < TempoDetector::kBins; ++k) EXPECT_EQ(d.power()[k], 0.0f);
    for (int b = 0; b < TempoDetector::kBands; ++b) {
        EXPECT_EQ(d.bands()[b], 0.0f);
        ASSERT_GT(before[b], 0.0);
        EXPECT_NEAR(sharedState().bandNormaliser[b] / before[b], std::pow(0.9995, frames), 1e-12)
            << "band " << b;
    }
    EXPECT_EQ(d.tracker().getParameter(0), 0.0);
}

TEST(TempoDetector, BandsFollowTheDecayedPeakAndANewDetectorInheritsIt) {
    // DC of a steady level gives one constant magnitude per frame in band 0.
    auto d = std::make_unique<TempoDetector>();
    for (int b = 0; b < TempoDetector::kBands; ++b) sharedState().bandNormaliser[b] = 0.0;
    feed(*d, 511 + 512 * 9, [](int) { return 20000.0f; });
    EXPECT_FLOAT_EQ(d->bands()[0], 1.0f);  // the decayed normaliser is raised back every frame
    const double loudPeak = sharedState().bandNormaliser[0];

    // Half the level: once no frame overlaps the loud part, it reads half the decayed peak
    // and rises as the normaliser keeps decaying.
    feed(*d, 1024, [](int) { return 10000.0f; });
    float last = d->bands()[0];
    EXPECT_NEAR(last, 0.5 / std::pow(0.9995, 2), 1e-6);
    for (int f = 0; f < 5; ++f) {
        feed(*d, 512, [](int) { return 10000.0f; });
        EXPECT_NEAR(d->bands()[0] / last, 1 / 0.9995, 1e-6);
        last = d->bands()[0];
    }

    // The next detector of this copy starts against the peak the first one left.
    d.reset();
    const double left = sharedState().bandNormaliser[0];
    EXPECT_LT(left, loudPeak);
    TempoDetector next;
    feed(next, 1023, [](int) { return 10000.0f; });
    EXPECT_NEAR(next.bands()[0], 0.5 * loudPeak / (left * 0.9995 * 0.9995), 1e-5);
    EXPECT_LT(next.bands()[0], 0.6f);
}

TEST(TempoDetector, SampleCounterWrapsAndTheTrackerResets) {
    ProbeDetector d;
    const int32_t max = std::numeric_limits<int32_t>::max();
    d.setSampleCount(max - 44100 * 3);
    // Give the tracker a 120 BPM estimate on the frame-time scale, then let two decisions take it.
    const double now = (max - 44100 * 3) / 44.1;
    for (int k = 0; k < 8; ++k) d.tracker().estimator(0).pushOnset(now - 4000 + 500 * k, true);
    feed(d, 44100 * 2, [](int) { return 0.0f; });
    EXPECT_FLOAT_EQ(d.tracker().getParameter(0), 120.0f);
    EXPECT_GT(d.tracker().getParameter(2), 0.0);

    feed(d, 44100 * 2, [](int) { return 0.0f; });  // past the wrap
    EXPECT_LT(d.sampleCount(), 44100 * 2);
    EXPECT_LT(d.frameTime(), 1000.0);
    EXPECT_EQ(d.tracker().getParameter(0), 0.0);
    EXPECT_EQ(d.tracker().getParameter(2), 0.0);
    EXPECT_EQ(d.tracker().getParameter(3), 0.0);
    EXPECT_EQ(d.tracker().estimator(0).score(), 0);
}

TEST(TempoDetector, CounterNeverReachesTheMaximum) {
    ProbeDetector d;
    const int32_t max = std::numeric_limits<int32_t>::max();
    d.setSampleCount(max - 2);
    d.addSample(0.0f);
    EXPECT_EQ(d.sampleCount(), max - 1);
    d.addSample(0.0f);
    EXPECT_EQ(d.sampleCount(), 0);
}
