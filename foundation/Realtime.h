#pragma once
// The mixing thread's contract, checked while the program runs. Whatever runs while a sound engine
// mixes (the mix, the signal units such as a deck's tempo feed, the channel effects) takes no lock
// that another thread may hold, allocates nothing and never blocks.
//
// The mix marks its thread for the time it runs (rt::MixingScope). A lock taken through rt::Mutex
// on a marked thread is a breach; so is an allocation, which the tests' allocation probe sees.
// A breach is counted and handed to the breach handler: the program keeps going, the test programs
// install a handler that fails them.
#include <mutex>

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
// Returns the handler it replaces (nullptr: none, breaches are only counted).
BreachHandler setBreachHandler(BreachHandler handler) noexcept;
void reportBreach(const char* what) noexcept;
// Breaches since the program started.
long breachCount() noexcept;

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
