#pragma once
// What the deck's position bar shows, apart from its picture: while the pointer holds the bar its
// timer leaves it to the pointer, and a tick that would draw the fill the bar already shows leaves
// it alone.
#include <optional>

#include "platform/toolkit/Round.h"

class PositionBar {
  public:
    bool held = false;

    // The fill (pixels) to draw on a bar w by h pixels at `ratio` of the track, or nothing when
    // that is what it shows.
    std::optional<int> fill(double w, double h, double ratio) {
        const Frame f{w, h, tk::R(w * ratio)};
        if (f == shown) return std::nullopt;
        shown = f;
        return f.fill;
    }
    // The pointer drew on the bar: the next tick draws whatever it finds.
    void forget() { shown = {}; }

  private:
    struct Frame {
        double w = -1, h = -1;
        int fill = -1;
        bool operator==(const Frame&) const = default;
    };
    Frame shown;
};
