#include "foundation/Swallowed.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>

namespace {

std::atomic<long> g_count{0};

// What was written, by a hash of place and text; 0 marks a free slot. Once every slot is taken,
// failures are only counted: a run writes at most this many lines.
constexpr int kSlots = 256;
std::atomic<uint64_t> g_seen[kSlots];

uint64_t mix(uint64_t h, const char* text) noexcept {
    for (const char* p = text; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 1099511628211ull;
    return h;
}

uint64_t keyOf(const std::source_location& where, const char* text) noexcept {
    uint64_t h = mix(1469598103934665603ull, where.file_name());
    h = (h ^ where.line()) * 1099511628211ull;
    h = mix(h, text);
    return h == 0 ? 1 : h;
}

// True the first time a key is seen, while there is room to remember it.
bool firstTime(uint64_t key) noexcept {
    for (std::atomic<uint64_t>& slot : g_seen) {
        uint64_t v = slot.load(std::memory_order_acquire);
        if (v == key) return false;
        if (v == 0) {
            if (slot.compare_exchange_strong(v, key, std::memory_order_acq_rel)) return true;
            if (v == key) return false;
        }
    }
    return false;
}

const char* baseName(const char* path) noexcept {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

void write(const std::source_location& where, const char* text) noexcept {
    if (!firstTime(keyOf(where, text))) return;
    std::fprintf(stderr, "deckmora: %s:%u: a failure was let go: %s\n", baseName(where.file_name()),
                 static_cast<unsigned>(where.line()), text);
}

}  // namespace

void noteSwallowed(std::source_location where) noexcept {
    g_count.fetch_add(1, std::memory_order_relaxed);
    try {
        if (std::exception_ptr e = std::current_exception()) std::rethrow_exception(e);
        write(where, "(no failure in flight)");
    } catch (const std::exception& e) {
        write(where, e.what());
    } catch (...) {
        write(where, "(not a standard exception)");
    }
}

long swallowedCount() noexcept {
    return g_count.load(std::memory_order_relaxed);
}
