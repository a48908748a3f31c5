// Forward real discrete Fourier transform of 1024 points, in place, double precision.
//
// Result packing: a[0] = R[0], a[1] = R[512], a[2k] = R[k], a[2k+1] = I[k] for k = 1..511, with
// R[k] = sum a[j] cos(2 pi j k / 1024) and I[k] = sum a[j] sin(2 pi j k / 1024) (positive sine).
#pragma once

namespace beatgauge {

constexpr int kFftSize = 1024;
// Table: 128 cosine/sine pairs of the 512-point complex stage, then 256 halved cosines of the
// real-to-complex post-processing.
constexpr int kFftTableSize = kFftSize / 2;
// Work area: the two table sizes, then the bit-reversal permutation of the complex stage.
// While element 0 is 0 the work area holds no tables yet.
constexpr int kFftWorkAreaSize = 2 + kFftSize / 2;

// Builds the tables first when the work area holds none. Never allocates.
void forwardRealTransform(double* a, int* workArea, double* table);

}  // namespace beatgauge
