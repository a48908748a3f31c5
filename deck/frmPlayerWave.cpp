// The waveform: built once per track by playing it silently on the shared scan engine at 3.5 times
// its speed and sampling the levels, scrolled under a fixed play line while the deck plays, and
// dragged sideways to seek.
#include <algorithm>
#include <chrono>
#include <thread>

#include "deck/WaveLayout.h"
#include "deck/frmPlayer.h"
#include "foundation/modHelpers.h"
#include "platform/sound/Engines.h"
#include "platform/sound/SoundEngine.h"
#include "platform/toolkit/Round.h"
#include "platform/toolkit/Screen.h"

namespace {

// Accurate MPEG seeking alone: the scan needs no effects and no hardware.
constexpr unsigned kModeScan = 0x20000;
constexpr double kScanSpeed = 3.5;
// The play position sits at this x of the visible frame; the play line one pixel to its left.
constexpr double kPlayX = 128;
constexpr double kLineBottom = 56;
// The scale and the labels' spacing: deck/WaveLayout.h.
// The envelope never skips more than this much of the track (two pixels).
constexpr int kMaxScanStepMs = 100;
constexpr tk::Color kGridColour = 0x0;
constexpr tk::Color kLeftColour = 0xFF0000;
constexpr tk::Color kRightColour = tk::RGB(120, 120, 255);
constexpr tk::Color kLabelColour = tk::RGB(150, 150, 150);
const tk::Font kLabelFont{"Tahoma", 7, false, false, false};

snd::SoundEngine& scanEngine() {
    return snd::engine(snd::EngineId::Scan);
}

double tppX() {
    return tk::Screen::TwipsPerPixelX();
}

void setLineX(tk::Line& l, double x) {
    const double tppY = tk::Screen::TwipsPerPixelY();
    l.setPoints(x * tppX(), 0, x * tppX(), kLineBottom * tppY);
}

}  // namespace

double frmPlayer::waveWidth() const {
    return picWaveForm.Width() / tppX();
}

double frmPlayer::waveLeft() const {
    return picWaveForm.Left() / tppX();
}

void frmPlayer::setWaveLeft(double px) {
    picWaveForm.setLeft(px * tppX());
}

void frmPlayer::loadWaveForm() {
    snd::SoundEngine& scan = scanEngine();
    // A new picture; a new build also clears the tempo lock.
    picWaveForm.Cls();
    setWaveLeft(kPlayX);
    if (tk::CheckBox* lock = lockBox()) lock->setValue(0);
    // The scan is silent: the final output unit is off, levels go on.
    scan.Stream_Close(nScanStream);
    scan.DSP_SetActive(scan.DSP_GetClipAndCopyUnit(), false);
    // The scan stream opens and plays on a paused channel.
    nScanStream = scan.Stream_Open(strTrackPath, kModeScan, -1, 0);
    nScanChannel = scan.Stream_PlayEx(-1, nScanStream, 0, true);
    // The scan runs at its fast rate.
    scan.SetFrequency(nScanChannel, tk::R(scan.GetFrequency(nScanChannel) * kScanSpeed));
    layoutWaveForm();
}

// The picture's size, grid and time labels for the scan stream's length, and the build from where
// the scan stream stands (its start).
void frmPlayer::layoutWaveForm() {
    snd::SoundEngine& scan = scanEngine();
    const double H = picWaveForm.Height() / tk::Screen::TwipsPerPixelY();
    // The picture's width is the scan stream's length at the waveform's scale; a track too long
    // for the widest picture doubles the milliseconds per pixel until it fits.
    nWaveLength = scan.Stream_GetLengthMs(nScanStream);
    const double L = nWaveLength;
    const WaveLayout layout = waveLayout(nWaveLength);
    nMsPerPixel = layout.msPerPixel;
    const double W = layout.widthPx;
    picWaveForm.setWidth(W * tppX());
    picWaveForm.Cls();
    // The build's trace starts at the left edge, on the middle line.
    nLastLeftX = nLastRightX = 0;
    nLastLeftY = nLastRightY = H / 2;
    // A grid line every 5 pixels down and every 15 across.
    for (int y = 1; y <= tk::R(H - 1); y += 5) picWaveForm.Line(0, y, W, y, kGridColour);
    for (int x = 1; x <= tk::R(W - 1); x += 15) picWaveForm.Line(x, 0, x, H, kGridColour);
    // A time label every 5 seconds, none in the last 5.
    picWaveForm.setForeColor(kLabelColour);
    picWaveForm.setFont(kLabelFont);
    const double seconds = L / 1000;
    const int step = layout.labelStepSeconds;
    for (int s = step; s <= tk::R(seconds - step); s += step)
        picWaveForm.TextOut(W * s / seconds, H / 2 - 3.5, formatTime(static_cast<float>(s)));
    // The build starts: its timer runs, the displays wake and the scan channel plays.
    tmrWaveForm.setEnabled(true);
    wakePositionDisplays();
    scan.SetPaused(nScanChannel, false);
}

void frmPlayer::tmrWaveForm_Timer() {
    snd::SoundEngine& scan = scanEngine();
    const double H = picWaveForm.Height() / tk::Screen::TwipsPerPixelY();
    const std::int32_t t = scan.Stream_GetTime(nScanStream);
    const std::int32_t L = scan.Stream_GetLengthMs(nScanStream);
    if (!(L / nMsPerPixel > t / nMsPerPixel)) {
        tmrWaveForm.setEnabled(false);
        return;
    }
    // A late tick: go back to the last sampled point rather than leave a gap.
    if (t - nLastScanTime > kMaxScanStepMs) {
        scan.Stream_SetTime(nScanStream, nLastScanTime);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return;
    }
    scan.GetCurrentLevels(nScanChannel, &nLevelLeft, &nLevelRight);
    const double x = t / nMsPerPixel;
    const double yL = H / 2 - nLevelLeft * H / 2;
    const double yR = H / 2 + nLevelRight * H / 2 - 1;
    picWaveForm.Line(nLastLeftX, nLastLeftY + 1, x, tk::R(yL) + 1, kLeftColour);
    picWaveForm.Line(nLastRightX, nLastRightY + 1, x, tk::R(yR) + 1, kRightColour);
    nLastLeftX = x;
    nLastLeftY = tk::R(yL);
    nLastRightX = x;
    nLastRightY = tk::R(yR);
    nLastScanTime = t;
}

// A long MP3's length is an estimate until its frames are counted: once the true one is in, the
// deck and its cue markers take it, and the picture is laid out again and built anew from the
// start, at the scale the true length asks for. True when anything changed.
bool frmPlayer::followTrackLength() {
    bool changed = false;
    const std::int32_t len = trackStreams.length();
    if (len > 0 && len != nTrackLength) {
        nTrackLength = len;
        placeCueMarkers();
        changed = true;
    }
    snd::SoundEngine& scan = scanEngine();
    const std::int32_t waveLen = scan.Stream_GetLengthMs(nScanStream);
    if (waveLen > 0 && waveLen != nWaveLength) {
        scan.SetPaused(nScanChannel, true);
        scan.Stream_SetTime(nScanStream, 0);
        nLastScanTime = 0;
        picWaveForm.Cls();
        layoutWaveForm();
        placeCueMarkers();
        changed = true;
    }
    return changed;
}

// On a deck that does not play, a tick that moved nothing is followed by ticks that move nothing:
// the timer rests until the position, the picture or the drag changes (wakePositionDisplays), but
// not while the track's length is still an estimate.
void frmPlayer::tmrWaveUpdate_Timer() {
    const bool lengthChanged = followTrackLength();
    const bool lengthKnown = trackStreams.outEngine().lengthKnown(trackStreams.outStream()) &&
                             scanEngine().lengthKnown(nScanStream);
    const double left = picWaveForm.Left(), marker = lnMarker.X1(), play = lnPlayMarker.X1();
    updateWavePosition();
    if (lengthChanged)
        wakePositionDisplays();
    else if (!isPlaying && lengthKnown && picWaveForm.Left() == left && lnMarker.X1() == marker &&
             lnPlayMarker.X1() == play)
        tmrWaveUpdate.rest();
}

void frmPlayer::updateWavePosition() {
    const double t = trackStreams.time();
    const double L = trackStreams.length();
    // Nothing open: no position to show.
    if (L <= 0) return;
    const double p = waveWidth() / 100 * (t / L * 100);
    if (!isDragging) {
        setWaveLeft(kPlayX - p);
        setLineX(lnMarker, kPlayX - 1 - waveLeft());
        setLineX(lnPlayMarker, kPlayX - 1 - waveLeft());
    } else {
        // The picture stays where the hand holds it; the play line follows the real position.
        setLineX(lnPlayMarker, kPlayX - 1 - tk::R(kPlayX - p));
    }
}

void frmPlayer::picWaveForm_MouseDown() {
    isDragging = true;
    wakePositionDisplays();
    if (chkMuteDrag.Value() != 0) setVolume(0);
}

// The picture follows a quarter of the pointer's movement; the first move only records it.
void frmPlayer::picWaveForm_MouseMove(float X) {
    if (!isDragging) return;
    const std::int32_t x = picWaveForm.screenLeftPixels() + tk::R(X);
    if (nLastCursorX != 0) setWaveLeft(waveLeft() + (x - nLastCursorX) / 4.0);
    nLastCursorX = x;
    setLineX(lnMarker, kPlayX - 1 - waveLeft());
}

// The release seeks to the point of the picture under the play line, limited to the track; a deck
// without a picture or a track length has nowhere to seek.
void frmPlayer::picWaveForm_MouseUp() {
    const double a = tk::R(waveLeft() - kPlayX);
    const double W = waveWidth();
    const std::int32_t L = trackStreams.length();
    if (W > 0 && L > 0) trackStreams.seek(std::clamp(tk::R(-a / W * L), 0, L));
    mixerSetVolume();
    isDragging = false;
    nLastCursorX = 0;
    wakePositionDisplays();
}
