// The position bar under the cue buttons, the elapsed and remaining time labels and the spectrum
// analyser (its bars: FrequencyBars). All of it runs on the user-interface thread from the deck's timers and
// mouse events. On a deck that does not play the position stands still: once a tick finds nothing new to show
// (and the spectrum is dark), the timer rests until something moves the position or starts the
// deck (wakePositionDisplays, a load).
#include <algorithm>
#include <optional>

#include "deck/frmPlayer.h"
#include "foundation/modHelpers.h"
#include "platform/sound/SoundEngine.h"
#include "platform/toolkit/Round.h"

namespace {
constexpr tk::Color kGrid = tk::RGB(40, 40, 40);
// The scan lines run this far, wider than the picture, so they always reach its right edge.
constexpr double kScanLineEnd = 188;
}  // namespace

// The dot pattern over the bar: lines every second pixel both ways.
void frmPlayer::drawPositionGrid() {
    const double w = picPosition.ScaleWidth();
    const double h = picPosition.ScaleHeight();
    for (int x = 0; x <= tk::R(w); x += 2) picPosition.Line(x, 0, x, h, kGrid);
    for (int y = 0; y <= tk::R(h); y += 2) picPosition.Line(0, y, w, y, kGrid);
}

void frmPlayer::tmrPosition_Timer() {
    if (!drawPosition() && !transport.playing) tmrPosition.rest();
}

// Whether the bar was drawn anew.
bool frmPlayer::drawPosition() {
    if (positionBar.held) return false;
    // At the very end the bar keeps what it showed last.
    if (trackStreams.time() >= trackStreams.length()) return false;
    const int len = anaEngine().Stream_GetLengthMs(trackStreams.anaStream());
    if (len == 0) return false;
    const double ratio = static_cast<double>(anaEngine().Stream_GetTime(trackStreams.anaStream())) / len;
    const double w = picPosition.ScaleWidth();
    const double h = picPosition.ScaleHeight();
    const std::optional<int> fill = positionBar.fill(w, h, ratio);
    if (!fill) return false;
    picPosition.FillRect(0, 0, tk::R(w), tk::R(h), brushBlack);
    picPosition.FillRect(1, 1, *fill, tk::R(h - 1), brushPosition);
    drawPositionGrid();
    return true;
}

// While the button is held the timer leaves the bar to the pointer.
void frmPlayer::picPosition_MouseDown() {
    positionBar.held = true;
    wakePositionDisplays();
}

void frmPlayer::picPosition_MouseMove(float X) {
    if (positionBar.held) {
        positionBar.forget();
        const double h = picPosition.ScaleHeight();
        picPosition.FillRect(0, 0, tk::R(picPosition.ScaleWidth()), tk::R(h), brushBlack);
        picPosition.FillRect(1, 1, tk::R(X), tk::R(h - 1), brushPosition);
    }
    drawPositionGrid();
}

// Each stream goes to the same fraction of its own length. A release beside the bar counts as
// its nearer end, so the target always lies within the track.
void frmPlayer::picPosition_MouseUp(float X) {
    positionBar.held = false;
    wakePositionDisplays();
    const double w = picPosition.ScaleWidth();
    if (w <= 0) return;
    const double c = std::clamp(X / w, 0.0, 1.0);
    trackStreams.seekFraction(c);
}

void frmPlayer::tmrSpec_Timer() {
    const int t = trackStreams.time();
    const int len = trackStreams.length();
    lblTime.Caption(formatTime(static_cast<float>(t / 1000.0)));
    lblRemain.Caption(formatTime(static_cast<float>((len - t) / 1000.0)));
    drawSpectrum();
    if ((trackStreams.outStream() == 0 || !transport.playing) && spectrumDark()) tmrSpec.rest();
}

bool frmPlayer::spectrumDark() const {
    return spectrum.dark(picSpec.ScaleHeight());
}

void frmPlayer::drawSpectrum() {
    const std::optional<FrequencyBars::Frame> shown =
        spectrum.step(anaEngine().DSP_GetSpectrum(), picSpec.ScaleWidth(), picSpec.ScaleHeight());
    if (!shown) return;
    const FrequencyBars::Frame& f = *shown;
    const double b = f.b;
    picSpec.FillRect(0, 0, tk::R(f.w), tk::R(b), brushBlack);
    for (int i = 0; i < FrequencyBars::kBars; ++i) {
        picSpec.FillRect(4 * i + 1, f.top[i], 4 * i + 4, tk::R(b), brushPosition);
        for (int x = 4 * i + 1; x <= 4 * i + 3; ++x) {
            picSpec.PSet(x, f.peakY[i], f.peakColor[i]);
            picSpec.PSet(x, f.peakY2[i], f.peakColor[i]);
        }
    }
    // Dark red scan lines, brighter towards the bottom, across the bars.
    for (int y = 1; y <= tk::R(b); y += 2) picSpec.Line(0, y, kScanLineEnd, y, tk::RGB(tk::R(1.3 * y), 0, 0));
}
