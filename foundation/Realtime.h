#pragma once
// The mixing thread's contract, checked while the program runs. Whatever runs while a sound engine
// mixes (the mix, the signal units such as a deck's tempo feed, the channel effects) takes no lock
// that another thread may hold, allocates nothing and never blocks.
//
// The mix marks its thread for the time it runs (rt::MixingScope). On a marked thread a lock
// taken through rt::Mutex, a wait through the sound engine's semaphore and an allocation or a free
// (seen by the program's allocation functions, app/AllocationCheck.cpp, and the tests' allocation
// probe) are breaches. A breach is counted and handed to the breach handler. Unless another is
// set, that is the build's own (kBuildBreachHandler): a debug build stops at once with a message
// naming the breach, a release build writes the first breach to standard error and keeps going.
// The test programs install the stopping one whatever the build.
#include <mutex>

// 1: a breach stops the program (the default of a debug build); 0: the first breach is written to
// standard error and the program keeps going (the default of a release build, NDEBUG).
#ifndef DECKMORA_RT_BREACH_STOPS
#ifdef NDEBUG
#define DECKMORA_RT_BREACH_STOPS 0
#else
#define DECKMORA_RT_BREACH_STOPS 1
#endif
#endif

namespace rt {

// True while the calling thread mixes.
bool onMixingThread() noexcept;

// Marks the calling thread as mixing while it lives. Nests.
class MixingScope {
  public:
    MixingScope() noexcept;
    ~MixingScope();
    MixingScope(const MixingScope&) = delete;
    MixingScope& operator=(const MixingScope&) = delete;

  private:
    bool m_previous;
};

// Called on the breaching thread with a fixed text; must itself not allocate or lock.
using BreachHandler = void (*)(const char* what);

// Writes "mixing thread's contract broken: <what>" to standard error and aborts.
[[noreturn]] void stopOnBreach(const char* what) noexcept;
// Writes the first breach of the run to standard error, once; later ones are only counted.
void reportFirstBreach(const char* what) noexcept;

// The build's own handling, chosen by DECKMORA_RT_BREACH_STOPS where this header is read (a
// constant at namespace scope: each file has its own, so a test can set the macro for itself).
constexpr BreachHandler kBuildBreachHandler = DECKMORA_RT_BREACH_STOPS
                                                  ? static_cast<BreachHandler>(&stopOnBreach)
                                                  : static_cast<BreachHandler>(&reportFirstBreach);

// Returns the handler it replaces. nullptr: breaches are only counted. The program starts with
// its build's handler.
BreachHandler setBreachHandler(BreachHandler handler) noexcept;
void reportBreach(const char* what) noexcept;
// Breaches since the program started.
long breachCount() noexcept;

// For the allocation functions and the waits: breaches when the calling thread mixes.
inline void noteAllocation() noexcept {
    if (onMixingThread()) reportBreach("an allocation while mixing");
}
inline void noteFree() noexcept {
    if (onMixingThread()) reportBreach("a free while mixing");
}
inline void noteWait() noexcept {
    if (onMixingThread()) reportBreach("a wait on the mixing thread");
}

// A mutex for state the mixing thread must never wait for: locking it while mixing is a breach.
// try_lock never waits and is allowed everywhere.
class Mutex {
  public:
    void lock() {
        if (onMixingThread()) reportBreach("a lock taken on the mixing thread");
        m_mutex.lock();
    }
    bool try_lock() { return m_mutex.try_lock(); }
    void unlock() { m_mutex.unlock(); }

  private:
    std::mutex m_mutex;
};

}  // namespace rt
