#pragma once
// A millisecond timer of a window. It ticks every Interval ms while Enabled and Interval > 0;
// interval 0 or disabled means no ticks. Setting Interval or Enabled starts the count afresh.
// A tick handler that fails (throws) ends quietly; the next tick starts afresh.
// A timer whose tick has nothing to do can rest: it stays enabled but sends no ticks until the
// event that gives it work wakes it. Waking leaves a timer that was switched off alone.
// A running timer may also skip the ticks that would find nothing to do (quietFor, below): it
// stays running, and every tick that could act still comes within its interval.
// A timer on the clock (onClock) ticks at whole multiples of its interval on one clock shared by
// all such timers: those whose intervals divide one another tick in the same wake-up.
//
//   tk::Timer tmrBPM{20};                                  // 20 ms, on
//   tk::Timer tmrBreak{5, false};                          // 5 ms, off
//   tmrBPM.onTimer = [this] { tmrBPM_Timer(); };
//   tmrBreak.setEnabled(true);
//   tmrBPM.rest();    // in a tick that found nothing to do
//   tmrBPM.wake();    // where work comes in
#include <functional>
#include <memory>

class QTimer;

namespace tk {

class Timer {
  public:
    explicit Timer(int intervalMs = 0, bool enabled = true);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    int Interval() const { return interval_; }
    void setInterval(int ms);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Ticks are coming (enabled with an interval above 0, not resting).
    bool isRunning() const;
    // No ticks until wake(); switching the timer on or off ends the rest.
    void rest();
    // An enabled timer that rests ticks again, counting afresh; any other is left as it is.
    void wake();
    bool isResting() const { return resting_; }

    // Runs one tick now, as the timer would (tests drive timers this way).
    void Tick();

    std::function<void()> onTimer;

    // Skipping ticks that have nothing to do. After each tick the timer asks `quietFor` for how many
    // ms from now its ticks would find nothing to do as things stand (0 or less: none), and sends the
    // next tick that much later. Only time passing is foreseen by the answer: whatever else runs
    // on the user-interface thread meanwhile may change things, so the answer is asked again each
    // time the event loop is about to wait or has run events (doEvents too), and a shorter one
    // brings the tick forward. A skip that ends early ends with an ordinary tick one interval later.
    // Switching the timer, its interval or its rest ends a skip.
    std::function<int()> quietFor;
    bool isSkipping() const { return skipping_; }
    // Asks every skipping timer again (the event loop does this itself).
    static void reviewSkips();

    // On the clock, the ticks fall on whole multiples of the interval, counted on the monotonic
    // clock of the event loop, so timers of one rate (the two decks' displays) or of rates that
    // divide one another share their wake-ups. The rate stays; after a start the first tick comes
    // within one interval rather than after exactly one. For timers whose ticks sample what they
    // show, where the phase does not matter. Not together with quietFor.
    void setOnClock(bool on);
    bool isOnClock() const { return onClock_; }

  private:
    void apply();
    void afterTick();
    void skipFor(int ms);
    void endSkip();
    void review();
    friend struct ClockAccess;

    std::unique_ptr<QTimer> timer_;
    int interval_;
    bool enabled_;
    bool resting_ = false;
    bool skipping_ = false;
    long long skipUntilMs_ = 0;  // on the event loop's monotonic clock
    bool onClock_ = false;
    long long dueMs_ = 0;  // the next tick on the clock
};

namespace detail {
// Runs `f` once, in the clock's wake-up at the first whole multiple of `gridMs` that is at least
// `minMs` from now, after the timers due then (a window's repaint joins the ticks that caused
// it). Returns the call's number; a call cancelled before then does not run.
int clockCall(int minMs, int gridMs, std::function<void()> f);
void cancelClockCall(int call);
}  // namespace detail

}  // namespace tk
