// The level meters, redrawn on every 35 ms tick: four LED-style channel meters (a pre-lit picture
// masked from the top down to the level, cut into dots by a black grid, with a falling peak
// marker each) and the two master bars, the louder deck on each side scaled by the master knob.
#include <algorithm>

#include "deck/frmPlayer.h"
#include "mainwindow/Windows.h"
#include "mixer/frmMixer.h"
#include "platform/toolkit/Round.h"

namespace {

constexpr tk::Color kPeak = tk::RGB(200, 10, 10);
constexpr tk::Color kMasterSegment = tk::RGB(0, 0, 50);
constexpr int kFallPerTick = 5;
constexpr int kPeakHoldTicks = 10;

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

Levels readLevels() {
    Levels lv;
    if (windows().player1) {
        lv.l1 = frmPlayer1().getLeftLevel();
        lv.r1 = frmPlayer1().getRightLevel();
    }
    if (windows().player2) {
        lv.l2 = frmPlayer2().getLeftLevel();
        lv.r2 = frmPlayer2().getRightLevel();
    }
    return lv;
}

// Rows far outside the picture draw nothing, whatever level came in (NaN gives row 0).
int row(double y) {
    return tk::R(std::clamp(y, -1.0e6, 1.0e6));
}

}  // namespace

void frmMixer::tmrLevels_Timer() {
    const Levels lv = readLevels();
    const double levels[4] = {lv.l1, lv.r1, lv.l2, lv.r2};

    tk::PictureBox& pic = picLevels;
    const double H = pic.ScaleHeight();
    const double W = pic.ScaleWidth();
    const int w = tk::R(W);
    pic.Cls();

    // Masks: a rising bar shows at once, a falling one drops 5 pixels a tick.
    for (int i = 0; i < 4; ++i) {
        Meter& m = meters[i];
        const MeterColumns& c = kColumns[i];
        const double Y = H - levels[i] * H;
        if (m.maskEdge > Y) {
            m.maskEdge = row(Y);
        } else if (m.maskEdge < H + kFallPerTick) {
            m.maskEdge += kFallPerTick;
        } else {
            continue;
        }
        pic.FillRect(c.maskLeft, 0, c.maskRight < 0 ? w : c.maskRight, m.maskEdge, brushBlack);
    }

    for (int x : kSeparators) pic.Line(x, 0, x, H, brushBlack);
    for (int y = 0; y <= tk::R(H); y += 2) pic.Line(0, y, W, y, brushBlack);

    // Peak markers: a new peak holds for 10 ticks, then sinks a pixel a tick until it leaves.
    for (int i = 0; i < 4; ++i) {
        Meter& m = meters[i];
        const MeterColumns& c = kColumns[i];
        const double Y = H - levels[i] * H;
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
        const int right = c.peakRight < 0 ? w : c.peakRight;
        for (int k = 0; k < 3; ++k)
            pic.FillRect(c.peakLeft, row(m.peakPos) + k, right, row(m.peakPos) + k + 1, kPeak);
    }

    for (int x = 0; x <= w; x += 2) pic.Line(x, 0, x, H, brushBlack);

    // The master bars, from the levels read once more.
    const Levels again = readLevels();
    const double mL = std::max(again.l1, again.l2);
    const double mR = std::max(again.r1, again.r2);
    const double g = knbMasterVol.value() / 100.0;
    tk::PictureBox& master = picMasterLevel;
    const double mh = master.ScaleHeight();
    const double mw = master.ScaleWidth();
    master.Cls();
    master.FillRect(2, row(mh - mL * mh * g), tk::R(mw / 2 - 2), tk::R(mh), brushMaster);
    master.FillRect(tk::R(mw / 2 + 2), row(mh - mR * mh * g), tk::R(mw - 2), tk::R(mh), brushMaster);
    for (int y = 0; y <= tk::R(mh); y += 3) master.Line(0, y, mw, y, kMasterSegment);
}
