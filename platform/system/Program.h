#pragma once
// The program's end. The exit sequence ends the program at once, without running any window's own
// clean-up; tests put a handler of their own in place to see that it was asked for. A sanitizer
// build instead leaves the event loop, so main() returns and every object is destroyed: the leak
// check then sees the whole program.
//
// The signals that ask a program to end (SIGTERM from a log-out or `kill`, SIGINT, SIGHUP) are
// taken into the event loop: their handler only writes the signal's number to a pipe that the loop
// watches, and the program's own exit then runs on the user-interface thread.
#include <functional>

namespace sys {

using EndHandler = std::function<void(int code)>;

// Ends the process with code, unless a handler is set: then the handler runs and the call returns.
// In a sanitizer build the call returns too, and the event loop (running or about to run) ends
// with code.
void endProgram(int code = 0);
// nullptr restores the real end.
void setEndHandler(EndHandler handler);

// Catches SIGTERM, SIGINT and SIGHUP from now on and holds them: nothing runs for them until
// catchEndSignals and releaseEndSignals. Needs no Qt application, so that main() can call it
// first, before anything a signal could cut short.
void holdEndSignals();
// Catches SIGTERM, SIGINT and SIGHUP from now on (needs the Qt application). While held, a signal
// caught (also one held since holdEndSignals) waits; once released, the event loop calls
// onSignal(signal number) for each, in the order they came. Catching again replaces onSignal and
// holds again.
void catchEndSignals(std::function<void(int signal)> onSignal);
void releaseEndSignals();
// The default action again for the three signals; nothing caught is run.
void stopCatchingEndSignals();

}  // namespace sys
