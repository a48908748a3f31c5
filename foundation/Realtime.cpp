#include "foundation/Realtime.h"

#include <atomic>

namespace rt {
namespace {
thread_local bool t_mixing = false;
std::atomic<BreachHandler> g_handler{nullptr};
std::atomic<long> g_breaches{0};
}  // namespace

bool onMixingThread() noexcept {
    return t_mixing;
}

MixingScope::MixingScope() noexcept : m_previous(t_mixing) {
    t_mixing = true;
}

MixingScope::~MixingScope() {
    t_mixing = m_previous;
}

BreachHandler setBreachHandler(BreachHandler handler) noexcept {
    return g_handler.exchange(handler);
}

void reportBreach(const char* what) noexcept {
    g_breaches.fetch_add(1, std::memory_order_relaxed);
    if (BreachHandler h = g_handler.load()) h(what);
}

long breachCount() noexcept {
    return g_breaches.load(std::memory_order_relaxed);
}

}  // namespace rt
