#pragma once
// Decaying feedback tails reach denormal numbers, which are many times slower to compute; the mixing
// thread flushes them to zero while an effect runs and restores the caller's mode afterwards.
#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace snd {

class FxDenormalGuard {
  public:
#if defined(__SSE__) || defined(__x86_64__)
    FxDenormalGuard() noexcept : m_saved(_mm_getcsr()) {
        _mm_setcsr(m_saved | 0x8040u);
    }
    ~FxDenormalGuard() {
        _mm_setcsr(m_saved);
    }

  private:
    unsigned int m_saved;
#else
    FxDenormalGuard() noexcept {}
#endif
  public:
    FxDenormalGuard(const FxDenormalGuard&) = delete;
    FxDenormalGuard& operator=(const FxDenormalGuard&) = delete;
};

}  // namespace snd
