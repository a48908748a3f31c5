#include "platform/toolkit/Timer.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <vector>

#include "platform/toolkit/ControlWidget.h"

namespace tk {
namespace {

// The timers that skip ticks now, asked again whenever the event loop is about to wait or woke.
std::vector<Timer*>& skipping() {
    static std::vector<Timer*> timers;
    return timers;
}

void forget(Timer* t) {
    auto& v = skipping();
    v.erase(std::remove(v.begin(), v.end(), t), v.end());
}

long long nowMs() {
    return QDeadlineTimer::current(Qt::PreciseTimer).deadline();
}

// No skip on a failing answer.
int askQuiet(const std::function<int()>& quietFor) {
    int quiet = 0;
    detail::guarded([&] { quiet = quietFor(); });
    return quiet;
}

// The event loop of the user-interface thread says when it is about to wait and when it has woken
// or runs events without waiting; both are moments after which handlers may have changed things.
bool hookEventLoop() {
    static QPointer<QAbstractEventDispatcher> hooked;
    if (!QCoreApplication::instance()) return false;
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread());
    if (!d) return false;
    if (hooked != d) {
        QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, d, [] { Timer::reviewSkips(); });
        QObject::connect(d, &QAbstractEventDispatcher::awake, d, [] { Timer::reviewSkips(); });
        hooked = d;
    }
    return true;
}

}  // namespace

// The clock of the timers on it: one single-shot timer set for the earliest tick due. A wake-up
// ticks every timer due by then, in the order they joined.
struct ClockAccess {
    static std::vector<Timer*>& members() {
        static std::vector<Timer*> timers;
        return timers;
    }
    static QTimer* qt() {
        static QPointer<QTimer> timer;
        if (!timer && QCoreApplication::instance()) {
            timer = new QTimer(QCoreApplication::instance());
            timer->setSingleShot(true);
            timer->setTimerType(Qt::PreciseTimer);
            QObject::connect(timer, &QTimer::timeout, timer, [] { fire(); });
        }
        return timer;
    }
    struct Call {
        int id;
        long long dueMs;
        std::function<void()> f;
    };
    static std::vector<Call>& calls() {
        static std::vector<Call> c;
        return c;
    }
    static bool has(Timer* t) {
        auto& v = members();
        return std::find(v.begin(), v.end(), t) != v.end();
    }
    static void join(Timer* t) {
        const long long now = nowMs(), i = t->interval_;
        t->dueMs_ = (now / i + 1) * i;
        if (!has(t)) members().push_back(t);
        arm();
    }
    static void leave(Timer* t) {
        auto& v = members();
        v.erase(std::remove(v.begin(), v.end(), t), v.end());
    }
    static void arm() {
        QTimer* q = qt();
        if (!q) return;
        if (members().empty() && calls().empty()) {
            q->stop();
            return;
        }
        long long first = std::numeric_limits<long long>::max();
        for (Timer* t : members()) first = std::min(first, t->dueMs_);
        for (const Call& c : calls()) first = std::min(first, c.dueMs);
        // Whole ms from a moment that is at most as late as now: the wake-up is never early.
        q->start(static_cast<int>(std::max(0LL, first - nowMs())));
    }
    static void fire() {
        const long long now = nowMs();
        std::vector<Timer*> due;
        for (Timer* t : members())
            if (t->dueMs_ <= now) due.push_back(t);
        // A tick may stop, start or delete timers on the clock: each is looked up again first.
        for (Timer* t : due) {
            if (!has(t) || t->dueMs_ > now) continue;
            const long long i = t->interval_;
            t->dueMs_ = (now / i + 1) * i;
            t->Tick();
        }
        // Then the calls due, in the order they were made; a call may make or cancel others.
        const long long after = nowMs();
        std::vector<int> ready;
        for (const Call& c : calls())
            if (c.dueMs <= after) ready.push_back(c.id);
        for (int id : ready) {
            auto& v = calls();
            auto it = std::find_if(v.begin(), v.end(), [id](const Call& c) { return c.id == id; });
            if (it == v.end()) continue;
            std::function<void()> f = std::move(it->f);
            v.erase(it);
            detail::guarded(f);
        }
        arm();
    }
};

namespace detail {

int clockCall(int minMs, int gridMs, std::function<void()> f) {
    static int next = 0;
    const long long grid = std::max(gridMs, 1), earliest = nowMs() + std::max(minMs, 0);
    const long long due = (earliest + grid - 1) / grid * grid;
    const int id = ++next;
    ClockAccess::calls().push_back({id, due, std::move(f)});
    ClockAccess::arm();
    return id;
}

void cancelClockCall(int call) {
    auto& v = ClockAccess::calls();
    v.erase(std::remove_if(v.begin(), v.end(), [call](const ClockAccess::Call& c) { return c.id == call; }),
            v.end());
}

}  // namespace detail

Timer::Timer(int intervalMs, bool enabled)
    : timer_(std::make_unique<QTimer>()), interval_(intervalMs < 0 ? 0 : intervalMs), enabled_(enabled) {
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
        if (skipping_) endSkip();
        Tick();
    });
    apply();
}

Timer::~Timer() {
    forget(this);
    ClockAccess::leave(this);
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
    skipping_ = false;
    forget(this);
    ClockAccess::leave(this);
    timer_->stop();
}

void Timer::wake() {
    if (!resting_) return;
    resting_ = false;
    apply();
}

void Timer::setOnClock(bool on) {
    if (on == onClock_) return;
    onClock_ = on;
    apply();
}

void Timer::apply() {
    skipping_ = false;
    forget(this);
    ClockAccess::leave(this);
    timer_->stop();
    if (!isRunning()) return;
    if (onClock_ && ClockAccess::qt())
        ClockAccess::join(this);
    else
        timer_->start(interval_);
}

void Timer::Tick() {
    if (!onTimer) return;
    // A failing tick ends quietly; the next one starts afresh.
    detail::guarded(onTimer);
    afterTick();
}

void Timer::afterTick() {
    if (!quietFor || !isRunning() || onClock_) return;
    const int quiet = askQuiet(quietFor);
    if (quiet > interval_ && hookEventLoop())
        skipFor(quiet);
    else if (skipping_)
        endSkip();
}

void Timer::skipFor(int ms) {
    if (!skipping_) skipping().push_back(this);
    skipping_ = true;
    skipUntilMs_ = nowMs() + ms;
    timer_->start(ms);
}

// The ordinary ticks again, the first one interval from now.
void Timer::endSkip() {
    skipping_ = false;
    forget(this);
    timer_->start(interval_);
}

void Timer::review() {
    const long long left = skipUntilMs_ - nowMs();
    const int quiet = askQuiet(quietFor);
    // Brought forward only when that is worth a millisecond: ticks keep their interval's accuracy.
    if (quiet + 1 >= left) return;
    if (quiet > interval_)
        skipFor(quiet);
    else
        endSkip();
}

void Timer::reviewSkips() {
    // A review may end a skip (and so change the list): go through a copy, skipping timers that
    // have left it meanwhile.
    const std::vector<Timer*> now = skipping();
    for (Timer* t : now)
        if (std::find(skipping().begin(), skipping().end(), t) != skipping().end()) t->review();
}

}  // namespace tk
