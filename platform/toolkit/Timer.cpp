#include "platform/toolkit/Timer.h"

#include <QTimer>

namespace tk {

Timer::Timer(int intervalMs, bool enabled)
    : timer_(std::make_unique<QTimer>()), interval_(intervalMs < 0 ? 0 : intervalMs), enabled_(enabled) {
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { Tick(); });
    apply();
}

Timer::~Timer() {
    timer_->stop();
}

void Timer::setInterval(int ms) {
    interval_ = ms < 0 ? 0 : ms;
    apply();
}

void Timer::setEnabled(bool on) {
    enabled_ = on;
    resting_ = false;
    apply();
}

bool Timer::isRunning() const {
    return enabled_ && interval_ > 0 && !resting_;
}

void Timer::rest() {
    if (!enabled_ || resting_) return;
    resting_ = true;
    timer_->stop();
}

void Timer::wake() {
    if (!resting_) return;
    resting_ = false;
    apply();
}

void Timer::apply() {
    timer_->stop();
    if (isRunning()) timer_->start(interval_);
}

void Timer::Tick() {
    if (!onTimer) return;
    try {
        onTimer();
    } catch (...) {
        // A failing tick ends quietly; the next one starts afresh.
    }
}

}  // namespace tk
