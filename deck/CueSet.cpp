#include "deck/CueSet.h"

#include <algorithm>

#include "foundation/NumberText.h"
#include "platform/toolkit/Round.h"

int CueSet::slotOf(const std::string& indexCaption) {
    return std::clamp(tk::R(numberValue(indexCaption).value_or(1)), 1, 10);
}

// A caption the buttons did not leave (past an end, or no number) steps from the slot it names and
// never past slot 1 or 10.
std::optional<int> CueSet::stepped(const std::string& indexCaption, int step) {
    const int n = slotOf(indexCaption) + step;
    if (n < 1 || n > 10) return std::nullopt;
    return n;
}
