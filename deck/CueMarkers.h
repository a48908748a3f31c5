#pragma once
// The cue points on the deck window: the selected slot of each side (the caption of its index
// label is the only store of the selection), the time labels of the selected slots and the
// markers on the waveform picture, kept in step with the deck's cue set (CueSet.h, the times).
// The deck owns the controls and hands them over. User-interface thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "deck/CueSet.h"

namespace tk {
class Label;
class Line;
class PictureBox;
}  // namespace tk

class CueMarkers {
  public:
    using Lines = std::array<std::unique_ptr<tk::Line>, 10>;
    using Labels = std::array<std::unique_ptr<tk::Label>, 10>;

    // The controls of one side (cue in or cue out): a marker line and a label per slot on the
    // waveform picture, the index label that holds the selected slot and the time label.
    struct Side {
        Lines& lines;
        Labels& labels;
        tk::Label& index;
        tk::Label& time;
    };

    // Marker lines run down the whole 57-pixel waveform picture.
    static constexpr double kLineBottomPx = 56;

    CueMarkers(CueSet& times, Side in, Side out) : cues(times), sides{in, out} {}

    // Makes the forty markers on `wave`, hidden.
    void build(tk::PictureBox& wave);

    // cueOut false: the cue-in side, true: the cue-out side. Slots are 1..10.
    int slot(bool cueOut) const;
    // The time of the selected slot.
    std::int32_t selected(bool cueOut) const { return cues.at(cueOut, slot(cueOut)); }
    // The selected slot takes `ms`; its marker moves to where `at` stands and shows alone.
    void setSelected(bool cueOut, std::int32_t ms, const tk::Line& at);
    // The selection moves by `step`; the time label and the marker follow. Nothing changes past
    // slot 1 or 10.
    void stepSelection(bool cueOut, int step);
    // Every marker to its time (xOf gives the picture's pixel for a time), the time labels and
    // the selected slots' markers shown.
    void placeMarkers(const std::function<double(std::int32_t)>& xOf);

  private:
    // Shows the marker of `slot` where it last stood and hides the other nine.
    void showSelected(bool cueOut, int slot);
    CueSet& cues;
    std::array<Side, 2> sides;
};
