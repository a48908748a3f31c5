/*
 * Gives the calling thread's system id and asks SCHED_FIFO for any thread by that id, so a thread
 * that starts a stream can ask on behalf of a callback thread. Every call counts as asked; only a
 * successful sched_setscheduler counts as granted.
 */
#include "platform/sound/RealtimeScheduling.h"

#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "foundation/Realtime.h"

namespace snd {

namespace {
std::atomic<int> gAsked{0}, gGranted{0};
}  // namespace

ThreadId currentThreadId() noexcept {
    return static_cast<ThreadId>(::gettid());
}

bool requestRealtime(ThreadId thread, int priority) noexcept {
    // The breach is only reported; the ask still goes ahead.
    if (rt::onMixingThread()) rt::reportBreach("real-time scheduling asked for while mixing");
    gAsked.fetch_add(1, std::memory_order_relaxed);
    const char* off = std::getenv("DECKMORA_NO_REALTIME");
    if (off && std::strcmp(off, "1") == 0) return false;
    sched_param p{};
    p.sched_priority = priority;
    // By the system's thread id, this sets that one thread's policy, as for the calling thread.
    if (::sched_setscheduler(static_cast<pid_t>(thread), SCHED_FIFO, &p) != 0) return false;
    gGranted.fetch_add(1, std::memory_order_relaxed);
    return true;
}

RealtimeCounts realtimeCounts() noexcept {
    return {gAsked.load(std::memory_order_relaxed), gGranted.load(std::memory_order_relaxed)};
}

}  // namespace snd
