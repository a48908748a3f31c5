// Process-wide state of one loaded copy of the library, shared by every detector of that copy.
// Each copy of the shared object has its own instance, so the two decks share nothing.
#pragma once

namespace beatgauge {

struct SharedState {
    float window[1024];         // periodic 4-term window scaled to 16-bit input; built once
    bool bWindowBuilt;          // set by the first detector of the copy
    double fftTable[512];       // rotation and post-processing factors of the real transform
    double bandNormaliser[16];  // decayed peak magnitude of each band; never reset
};

// The copy's single instance (zero when the copy is loaded).
SharedState& sharedState();

// Builds the analysis window the first time a detector is created in this copy.
void ensureWindowBuilt();

}  // namespace beatgauge
