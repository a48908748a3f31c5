#include "platform/toolkit/InputInjection.h"

namespace tk {
namespace {
std::vector<InjectedPress>& log() {
    static std::vector<InjectedPress> v;
    return v;
}
}  // namespace

void injectLeftButtonDown(long dx, long dy) {
    // Only the recent presses are of interest; keep the record from growing without bound.
    if (log().size() >= 4096) log().erase(log().begin(), log().begin() + 2048);
    log().push_back({dx, dy});
}
const std::vector<InjectedPress>& injectedPresses() {
    return log();
}
void clearInjectedPresses() {
    log().clear();
}

}  // namespace tk
