#pragma once
// The deck's cue points: ten cue-in and ten cue-out times per track (ms, 0 = unset), and how the
// selected slot of each side is read and stepped. The caption of a side's index label is the only
// store of its selection (CueMarkers.h keeps the label and the markers in step with the times);
// the set reads a slot from such a caption. No window here. User-interface thread only.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

class CueSet {
  public:
    using Times = std::array<std::int32_t, 10>;

    // cueOut false: the cue-in side, true: the cue-out side. Slots are 1..10.
    Times& times(bool cueOut) { return cueOut ? outTimes : inTimes; }
    const Times& times(bool cueOut) const { return cueOut ? outTimes : inTimes; }
    std::int32_t at(bool cueOut, int slot) const { return times(cueOut)[slot - 1]; }
    void set(bool cueOut, int slot, std::int32_t ms) { times(cueOut)[slot - 1] = ms; }

    // The slot an index label's caption names: its number to the nearest whole one, limited to
    // 1..10; a caption that is no number names slot 1.
    static int slotOf(const std::string& indexCaption);
    // The slot a step of an index button (+1 or -1) reaches from the caption's; none past slot 1
    // or 10, where the button does nothing at all.
    static std::optional<int> stepped(const std::string& indexCaption, int step);

  private:
    Times inTimes{}, outTimes{};
};
