#include "platform/system/Program.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define DECKMORA_NORMAL_RETURN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define DECKMORA_NORMAL_RETURN 1
#endif
#endif

namespace sys {

namespace {
EndHandler& handler() {
    static EndHandler h;
    return h;
}

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe between the signal handler and the event loop, made once for the process.
int gSignalPipe[2] = {-1, -1};

void onEndSignal(int sig) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(sig);
    // Non-blocking: a pipe full of signals nobody has read yet drops this one.
    [[maybe_unused]] const ssize_t n = ::write(gSignalPipe[1], &byte, 1);
    errno = saved;
}

struct SignalWatch {
    std::function<void(int)> onSignal;
    // A child of the application, so it goes with it.
    QPointer<QSocketNotifier> notifier;
};
SignalWatch& watch() {
    static SignalWatch w;
    return w;
}

void readSignals() {
    unsigned char byte = 0;
    while (::read(gSignalPipe[0], &byte, 1) == 1) {
        // The handler may be replaced or the watch ended by what it runs: a copy runs.
        const std::function<void(int)> run = watch().onSignal;
        if (run) run(byte);
        if (!watch().notifier || !watch().notifier->isEnabled()) return;
    }
}

bool makePipe() {
    if (gSignalPipe[0] >= 0) return true;
    if (::pipe2(gSignalPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        gSignalPipe[0] = gSignalPipe[1] = -1;
        return false;
    }
    return true;
}
}  // namespace

void endProgram(int code) {
    if (handler()) {
        handler()(code);
        return;
    }
    std::fflush(nullptr);
#ifdef DECKMORA_NORMAL_RETURN
    if (QCoreApplication::instance()) {
        // Ends a running event loop; one not started yet ends as soon as it starts.
        QCoreApplication::exit(code);
        QTimer::singleShot(0, QCoreApplication::instance(), [code] { QCoreApplication::exit(code); });
        return;
    }
#endif
    // No static destructors, no window clean-up: everything that had to be saved is saved by now.
    std::_Exit(code);
}

void setEndHandler(EndHandler h) {
    handler() = std::move(h);
}

void holdEndSignals() {
    if (!makePipe()) return;
    struct sigaction sa {};
    sa.sa_handler = onEndSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : kEndSignals) ::sigaction(sig, &sa, nullptr);
}

void catchEndSignals(std::function<void(int signal)> onSignal) {
    holdEndSignals();
    if (gSignalPipe[0] < 0) return;
    SignalWatch& w = watch();
    w.onSignal = std::move(onSignal);
    if (!w.notifier) {
        w.notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(w.notifier, &QSocketNotifier::activated, w.notifier, [] { readSignals(); });
    }
    w.notifier->setEnabled(false);
}

void releaseEndSignals() {
    if (watch().notifier) watch().notifier->setEnabled(true);
}

void stopCatchingEndSignals() {
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    for (int sig : kEndSignals) ::sigaction(sig, &sa, nullptr);
    SignalWatch& w = watch();
    delete w.notifier;
    w.onSignal = nullptr;
    unsigned char byte = 0;
    while (gSignalPipe[0] >= 0 && ::read(gSignalPipe[0], &byte, 1) == 1) {
    }
}

}  // namespace sys
