#include "beatgauge/RealFft.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace beatgauge {

namespace {

constexpr int kPoints = kFftSize / 2;     // complex points of the half-length transform
constexpr int kRotPairs = kPoints / 4;    // a quarter turn; the rest follows by symmetry
constexpr int kPostCount = kFftSize / 4;  // halved cosines over a quarter turn of the full length

void buildTables(int* workArea, double* table) {
    const double twoPi = 2.0 * std::numbers::pi;
    for (int m = 0; m < kRotPairs; ++m) {
        table[2 * m] = std::cos(twoPi * m / kPoints);
        table[2 * m + 1] = std::sin(twoPi * m / kPoints);
    }
    double* half = table + 2 * kRotPairs;
    for (int k = 0; k < kPostCount; ++k) half[k] = 0.5 * std::cos(twoPi * k / kFftSize);

    int* rev = workArea + 2;
    for (int i = 0; i < kPoints; ++i) {
        int r = 0;
        for (int bit = 1, x = i; bit < kPoints; bit <<= 1, x >>= 1) r = (r << 1) | (x & 1);
        rev[i] = r;
    }
    workArea[0] = 2 * kRotPairs;
    workArea[1] = kPostCount;
}

// e^(+i 2 pi m / 512) from the quarter-turn table.
inline void rotation(const double* table, int m, double& c, double& s) {
    const int r = m % kRotPairs;
    const double c0 = table[2 * r], s0 = table[2 * r + 1];
    switch (m / kRotPairs) {
        case 0:
            c = c0, s = s0;
            break;
        case 1:
            c = -s0, s = c0;
            break;
        case 2:
            c = -c0, s = -s0;
            break;
        default:
            c = s0, s = -c0;
            break;
    }
}

// Unscaled complex transform with the positive exponent over interleaved (re, im) pairs:
// decimation in frequency, then the bit-reversal permutation from the work area.
void complexTransform(double* z, const int* workArea, const double* table) {
    for (int len = kPoints; len >= 2; len >>= 1) {
        const int half = len / 2;
        const int stride = kPoints / len;
        for (int j = 0; j < half; ++j) {
            double wr, wi;
            rotation(table, j * stride, wr, wi);
            for (int start = 0; start < kPoints; start += len) {
                double* u = z + 2 * (start + j);
                double* v = z + 2 * (start + j + half);
                const double dr = u[0] - v[0], di = u[1] - v[1];
                u[0] += v[0];
                u[1] += v[1];
                v[0] = dr * wr - di * wi;
                v[1] = dr * wi + di * wr;
            }
        }
    }
    const int* rev = workArea + 2;
    for (int i = 0; i < kPoints; ++i) {
        const int r = rev[i];
        if (r > i) {
            std::swap(z[2 * i], z[2 * r]);
            std::swap(z[2 * i + 1], z[2 * r + 1]);
        }
    }
}

}  // namespace

void forwardRealTransform(double* a, int* workArea, double* table) {
    if (workArea[0] == 0) buildTables(workArea, table);
    complexTransform(a, workArea, table);

    // Separate the spectra of the even and odd samples and combine them into the real
    // spectrum; bins k and 512 - k are done together, bin 256 is already in place.
    const double* half = table + 2 * kRotPairs;
    for (int k = 1; k < kPoints / 2; ++k) {
        double* x = a + 2 * k;
        double* y = a + 2 * (kPoints - k);
        const double hc = half[k], hs = half[kPostCount - k];
        const double er = 0.5 * (x[0] + y[0]), ei = 0.5 * (x[1] - y[1]);
        const double sumI = x[1] + y[1], diffR = x[0] - y[0];
        const double wor = hc * sumI + hs * diffR;
        const double woi = hs * sumI - hc * diffR;
        x[0] = er + wor;
        x[1] = ei + woi;
        y[0] = er - wor;
        y[1] = woi - ei;
    }
    const double a0 = a[0], a1 = a[1];
    a[0] = a0 + a1;
    a[1] = a0 - a1;
}

}  // namespace beatgauge
