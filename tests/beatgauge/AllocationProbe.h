// Counts, and on request fails, the test program's heap allocations.
#pragma once

#include <cstddef>

namespace allocprobe {

// Starts counting; the allocation numbered failAt (0-based) throws, -1 fails none.
void arm(long failAt = -1);
void disarm();
long allocations();  // since arm()
long liveBlocks();   // allocated and not yet freed since arm()

}  // namespace allocprobe
