// The library's C entry points. Handles are detector addresses; 0 is harmless everywhere.
#include <cstring>
#include <memory>
#include <new>

#include "beatgauge/TempoDetector.h"
#include "beatgauge/beatgauge.h"

using beatgauge::TempoDetector;

namespace {
// Turns a handle back into the detector pointer without checking it; the callers below test for 0
// first, except BPM_Destroy, where deleting a null pointer does nothing.
inline TempoDetector* detectorOf(intptr_t h) {
    return reinterpret_cast<TempoDetector*>(h);
}
}  // namespace

extern "C" {

intptr_t BPM_Create(void) {
    try {
        auto detector = std::make_unique<TempoDetector>();
        // release() hands ownership to the caller as an integer; the detector lives until that
        // handle reaches BPM_Destroy once.
        return reinterpret_cast<intptr_t>(detector.release());
    } catch (const std::bad_alloc&) {  // the only failure: whatever was made is already freed
        return 0;
    }
}

void BPM_Destroy(intptr_t hDetector) {
    delete detectorOf(hDetector);
}

void BPM_AddSample(intptr_t hDetector, float fSample) {
    if (hDetector != 0) detectorOf(hDetector)->addSample(fSample);
}

double BPM_getParameter(intptr_t hDetector, int32_t nIndex) {
    // Index meanings are set by TempoTracker::getParameter; handle 0 reads as 0.0.
    return hDetector != 0 ? detectorOf(hDetector)->tracker().getParameter(nIndex) : 0.0;
}

int32_t BPM_setParameter(intptr_t hDetector, int32_t nIndex, double dValue) {
    if (hDetector != 0) detectorOf(hDetector)->tracker().setParameter(nIndex, dValue);
    // Returns 0 whether or not a handle was given.
    return 0;
}

int16_t getShortIntFromArray(const void* pAddress, int32_t nIndex) {
    if (pAddress == nullptr) return 0;
    int16_t value;
    // Widening before the multiply keeps the byte offset from overflowing int32_t; memcpy needs no
    // alignment. Index 3 reads bytes 6 and 7.
    std::memcpy(&value, static_cast<const char*>(pAddress) + 2 * static_cast<intptr_t>(nIndex), sizeof value);
    return value;
}

float getFloatFromArray(const void* pAddress, int32_t nIndex) {
    if (pAddress == nullptr) return 0.0f;
    float value;
    // Four bytes per element: index 3 reads bytes 12 to 15.
    std::memcpy(&value, static_cast<const char*>(pAddress) + 4 * static_cast<intptr_t>(nIndex), sizeof value);
    return value;
}

}  // extern "C"
