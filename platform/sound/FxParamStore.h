#pragma once
// The parameter values of one effect as the user-interface thread last set them. setParams writes
// them from any thread without a lock; the mixing thread picks them up at the start of a block.
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>

namespace snd {

struct FxParamRange {
    float lo;
    float hi;
    float initial;
    bool whole;  // a switch or a choice: rounded to the nearest whole number
};

template <int N>
class FxParamStore {
    static_assert(std::atomic<float>::is_always_lock_free);

  public:
    explicit FxParamStore(const std::array<FxParamRange, N>& ranges) noexcept : m_ranges(ranges) {
        for (int i = 0; i < N; ++i) m_values[i].store(m_ranges[i].initial, std::memory_order_relaxed);
    }

    // Values beyond the range are limited to it; a value that is not a number keeps the old one.
    // Values past the ones given keep theirs too.
    void store(const float* values, int count) noexcept {
        if (values == nullptr) return;
        if (count > N) count = N;
        for (int i = 0; i < count; ++i) {
            float v = values[i];
            if (std::isnan(v)) continue;
            const FxParamRange& r = m_ranges[i];
            if (r.whole) v = std::nearbyint(v);
            if (v < r.lo) v = r.lo;
            if (v > r.hi) v = r.hi;
            m_values[i].store(v, std::memory_order_relaxed);
        }
        m_generation.fetch_add(1, std::memory_order_release);
    }

    // True when new values arrived since the last call; then out holds all of them.
    bool fetch(std::array<float, N>& out, std::uint32_t& seen) const noexcept {
        const std::uint32_t g = m_generation.load(std::memory_order_acquire);
        if (g == seen) return false;
        seen = g;
        for (int i = 0; i < N; ++i) out[i] = m_values[i].load(std::memory_order_relaxed);
        return true;
    }

    void current(std::array<float, N>& out) const noexcept {
        for (int i = 0; i < N; ++i) out[i] = m_values[i].load(std::memory_order_relaxed);
    }

  private:
    std::array<FxParamRange, N> m_ranges;
    std::array<std::atomic<float>, N> m_values;
    std::atomic<std::uint32_t> m_generation{1};
};

}  // namespace snd
