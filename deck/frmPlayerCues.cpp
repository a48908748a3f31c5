// Cue points: the go, set and index buttons, and where on the waveform a cue marker stands. The
// times are the deck's cue set (CueSet), the selection and the markers its cue markers
// (CueMarkers).
#include <algorithm>

#include "controls/PictureButton.h"
#include "deck/frmPlayer.h"
#include "platform/toolkit/Screen.h"

namespace {
constexpr tk::Color kMarkerColour = 0x80FF;
constexpr tk::Color kPlayMarkerColour = 0x40C0;
}  // namespace

void frmPlayer::buildCuesAndWave() {
    cueMarkers.build(picWaveForm);
    const double bottom = CueMarkers::kLineBottomPx * tk::Screen::TwipsPerPixelY();
    lnMarker.setPoints(0, 0, 0, bottom);
    lnMarker.setBorderColor(kMarkerColour);
    lnPlayMarker.setPoints(0, 0, 0, bottom);
    lnPlayMarker.setBorderColor(kPlayMarkerColour);
    picWaveForm.setMousePointer(tk::vbSizeWE);

    butImgCue.onMouseDown = [this](int, int, float x, float y) { butImgCue_MouseDown(x, y); };
    butImgCue.onMouseUp = [this](int, int, float, float) {
        PictureButton(butImgCue, pictures::kCue).showNormal();
    };
    butImgCueIn.onMouseDown = [this](int, int, float x, float y) { setCuePoint(false, x, y); };
    butImgCueIn.onMouseUp = [this](int, int, float, float) {
        PictureButton(butImgCueIn, pictures::kCueIn).showNormal();
    };
    butImgCueOut.onMouseDown = [this](int, int, float x, float y) { setCuePoint(true, x, y); };
    butImgCueOut.onMouseUp = [this](int, int, float, float) {
        PictureButton(butImgCueOut, pictures::kCueOut).showNormal();
    };
    butImgCueInIndexInc.onMouseDown = [this](int, int, float x, float y) { stepCueIndex(false, 1, x, y); };
    butImgCueInIndexDec.onMouseDown = [this](int, int, float x, float y) { stepCueIndex(false, -1, x, y); };
    butImgCueOutIndexInc.onMouseDown = [this](int, int, float x, float y) { stepCueIndex(true, 1, x, y); };
    butImgCueOutIndexDec.onMouseDown = [this](int, int, float x, float y) { stepCueIndex(true, -1, x, y); };
    for (tk::Image* b : {&butImgCueInIndexInc, &butImgCueOutIndexInc})
        b->onMouseUp = [b](int, int, float, float) { PictureButton(*b, pictures::kPlus).showNormal(); };
    for (tk::Image* b : {&butImgCueInIndexDec, &butImgCueOutIndexDec})
        b->onMouseUp = [b](int, int, float, float) { PictureButton(*b, pictures::kMinus).showNormal(); };

    picWaveForm.onMouseDown = [this](int, int, float, float) { picWaveForm_MouseDown(); };
    picWaveForm.onMouseMove = [this](int, int, float x, float) { picWaveForm_MouseMove(x); };
    picWaveForm.onMouseUp = [this](int, int, float, float) { picWaveForm_MouseUp(); };
}

int frmPlayer::cueInSlot() const {
    return cueMarkers.slot(false);
}

int frmPlayer::cueOutSlot() const {
    return cueMarkers.slot(true);
}

// Works whether the deck plays or not; an unset slot (0) is the start of the track.
void frmPlayer::cueUp() {
    trackStreams.seek(cueMarkers.selected(false));
}

void frmPlayer::butImgCue_MouseDown(float X, float Y) {
    injectPress(X, Y);
    cueUp();
    PictureButton(butImgCue, pictures::kCue).showPressed();
}

// The marker stands where the play line (or, during a drag, the drag target) stands.
void frmPlayer::setCuePoint(bool cueOut, float X, float Y) {
    injectPress(X, Y);
    cueMarkers.setSelected(cueOut, trackStreams.time(), lnMarker);
    PictureButton(cueOut ? butImgCueOut : butImgCueIn, cueOut ? pictures::kCueOut : pictures::kCueIn)
        .showPressed();
}

// At its bound the button does nothing at all: no injected press, no picture.
void frmPlayer::stepCueIndex(bool cueOut, int step, float X, float Y) {
    if (!CueSet::stepped((cueOut ? lblCueOutIndex : lblCueInIndex).Caption(), step)) return;
    injectPress(X, Y);
    tk::Image& button = cueOut ? (step > 0 ? butImgCueOutIndexInc : butImgCueOutIndexDec)
                               : (step > 0 ? butImgCueInIndexInc : butImgCueInIndexDec);
    PictureButton(button, step > 0 ? pictures::kPlus : pictures::kMinus).showPressed();
    cueMarkers.stepSelection(cueOut, step);
}

// One pixel of the picture per 50 ms of the track, one pixel left of the point. Without a length
// (nothing opened) a marker stands where an unset one does, just left of the picture.
double frmPlayer::cueMarkerX(std::int32_t ms) {
    const double w = waveWidth();
    const double len = trackStreams.length();
    if (len <= 0) return -1;
    return w * (ms / len) - 1;
}

void frmPlayer::placeCueMarkers() {
    cueMarkers.placeMarkers([this](std::int32_t ms) { return cueMarkerX(ms); });
}
