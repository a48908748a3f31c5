#pragma once
// The picture buttons' injected left-button press. The toolkit here needs no injected press, so the
// call is only recorded (nothing reaches the X server); tests read the record.
//
//   tk::injectLeftButtonDown(X, Y);              // in a picture button's press handler
//   EXPECT_EQ(tk::injectedPresses().size(), 1u);
#include <vector>

namespace tk {

struct InjectedPress {
    long dx = 0, dy = 0;  // the movement values passed with the press (ignored without a move flag)
};

void injectLeftButtonDown(long dx, long dy);
const std::vector<InjectedPress>& injectedPresses();
void clearInjectedPresses();

}  // namespace tk
