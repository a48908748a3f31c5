#pragma once
// A counting semaphore whose post may be called from the mixing thread or a device callback
// (sem_post is async-signal-safe and never blocks). A wait while mixing breaks the mixing thread's
// contract (foundation/Realtime.h).
#include <semaphore.h>

#include <cerrno>
#include <ctime>

#include "foundation/Realtime.h"

namespace snd {

class Semaphore {
  public:
    Semaphore() { sem_init(&m_sem, 0, 0); }
    ~Semaphore() { sem_destroy(&m_sem); }
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    void post() noexcept { sem_post(&m_sem); }
    // Takes a post if there is one, without waiting.
    bool tryWait() noexcept { return sem_trywait(&m_sem) == 0; }
    // Waits for a post or `ms` milliseconds, whichever comes first.
    void waitFor(int ms) noexcept {
        rt::noteWait();
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        ts.tv_nsec += static_cast<long>(ms) * 1000000L;
        ts.tv_sec += ts.tv_nsec / 1000000000L;
        ts.tv_nsec %= 1000000000L;
        while (sem_timedwait(&m_sem, &ts) != 0 && errno == EINTR) {
        }
    }

  private:
    sem_t m_sem;
};

}  // namespace snd
