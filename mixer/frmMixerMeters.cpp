// The level meters, redrawn on a 35 ms tick when what they show changed: four LED-style channel
// meters (a pre-lit picture masked from the top down to the level, cut into dots by a black grid,
// with a falling peak marker each) and the two master bars, the louder deck on each side scaled
// by the master knob. Once every level is 0 and the meters have fallen to the bottom, each tick
// would draw the same again while no deck plays: the timer rests until a deck starts playing.
#include <algorithm>
#include <limits>

#include "mixer/frmMixer.h"
#include "platform/toolkit/Round.h"

namespace {

constexpr tk::Color kPeak = tk::RGB(200, 10, 10);
constexpr tk::Color kMasterSegment = tk::RGB(0, 0, 50);
constexpr int kFallPerTick = 5;
constexpr int kPeakHoldTicks = 10;
// A meter's mask or peak marker that this tick leaves out.
constexpr int kNotDrawn = std::numeric_limits<int>::min();

// Columns of one channel meter; a fill or line covers its left column and stops before its right
// one (-1: to the picture's width).
struct MeterColumns {
    int maskLeft, maskRight, peakLeft, peakRight;
};
constexpr MeterColumns kColumns[4] = {{0, 17, 0, 17}, {19, 36, 19, 36}, {38, 54, 39, 54}, {56, -1, 57, -1}};
constexpr int kSeparators[] = {17, 18, 37, 38, 55, 56};

struct Levels {
    double l1 = 0, r1 = 0, l2 = 0, r2 = 0;
};

// Rows far outside the picture draw nothing, whatever level came in (NaN gives row 0).
int row(double y) {
    return tk::R(std::clamp(y, -1.0e6, 1.0e6));
}

}  // namespace

void frmMixer::tmrLevels_Timer() {
    const auto readLevels = [this] {
        Levels lv;
        deckLevels(1, lv.l1, lv.r1);
        deckLevels(2, lv.l2, lv.r2);
        return lv;
    };
    const Levels lv = readLevels();
    const double levels[4] = {lv.l1, lv.r1, lv.l2, lv.r2};

    tk::PictureBox& pic = picLevels;
    tk::PictureBox& master = picMasterLevel;
    LevelsFrame f;
    f.H = pic.ScaleHeight();
    f.W = pic.ScaleWidth();
    f.levelsBack = pic.BackColor();
    f.levels = pic.Picture();
    const double H = f.H;
    const int rows = pic.canvas().Height();

    // Masks: a rising bar shows at once, a falling one drops 5 pixels a tick.
    for (int i = 0; i < 4; ++i) {
        Meter& m = meters[i];
        const double Y = H - levels[i] * H;
        f.mask[i] = kNotDrawn;
        if (m.maskEdge > Y) {
            m.maskEdge = row(Y);
        } else if (m.maskEdge < H + kFallPerTick) {
            m.maskEdge += kFallPerTick;
        } else {
            continue;
        }
        // Edges past the picture's top or bottom all draw the same.
        f.mask[i] = std::clamp(m.maskEdge, 0, rows);
    }

    // Peak markers: a new peak holds for 10 ticks, then sinks a pixel a tick until it leaves.
    for (int i = 0; i < 4; ++i) {
        Meter& m = meters[i];
        const double Y = H - levels[i] * H;
        f.peak[i] = kNotDrawn;
        if (m.peakPos > Y) {
            m.peakPos = Y;
            m.peakHold = 1;
        } else if (m.peakPos < H + 1) {
            if (m.peakHold >= kPeakHoldTicks)
                m.peakPos += 1;
            else
                ++m.peakHold;
        } else {
            continue;
        }
        const int top = row(m.peakPos);
        if (top < rows && top + 2 >= 0) f.peak[i] = top;  // otherwise wholly outside
    }

    // The master bars, from the levels read once more.
    const Levels again = readLevels();
    const double mL = std::max(again.l1, again.l2);
    const double mR = std::max(again.r1, again.r2);
    const double g = knbMasterVol.value() / 100.0;
    f.mh = master.ScaleHeight();
    f.mw = master.ScaleWidth();
    f.masterBack = master.BackColor();
    f.master = master.Picture();
    const int masterRows = master.canvas().Height();
    f.masterL = std::clamp(row(f.mh - mL * f.mh * g), 0, masterRows);
    f.masterR = std::clamp(row(f.mh - mR * f.mh * g), 0, masterRows);

    if (f != levelsShown) {
        levelsShown = f;
        drawLevels(f);
    }
    // A deck that does not play gives level 0; one that plays can give one at any tick, even after
    // a silence.
    if (!deckPlays(1) && !deckPlays(2) && metersDown(rows)) tmrLevels.rest();
}

// With the levels at 0 a mask edge at the bottom or below only steps between the bottom and 5 rows
// lower, and a peak marker there between the bottom and a row lower: drawn, all of it stays out of
// a picture of no more rows than the bottom's.
bool frmMixer::metersDown(int rows) const {
    const double H = picLevels.ScaleHeight();
    if (rows > H) return false;
    for (const Meter& m : meters)
        if (m.maskEdge < H || m.peakPos < H) return false;
    return true;
}

void frmMixer::drawLevels(const LevelsFrame& f) {
    tk::PictureBox& pic = picLevels;
    const double H = f.H, W = f.W;
    const int w = tk::R(W);
    pic.Cls();
    for (int i = 0; i < 4; ++i) {
        const MeterColumns& c = kColumns[i];
        if (f.mask[i] != kNotDrawn)
            pic.FillRect(c.maskLeft, 0, c.maskRight < 0 ? w : c.maskRight, f.mask[i], brushBlack);
    }
    for (int x : kSeparators) pic.Line(x, 0, x, H, brushBlack);
    for (int y = 0; y <= tk::R(H); y += 2) pic.Line(0, y, W, y, brushBlack);
    for (int i = 0; i < 4; ++i) {
        const MeterColumns& c = kColumns[i];
        if (f.peak[i] == kNotDrawn) continue;
        const int right = c.peakRight < 0 ? w : c.peakRight;
        for (int k = 0; k < 3; ++k) pic.FillRect(c.peakLeft, f.peak[i] + k, right, f.peak[i] + k + 1, kPeak);
    }
    for (int x = 0; x <= w; x += 2) pic.Line(x, 0, x, H, brushBlack);

    tk::PictureBox& master = picMasterLevel;
    const double mh = f.mh, mw = f.mw;
    master.Cls();
    master.FillRect(2, f.masterL, tk::R(mw / 2 - 2), tk::R(mh), brushMaster);
    master.FillRect(tk::R(mw / 2 + 2), f.masterR, tk::R(mw - 2), tk::R(mh), brushMaster);
    for (int y = 0; y <= tk::R(mh); y += 3) master.Line(0, y, mw, y, kMasterSegment);
}
