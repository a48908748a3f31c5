#pragma once
// Millisecond stopwatch: a high-resolution counter, or the tick count where there is none.

#include <cstdint>
#include <functional>

class clsTimer {
  public:
    // Where the stopwatch reads its time. The default is the monotonic clock in nanoseconds;
    // tests hand in their own counter. frequency 0 means "no high-resolution counter": then the
    // 32-bit millisecond tick count is used.
    struct Source {
        std::int64_t frequency = 0;  // counts per second
        std::function<std::int64_t()> counter;
        std::function<std::uint32_t()> tickCount;
        static Source system();
    };

    clsTimer();
    explicit clsTimer(Source source);

    // Starts, or restarts from zero.
    void StartTimer();
    // Stops and keeps the time measured so far.
    void EndTimer();
    // Milliseconds since StartTimer: measured afresh while running, the kept value after EndTimer.
    double Elapsed() const;
    bool IsHiTimer() const { return m_source.frequency > 0; }

  private:
    double MeasureElapsed() const;

    Source m_source;
    std::int64_t m_start = 0;
    double m_elapsed = 0;
    bool m_running = false;
};
