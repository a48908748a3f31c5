#include "support/AllocationProbe.h"

#include <atomic>
#include <cerrno>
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

// operator new and delete leave the contract to the C heap below, which they allocate from: each
// allocation is then seen once, whichever way it came.
void* allocate(std::size_t n, bool bNoThrow) {
    bool counted = false;
    if (g_armed.load()) {
        const long index = g_count.fetch_add(1);
        if (index == g_failAt.load()) {
            rt::noteAllocation();  // failed on purpose, but asked for all the same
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
bool seesAlignedAllocations() {
#if defined(__SANITIZE_THREAD__)
    return false;
#elif defined(__has_feature)
    return !__has_feature(thread_sanitizer);
#else
    return true;
#endif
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

// The C heap. The libraries that run on the mixing thread (the rate converter, the decoders, the
// FFT) allocate through malloc and its kin, never through operator new; so do the C library and
// the dynamic loader (a thread's first touch of a loaded library's thread-local data, say). Each of
// those is held to the contract here too.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PROBE_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define PROBE_SANITIZER_HEAP 1
#endif
#endif

#ifdef PROBE_SANITIZER_HEAP
// A sanitizer owns the C heap and must keep it: the probe is told of each allocation and free
// instead, from inside its allocator (so the hooks neither allocate nor lock: rt::reportBreach does
// neither). ThreadSanitizer tells of no aligned allocation (seesAlignedAllocations).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));
namespace {
void onMalloc(const volatile void*, std::size_t) {
    rt::noteAllocation();
}
void onFree(const volatile void*) {
    rt::noteFree();
}
[[maybe_unused]] const bool g_heapHooked =
    (__sanitizer_install_malloc_and_free_hooks(&onMalloc, &onFree), true);
}  // namespace
#else
// Without a sanitizer the probe stands in for the C library's allocation functions (as the C
// library allows a program to), and hands each to the C library's own heap underneath, so that
// whatever else the C library does with a block (malloc_usable_size, a free from inside it) still
// matches.
extern "C" {
void* __libc_malloc(std::size_t n);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t n);
void __libc_free(void* p);
void* __libc_memalign(std::size_t alignment, std::size_t n);
void* __libc_valloc(std::size_t n);
void* __libc_pvalloc(std::size_t n);

void* malloc(std::size_t n) noexcept {
    rt::noteAllocation();
    return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    rt::noteAllocation();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t n) noexcept {
    // Without a block it allocates, to size 0 it frees, else it may allocate a new block and free
    // the old one (as a sanitizer's heap counts it).
    if (p == nullptr || n != 0) rt::noteAllocation();
    if (p != nullptr) rt::noteFree();
    return __libc_realloc(p, n);
}
void* reallocarray(void* p, std::size_t count, std::size_t size) noexcept {
    std::size_t n = 0;
    if (__builtin_mul_overflow(count, size, &n)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(p, n);
}
void free(void* p) noexcept {
    if (p != nullptr) rt::noteFree();
    __libc_free(p);
}
void* memalign(std::size_t alignment, std::size_t n) noexcept {
    rt::noteAllocation();
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) noexcept {
    rt::noteAllocation();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t n) noexcept {
    rt::noteAllocation();
    // As the C library's own: a power of two and a multiple of a pointer's size.
    if (alignment == 0 || alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* p = __libc_memalign(alignment, n);
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(std::size_t n) noexcept {
    rt::noteAllocation();
    return __libc_valloc(n);
}
void* pvalloc(std::size_t n) noexcept {
    rt::noteAllocation();
    return __libc_pvalloc(n);
}
}
#endif
