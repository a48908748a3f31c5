// The exported interface of the tempo detection library: a flat set of C routines over an
// opaque, pointer-sized detector handle. Samples are mono, 16-bit scale, 44 100 per second.
#pragma once

#include <stdint.h>

#if defined(BEATGAUGE_BUILDING)
#define BEATGAUGE_EXPORT __attribute__((visibility("default")))
#else
#define BEATGAUGE_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Creates a detector; 0 when memory runs out (nothing is left behind then).
BEATGAUGE_EXPORT intptr_t BPM_Create(void);
// Destroys a detector; 0 is ignored. Must not run while BPM_AddSample runs for the same handle.
BEATGAUGE_EXPORT void BPM_Destroy(intptr_t hDetector);
// Feeds one sample. Runs on the feeding thread; never allocates, locks or blocks.
BEATGAUGE_EXPORT void BPM_AddSample(intptr_t hDetector, float fSample);
// 0 tempo, 1 confidence, 2 beat counter, 3 time of the last counter step, 5 refinement flag.
// Any thread, also while BPM_AddSample runs; each value is read whole.
BEATGAUGE_EXPORT double BPM_getParameter(intptr_t hDetector, int32_t nIndex);
// 4 resets the tracker, 5 switches the refinement (on only for exactly 1.0). Returns 0.
BEATGAUGE_EXPORT int32_t BPM_setParameter(intptr_t hDetector, int32_t nIndex, double dValue);
// The 16-bit element at address + 2 * index, sign-extended.
BEATGAUGE_EXPORT int16_t getShortIntFromArray(const void* pAddress, int32_t nIndex);
// The 32-bit float element at address + 4 * index.
BEATGAUGE_EXPORT float getFloatFromArray(const void* pAddress, int32_t nIndex);

typedef intptr_t (*BPM_CreateFn)(void);
typedef void (*BPM_DestroyFn)(intptr_t);
typedef void (*BPM_AddSampleFn)(intptr_t, float);
typedef double (*BPM_getParameterFn)(intptr_t, int32_t);
typedef int32_t (*BPM_setParameterFn)(intptr_t, int32_t, double);
typedef int16_t (*getShortIntFromArrayFn)(const void*, int32_t);
typedef float (*getFloatFromArrayFn)(const void*, int32_t);

#ifdef __cplusplus
}
#endif
