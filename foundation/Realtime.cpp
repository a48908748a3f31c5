/*
 * Holds the mixing flag per thread and the breach state per process: MixingScope saves and
 * restores the flag, reportBreach counts and then calls the current handler.
 */
#include "foundation/Realtime.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace rt {
namespace {
thread_local bool t_mixing = false;
// Constant-initialised: in force before any other static initialiser runs.
std::atomic<BreachHandler> g_handler{kBuildBreachHandler};
std::atomic<long> g_breaches{0};
// The exchange lets exactly one call, the first, write its line.
std::atomic<bool> g_reported{false};

// write(2) only: no allocation, no lock, safe on any thread.
void writeBreach(const char* what, const char* tail) noexcept {
    constexpr const char kPrefix[] = "mixing thread's contract broken: ";
    (void)!write(2, kPrefix, sizeof kPrefix - 1);
    (void)!write(2, what, std::strlen(what));
    (void)!write(2, tail, std::strlen(tail));
}
}  // namespace

bool onMixingThread() noexcept {
    return t_mixing;
}

// Saving the earlier flag lets scopes nest: an inner one ending leaves the thread marked while an
// outer one lives.
MixingScope::MixingScope() noexcept : m_previous(t_mixing) {
    t_mixing = true;
}

MixingScope::~MixingScope() {
    t_mixing = m_previous;
}

void stopOnBreach(const char* what) noexcept {
    writeBreach(what, "\n");
    std::abort();
}

void reportFirstBreach(const char* what) noexcept {
    if (g_reported.exchange(true)) return;
    writeBreach(what, " (later breaches are only counted)\n");
}

BreachHandler setBreachHandler(BreachHandler handler) noexcept {
    return g_handler.exchange(handler);
}

void reportBreach(const char* what) noexcept {
    g_breaches.fetch_add(1, std::memory_order_relaxed);
    // The handler is loaded at each breach, so setBreachHandler takes effect at the next one; a
    // null handler leaves only the count.
    if (BreachHandler h = g_handler.load()) h(what);
}

long breachCount() noexcept {
    return g_breaches.load(std::memory_order_relaxed);
}

}  // namespace rt
