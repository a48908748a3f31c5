// The program's allocation functions: the heap's own, plus the mixing thread's contract
// (foundation/Realtime.h): an allocation or a free while a thread mixes is a breach, which a debug
// build stops at and a release build counts and reports once. The test programs have the
// allocation probe in their place.
#include <cstdlib>
#include <new>

#include "foundation/Realtime.h"

namespace {

void* allocate(std::size_t n) noexcept {
    rt::noteAllocation();
    return std::malloc(n == 0 ? 1 : n);
}

// As the standard's own: a failed allocation asks the new-handler, then throws.
void* allocateOrThrow(std::size_t n) {
    for (;;) {
        if (void* p = allocate(n)) return p;
        std::new_handler h = std::get_new_handler();
        if (!h) throw std::bad_alloc();
        h();
    }
}

void release(void* p) noexcept {
    if (p == nullptr) return;
    rt::noteFree();
    std::free(p);
}

}  // namespace

void* operator new(std::size_t n) {
    return allocateOrThrow(n);
}
void* operator new[](std::size_t n) {
    return allocateOrThrow(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return allocateOrThrow(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return allocateOrThrow(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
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
