// Counts, and on request fails, the test program's heap allocations; and holds every test program
// to the mixing thread's contract (foundation/Realtime.h): an allocation or a free while a thread
// mixes, through operator new or the C heap (malloc and its kin, as the C libraries allocate), or a
// lock taken through rt::Mutex there, ends the test program with a message.
#pragma once

#include <cstddef>

namespace allocprobe {

// Starts counting; the allocation numbered failAt (0-based) throws, -1 fails none.
void arm(long failAt = -1);
void disarm();
long allocations();  // since arm()
long liveBlocks();   // allocated and not yet freed since arm()

// Whether the aligned allocations of the C heap (posix_memalign, aligned_alloc, memalign, valloc)
// are seen on the mixing thread. False only under ThreadSanitizer, whose heap tells of malloc,
// calloc, realloc and every free, but not of those: there a block they made is seen as it is freed.
bool seesAlignedAllocations();

// While one lives, breaches of the mixing thread's contract are only counted (rt::breachCount),
// so that a test can show the check at work.
class CountBreachesOnly {
  public:
    CountBreachesOnly();
    ~CountBreachesOnly();
    CountBreachesOnly(const CountBreachesOnly&) = delete;
    CountBreachesOnly& operator=(const CountBreachesOnly&) = delete;

  private:
    void (*m_previous)(const char*);
};

}  // namespace allocprobe
