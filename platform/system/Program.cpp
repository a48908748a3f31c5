#include "platform/system/Program.h"

#include <cstdio>
#include <cstdlib>

namespace sys {

namespace {
EndHandler& handler() {
    static EndHandler h;
    return h;
}
}  // namespace

void endProgram(int code) {
    if (handler()) {
        handler()(code);
        return;
    }
    std::fflush(nullptr);
    // No static destructors, no window clean-up: everything that had to be saved is saved by now.
    std::_Exit(code);
}

void setEndHandler(EndHandler h) {
    handler() = std::move(h);
}

}  // namespace sys
