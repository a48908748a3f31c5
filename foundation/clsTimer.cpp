/*
 * Measures elapsed milliseconds from one of two time sources. Source::system reads the steady
 * clock, and a Source without a counter falls back to the 32-bit tick count. StartTimer stores the
 * start reading in the same units that MeasureElapsed later subtracts from. EndTimer freezes that
 * difference.
 */
#include "foundation/clsTimer.h"

#include <chrono>

clsTimer::Source clsTimer::Source::system() {
    using clock = std::chrono::steady_clock;
    Source s;
    // Counts per second from the clock's period: a period of 1/1000000000 gives 1000000000.
    s.frequency = static_cast<std::int64_t>(clock::period::den / clock::period::num);
    s.counter = [] { return static_cast<std::int64_t>(clock::now().time_since_epoch().count()); };
    s.tickCount = [] {
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(clock::now().time_since_epoch());
        return static_cast<std::uint32_t>(ms.count());
    };
    return s;
}

clsTimer::clsTimer() : clsTimer(Source::system()) {}

clsTimer::clsTimer(Source source) : m_source(std::move(source)) {
    // Without a counter, a frequency of 0 makes IsHiTimer false, so every reading uses tickCount.
    if (!m_source.counter) m_source.frequency = 0;
}

void clsTimer::StartTimer() {
    m_elapsed = 0;
    m_running = true;
    // A tick reading is widened to 64 bits here and cut back to 32 bits when measured.
    m_start = IsHiTimer() ? m_source.counter() : static_cast<std::int64_t>(m_source.tickCount());
}

void clsTimer::EndTimer() {
    m_elapsed = MeasureElapsed();
    m_running = false;
}

double clsTimer::Elapsed() const {
    return m_running ? MeasureElapsed() : m_elapsed;
}

double clsTimer::MeasureElapsed() const {
    if (IsHiTimer()) {
        const std::int64_t counts = m_source.counter() - m_start;
        // For example, 2500000 counts at 1000000000 per second give 2.5 ms.
        return static_cast<double>(counts) / static_cast<double>(m_source.frequency) * 1000.0;
    }
    // With neither source available, the elapsed time is 0.
    if (!m_source.tickCount) return 0;
    // Unsigned 32-bit difference, so a gap across the tick count's wrap-around still comes out right.
    const std::uint32_t gap = m_source.tickCount() - static_cast<std::uint32_t>(m_start);
    return static_cast<double>(gap);
}
