/*
 * Checks forwardRealTransform, which transforms kFftSize doubles in place. a[0] holds the DC sum
 * and a[1] the Nyquist term. For bin k, a[2k] holds the sum of x times cos and a[2k+1] the sum of
 * x times sin, the sine term with a plus sign. The work area and table start zeroed, are filled by
 * the first call and are reused by later calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "beatgauge/RealFft.h"

using namespace beatgauge;

namespace {

struct Case {
    const char* name;
    double (*input)(int j);
    int element;  // the one element that carries the whole result
    double value;
};

// The inputs assume 1024 points. An 8-cycle cosine puts N/2 = 512 in a[16], the matching sine puts
// a positive 512 in a[17], and the alternating input puts 1024 in a[1].
const Case kCases[] = {
    {"all ones", [](int) { return 1.0; }, 0, 1024.0},
    {"alternating", [](int j) { return j % 2 == 0 ? 1.0 : -1.0; }, 1, 1024.0},
    {"cosine of 8 cycles", [](int j) { return std::cos(2 * std::numbers::pi * 8 * j / 1024); }, 16, 512.0},
    {"sine of 8 cycles", [](int j) { return std::sin(2 * std::numbers::pi * 8 * j / 1024); }, 17, 512.0},
};

}  // namespace

TEST(RealFft, PacksDcNyquistAndSignedSine) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<double> a(kFftSize);
        for (int j = 0; j < kFftSize; ++j) a[j] = c.input(j);
        int work[kFftWorkAreaSize] = {};
        double table[kFftTableSize] = {};
        forwardRealTransform(a.data(), work, table);
        for (int i = 0; i < kFftSize; ++i)
            EXPECT_NEAR(a[i], i == c.element ? c.value : 0.0, 1e-9) << "element " << i;
    }
}

TEST(RealFft, MatchesTheDirectSumsForArbitraryInputAndReusesItsTables) {
    std::vector<double> in(kFftSize);
    for (int j = 0; j < kFftSize; ++j)
        in[j] = std::sin(0.37 * j) + 0.25 * std::cos(1.91 * j * j) + (j % 7) * 0.1;
    int work[kFftWorkAreaSize] = {};
    double table[kFftTableSize] = {};
    for (int pass = 0; pass < 2; ++pass) {  // the second pass runs on the tables the first built
        std::vector<double> a = in;
        forwardRealTransform(a.data(), work, table);
        // A nonzero work[0] shows that the first call set up the work area.
        EXPECT_NE(work[0], 0);
        // Direct O(N^2) sums over bins 0 to N/2 check every packed element to within 1e-8, on both
        // the fresh and the reused tables.
        for (int k = 0; k <= kFftSize / 2; ++k) {
            double re = 0, im = 0;
            for (int j = 0; j < kFftSize; ++j) {
                const double angle = 2 * std::numbers::pi * static_cast<double>(j) * k / kFftSize;
                re += in[j] * std::cos(angle);
                im += in[j] * std::sin(angle);
            }
            if (k == 0) {
                EXPECT_NEAR(a[0], re, 1e-8);
            } else if (k == kFftSize / 2) {
                EXPECT_NEAR(a[1], re, 1e-8);
            } else {
                EXPECT_NEAR(a[2 * k], re, 1e-8) << "R[" << k << "]";
                EXPECT_NEAR(a[2 * k + 1], im, 1e-8) << "I[" << k << "]";
            }
        }
    }
}
