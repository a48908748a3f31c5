/*
 * Asks SCHED_FIFO at a given priority for the calling thread and keeps two counters. Every call
 * counts as asked, even one the environment switches off. Only a successful pthread_setschedparam
 * counts as granted.
 */
#include "platform/sound/Realtime.h"

#include <pthread.h>
#include <sched.h>

#include <cstdlib>
#include <cstring>

namespace snd {

namespace {
std::atomic<int> gAsked{0}, gGranted{0};
}  // namespace

bool requestRealtime(int priority) noexcept {
    gAsked.fetch_add(1, std::memory_order_relaxed);
    const char* off = std::getenv("DECKMORA_NO_REALTIME");
    if (off && std::strcmp(off, "1") == 0) return false;
    sched_param p{};
    p.sched_priority = priority;
    if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &p) != 0) return false;
    gGranted.fetch_add(1, std::memory_order_relaxed);
    return true;
}

RealtimeCounts realtimeCounts() noexcept {
    return {gAsked.load(std::memory_order_relaxed), gGranted.load(std::memory_order_relaxed)};
}

}  // namespace snd
