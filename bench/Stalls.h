#pragma once
// Stalls of a thread that must do its work once a period, counted the same way for the bare
// real-time probe and for the engines' device thread: a period is missed when its work comes more
// than one period after the period's start; a run of missed periods in a row is one stall event,
// as long as the latest of its periods was late. Nothing here allocates or locks, so the mixing
// thread can count too.
#include <algorithm>

namespace bench {

class StallCounter {
  public:
    explicit StallCounter(double periodMs) : m_periodMs(periodMs) {}

    // One period's work came `lateMs` after the period's start.
    void period(double lateMs) {
        ++m_periods;
        if (lateMs > m_periodMs) {
            if (!m_inStall) {
                m_inStall = true;
                ++m_events;
                m_runLongest = 0;
            }
            ++m_missed;
            m_runLongest = std::max(m_runLongest, lateMs);
            return;
        }
        endRun();
    }
    void finish() { endRun(); }

    long periods() const { return m_periods; }
    long missed() const { return m_missed; }
    long events() const { return m_events; }
    double totalMs() const { return m_totalMs; }
    double longestMs() const { return m_longestMs; }

  private:
    void endRun() {
        if (!m_inStall) return;
        m_inStall = false;
        m_totalMs += m_runLongest;
        m_longestMs = std::max(m_longestMs, m_runLongest);
    }

    double m_periodMs;
    bool m_inStall = false;
    double m_runLongest = 0;
    long m_periods = 0, m_missed = 0, m_events = 0;
    double m_totalMs = 0, m_longestMs = 0;
};

}  // namespace bench
