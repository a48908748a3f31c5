// The waveform: built once per track by playing it silently on the shared scan engine at 3.5 times
// its speed and sampling the levels (WaveBuild), scrolled under a fixed play line while the deck
// plays, and dragged sideways to seek.
#include <algorithm>

#include "deck/frmPlayer.h"
#include "platform/sound/SoundEngine.h"
#include "platform/toolkit/Round.h"
#include "platform/toolkit/Screen.h"

namespace {

// The play position sits at this x of the visible frame; the play line one pixel to its left.
constexpr double kPlayX = 128;
constexpr double kLineBottom = 56;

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
    // A new picture; a new build also clears the tempo lock.
    picWaveForm.Cls();
    setWaveLeft(kPlayX);
    peers.setLocked(false);
    wave.open(strTrackPath);
    layoutWaveForm();
}

// The picture laid out for the scan stream's length, and the build from where the scan stream
// stands (its start): its timer runs, the displays wake and the scan plays.
void frmPlayer::layoutWaveForm() {
    wave.layout();
    tmrWaveForm.setEnabled(true);
    wakePositionDisplays();
    wave.play();
}

void frmPlayer::tmrWaveForm_Timer() {
    if (!wave.step()) tmrWaveForm.setEnabled(false);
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
    if (wave.rewindForNewLength()) {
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
    const bool lengthKnown =
        trackStreams.outEngine().lengthKnown(trackStreams.outStream()) && wave.lengthKnown();
    const double left = picWaveForm.Left(), marker = lnMarker.X1(), play = lnPlayMarker.X1();
    updateWavePosition();
    if (lengthChanged)
        wakePositionDisplays();
    else if (!transport.playing && lengthKnown && picWaveForm.Left() == left && lnMarker.X1() == marker &&
             lnPlayMarker.X1() == play)
        tmrWaveUpdate.rest();
}

void frmPlayer::updateWavePosition() {
    const double t = trackStreams.time();
    const double L = trackStreams.length();
    // Nothing open: no position to show.
    if (L <= 0) return;
    const double p = waveWidth() / 100 * (t / L * 100);
    if (!transport.dragging) {
        setWaveLeft(kPlayX - p);
        setLineX(lnMarker, kPlayX - 1 - waveLeft());
        setLineX(lnPlayMarker, kPlayX - 1 - waveLeft());
    } else {
        // The picture stays where the hand holds it; the play line follows the real position.
        setLineX(lnPlayMarker, kPlayX - 1 - tk::R(kPlayX - p));
    }
}

void frmPlayer::picWaveForm_MouseDown() {
    transport.dragging = true;
    scanStarts();
    wakePositionDisplays();
    if (chkMuteDrag.Value() != 0) setVolume(0);
}

// The picture follows a quarter of the pointer's movement; the first move only records it.
void frmPlayer::picWaveForm_MouseMove(float X) {
    if (!transport.dragging) return;
    const std::int32_t x = picWaveForm.screenLeftPixels() + tk::R(X);
    if (transport.lastCursorX != 0) setWaveLeft(waveLeft() + (x - transport.lastCursorX) / 4.0);
    transport.lastCursorX = x;
    setLineX(lnMarker, kPlayX - 1 - waveLeft());
}

// The release seeks to the point of the picture under the play line, limited to the track; a deck
// without a picture or a track length has nowhere to seek.
void frmPlayer::picWaveForm_MouseUp() {
    const double a = tk::R(waveLeft() - kPlayX);
    const double W = waveWidth();
    const std::int32_t L = trackStreams.length();
    if (W > 0 && L > 0) trackStreams.seek(std::clamp(tk::R(-a / W * L), 0, L));
    peers.applyVolumes();
    transport.dragging = false;
    transport.lastCursorX = 0;
    wakePositionDisplays();
    scanEnds();
}
