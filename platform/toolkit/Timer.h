#pragma once
// A millisecond timer of a window. It ticks every Interval ms while Enabled and Interval > 0;
// interval 0 or disabled means no ticks. Setting Interval or Enabled starts the count afresh.
// A tick handler that fails (throws) ends quietly; the next tick starts afresh.
// A timer whose tick has nothing to do can rest: it stays enabled but sends no ticks until the
// event that gives it work wakes it. Waking leaves a timer that was switched off alone.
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

  private:
    void apply();

    std::unique_ptr<QTimer> timer_;
    int interval_;
    bool enabled_;
    bool resting_ = false;
};

}  // namespace tk
