#pragma once
// The program's end. The exit sequence ends the program at once, without running any window's own
// clean-up; tests put a handler of their own in place to see that it was asked for.
#include <functional>

namespace sys {

using EndHandler = std::function<void(int code)>;

// Ends the process with code, unless a handler is set: then the handler runs and the call returns.
void endProgram(int code = 0);
// nullptr restores the real end.
void setEndHandler(EndHandler handler);

}  // namespace sys
