#include "support/AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "foundation/Realtime.h"

namespace {
std::atomic<bool> g_armed{false};
std::atomic<long> g_count{0};
std::atomic<long> g_live{0};
std::atomic<long> g_failAt{-1};

// Blocks carry a header so a free can tell whether it was counted.
constexpr std::size_t kHeader = alignof(std::max_align_t);
constexpr unsigned kCounted = 0xC0FFEEu;

void ignoreBreach(const char*) {}

// A breach fails the program at once, on the thread that made it, in every build. Installed before
// any test runs.
[[maybe_unused]] const bool g_installed = (rt::setBreachHandler(&rt::stopOnBreach), true);

void* allocate(std::size_t n, bool bNoThrow) {
    rt::noteAllocation();
    bool counted = false;
    if (g_armed.load()) {
        const long index = g_count.fetch_add(1);
        if (index == g_failAt.load()) {
            if (bNoThrow) return nullptr;
            throw std::bad_alloc();
        }
        counted = true;
        g_live.fetch_add(1);
    }
    char* p = static_cast<char*>(std::malloc(n + kHeader));
    if (p == nullptr) {
        if (bNoThrow) return nullptr;
        throw std::bad_alloc();
    }
    *reinterpret_cast<unsigned*>(p) = counted ? kCounted : 0u;
    return p + kHeader;
}

void release(void* q) {
    if (q == nullptr) return;
    rt::noteFree();
    char* p = static_cast<char*>(q) - kHeader;
    if (*reinterpret_cast<unsigned*>(p) == kCounted) g_live.fetch_sub(1);
    std::free(p);
}
}  // namespace

namespace allocprobe {
void arm(long failAt) {
    g_count = 0;
    g_live = 0;
    g_failAt = failAt;
    g_armed = true;
}
void disarm() {
    g_armed = false;
}
long allocations() {
    return g_count.load();
}
long liveBlocks() {
    return g_live.load();
}

CountBreachesOnly::CountBreachesOnly() : m_previous(rt::setBreachHandler(&ignoreBreach)) {}

CountBreachesOnly::~CountBreachesOnly() {
    rt::setBreachHandler(m_previous);
}
}  // namespace allocprobe

void* operator new(std::size_t n) {
    return allocate(n, false);
}
void* operator new[](std::size_t n) {
    return allocate(n, false);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return allocate(n, true);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return allocate(n, true);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}
