// The level meters, read pixel by pixel: the channel meters' masks, dots and peak markers, and the
// master bars, from the levels of a rendered tone.
#include <gtest/gtest.h>

#include "mixer/mixing/MixingFixture.h"
#include "platform/sound/Devices.h"
#include "platform/toolkit/Round.h"

namespace mixing {
namespace {

constexpr tk::Color kPeak = tk::RGB(200, 10, 10);
constexpr tk::Color kRed = tk::RGB(224, 23, 42);
constexpr tk::Color kMagenta = tk::RGB(203, 3, 205);
constexpr tk::Color kBlue = tk::RGB(10, 111, 235);
constexpr tk::Color kCyan = tk::RGB(3, 241, 238);
constexpr tk::Color kMasterBar = 0x808000;
constexpr tk::Color kMasterBack = 0x400000;
constexpr tk::Color kSegment = tk::RGB(0, 0, 50);
constexpr int kH = 121;
constexpr int kMasterH = 51;

// The lit colour of a row of the pre-lit picture.
tk::Color band(int y) {
    return y <= 18 ? kRed : y <= 39 ? kMagenta : y <= 66 ? kBlue : kCyan;
}

class MeterTest : public MixingTest {
  protected:
    long long at(int x, int y) const { return mixer->picLevels.Point(x, y); }
    long long masterAt(int x, int y) const { return mixer->picMasterLevel.Point(x, y); }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) mixer->tmrLevels.Tick();
    }
    // The top lit row of the meter whose dots are in column x: its first odd row in its band's
    // colour.
    int topLit(int x) const {
        for (int y = 1; y < kH; y += 2)
            if (at(x, y) == band(y)) return y;
        return kH;
    }
};

TEST_F(MeterTest, SilenceAfterStartFallsFiveRowsATickAndTheMarkersSink) {
    EXPECT_EQ(73, mixer->picLevels.ScaleWidth());
    EXPECT_EQ(kH, mixer->picLevels.ScaleHeight());
    EXPECT_TRUE(levelsTimerAtBuild);
    EXPECT_EQ(35, mixer->tmrLevels.Interval());

    ticks(1);
    // Only odd columns and rows of the lit area show: the grid and the separators are black.
    for (int x : {1, 19, 39, 57}) {
        EXPECT_EQ(kPeak, at(x, 1)) << x;  // the markers start at the top
        EXPECT_EQ(0, at(x, 3)) << x;      // mask down to row 5
        EXPECT_EQ(kRed, at(x, 5)) << x;
        EXPECT_EQ(0, at(x, 6)) << x;
        EXPECT_EQ(0, at(x + 1, 5)) << x;
        EXPECT_EQ(kCyan, at(x, 119)) << x;
    }
    for (int x : {17, 18, 37, 38, 55, 56}) EXPECT_EQ(0, at(x, 71)) << x;
    // The markers come after the row grid: only the column grid cuts them.
    EXPECT_EQ(kPeak, at(71, 0));
    EXPECT_EQ(kPeak, at(71, 2));
    EXPECT_EQ(0, at(72, 2));
    EXPECT_EQ(0, at(71, 4));
    EXPECT_EQ(kCyan, at(71, 71));

    ticks(1);
    EXPECT_EQ(11, topLit(39));

    // The markers hold 10 ticks, then sink a row per tick.
    ticks(8);
    EXPECT_EQ(kPeak, at(1, 1));
    EXPECT_EQ(0, at(1, 3));
    ticks(1);
    EXPECT_EQ(kPeak, at(1, 1));
    EXPECT_EQ(kPeak, at(1, 3));
    ticks(1);
    EXPECT_EQ(0, at(1, 1));
    EXPECT_EQ(kPeak, at(1, 3));

    // At rest the bars are dark; the markers leave at the bottom.
    ticks(150);
    for (int x : {1, 19, 39, 57})
        for (int y = 1; y < kH; y += 2) ASSERT_EQ(0, at(x, y)) << x << "," << y;

    // The master bars stay empty: segment lines on the dark blue background.
    EXPECT_EQ(kMasterBack, masterAt(5, 50));
    EXPECT_EQ(kSegment, masterAt(5, 48));
}

// Once the meters have settled a tick draws nothing; a level that comes in draws again.
TEST_F(MeterTest, ATickThatWouldShowTheSameDrawsNothing) {
    ticks(200);
    mixer->picLevels.PSet(1, 1, tk::kWhite);  // marks that only a redraw wipes
    mixer->picMasterLevel.PSet(5, 50, tk::kWhite);
    ticks(3);
    EXPECT_EQ(tk::kWhite, at(1, 1));
    EXPECT_EQ(tk::kWhite, masterAt(5, 50));

    deck1().port().playPause();
    snd::manualDevice(0).render(4410);
    ticks(1);
    EXPECT_NE(tk::kWhite, at(1, 1));
    EXPECT_NE(tk::kWhite, masterAt(5, 50));
}

TEST_F(MeterTest, ARenderedToneLightsItsDecksMetersToItsLevel) {
    ticks(200);  // the start's markers have left the meters
    deck1().port().playPause();
    snd::manualDevice(0).render(4410);
    const double left = deck1().port().leftLevel();
    const double right = deck1().port().rightLevel();
    ASSERT_GT(left, 0.1);
    ASSERT_LT(left, 0.95);
    ASSERT_GT(right, 0.1);

    ticks(1);
    // The bar rises at once to nearest(H - level x H); the marker sits on its top three rows.
    const int edgeL = tk::R(kH - left * kH);
    const int edgeR = tk::R(kH - right * kH);
    for (int y = 1; y < kH; y += 2) {
        const long long want = y < edgeL ? 0 : y <= edgeL + 2 ? kPeak : band(y);
        ASSERT_EQ(want, at(1, y)) << y;
        const long long wantR = y < edgeR ? 0 : y <= edgeR + 2 ? kPeak : band(y);
        ASSERT_EQ(wantR, at(19, y)) << y;
    }
    // Deck 2 is paused: its meters stay dark.
    for (int y = 1; y < kH; y += 2) ASSERT_EQ(0, at(39, y)) << y;

    // Master at 75: the left bar follows the louder deck, scaled by the knob.
    const int top = tk::R(kMasterH - left * kMasterH * 0.75);
    for (int y = 0; y < kMasterH; ++y) {
        const long long want = y % 3 == 0 ? kSegment : y >= top ? kMasterBar : kMasterBack;
        ASSERT_EQ(want, masterAt(2, y)) << y;
        ASSERT_EQ(want, masterAt(17, y)) << y;
    }
    EXPECT_EQ(kMasterBack, masterAt(1, 49));
    EXPECT_EQ(kMasterBack, masterAt(18, 49));
    EXPECT_EQ(kMasterBar, masterAt(22, 49));
    EXPECT_EQ(kMasterBar, masterAt(38, 49));
    EXPECT_EQ(kMasterBack, masterAt(39, 49));

    // The master knob at 0 empties the master bars; the channel meters do not follow it.
    mixer->knbMasterVol.setValue(0);
    ticks(1);
    EXPECT_EQ(kMasterBack, masterAt(5, 49));
    EXPECT_EQ(band(kH - 2), at(1, kH - 2));

    // Paused, the deck reads as 0: the bar falls 5 rows a tick from its level.
    deck1().pauseMusic();
    ticks(1);
    const int lit = (edgeL + 5) | 1;  // the first odd row below the new mask edge
    EXPECT_EQ(band(lit), at(1, lit));
    EXPECT_EQ(0, at(1, lit - 2));
    EXPECT_EQ(kPeak, at(1, edgeL | 1));  // the marker holds where the level was
}

}  // namespace
}  // namespace mixing
