// Cue points: ten cue-in and ten cue-out times per track, the selected slot of each (the caption of
// its index label is the only store of the selection), the go and set buttons, and the markers of
// the selected slots on the waveform.
#include <algorithm>

#include "controls/PictureButton.h"
#include "deck/frmPlayer.h"
#include "foundation/NumberText.h"
#include "foundation/modHelpers.h"
#include "platform/sound/SoundEngine.h"
#include "platform/toolkit/Round.h"
#include "platform/toolkit/Screen.h"

namespace {

constexpr tk::Color kCueInColour = 0x00FF00;
constexpr tk::Color kCueOutColour = 0x0000FF;
constexpr tk::Color kMarkerText = 0xE0E0E0;
constexpr tk::Color kMarkerColour = 0x80FF;
constexpr tk::Color kPlayMarkerColour = 0x40C0;
constexpr double kCueInLabelTop = 2;
constexpr double kCueOutLabelTop = 45;
// Marker lines run down the whole 57-pixel picture.
constexpr double kLineBottom = 56;
const tk::Font kMarkerFont{"Arial", 6, false, false, false};

double tppX() {
    return tk::Screen::TwipsPerPixelX();
}
double tppY() {
    return tk::Screen::TwipsPerPixelY();
}

// Lines and labels are placed in twips; the waveform picture counts in pixels.
double lineX2(const tk::Line& l) {
    return l.X2() / tppX();
}
void setLineX(tk::Line& l, double x) {
    l.setPoints(x * tppX(), l.Y1(), x * tppX(), l.Y2());
}
void placeLabel(tk::Label& l, double leftPx, double topPx) {
    l.Move(leftPx * tppX(), topPx * tppY());
}

std::string cueText(std::int32_t ms) {
    return formatTime(static_cast<float>(ms / 1000.0));
}

int slotOf(const tk::Label& index) {
    return std::clamp(tk::R(numberValue(index.Caption()).value_or(1)), 1, 10);
}

}  // namespace

void frmPlayer::buildCuesAndWave() {
    const double bottom = kLineBottom * tppY();
    for (int k = 0; k < 10; ++k) {
        lnCueIn[k] = std::make_unique<tk::Line>(&picWaveForm);
        lnCueOut[k] = std::make_unique<tk::Line>(&picWaveForm);
        lblCueInPoint[k] = std::make_unique<tk::Label>(&picWaveForm);
        lblCueOutPoint[k] = std::make_unique<tk::Label>(&picWaveForm);
        for (auto [line, colour] :
             {std::pair{lnCueIn[k].get(), kCueInColour}, {lnCueOut[k].get(), kCueOutColour}}) {
            line->setPoints(0, 0, 0, bottom);
            line->setBorderColor(colour);
            line->setBorderStyle(tk::vbBSDot);
            line->setVisible(false);
        }
        for (auto [label, caption] :
             {std::pair{lblCueInPoint[k].get(), "Cue In"}, {lblCueOutPoint[k].get(), "Cue Out"}}) {
            label->Move(0, 0, 900, 165);
            label->Caption(caption);
            label->setBackStyle(tk::vbTransparent);
            label->setForeColor(kMarkerText);
            label->setFont(kMarkerFont);
            label->setVisible(false);
        }
    }
    lnMarker.setPoints(0, 0, 0, bottom);
    lnMarker.setBorderColor(kMarkerColour);
    lnPlayMarker.setPoints(0, 0, 0, bottom);
    lnPlayMarker.setBorderColor(kPlayMarkerColour);
    picWaveForm.setMousePointer(tk::vbSizeWE);

    butImgCue.onMouseDown = [this](int, int, float x, float y) { butImgCue_MouseDown(x, y); };
    butImgCue.onMouseUp = [this](int, int, float, float) { PictureButton(butImgCue, pictures::kCue).showNormal(); };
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
    return slotOf(lblCueInIndex);
}

int frmPlayer::cueOutSlot() const {
    return slotOf(lblCueOutIndex);
}

// Works whether the deck plays or not; an unset slot (0) is the start of the track.
void frmPlayer::cueUp() {
    trackStreams.seek(cueInTimes[cueInSlot() - 1]);
}

void frmPlayer::butImgCue_MouseDown(float X, float Y) {
    injectPress(X, Y);
    cueUp();
    PictureButton(butImgCue, pictures::kCue).showPressed();
}

// The marker stands where the play line (or, during a drag, the drag target) stands.
void frmPlayer::setCuePoint(bool cueOut, float X, float Y) {
    injectPress(X, Y);
    const int n = cueOut ? cueOutSlot() : cueInSlot();
    (cueOut ? cueOutTimes : cueInTimes)[n - 1] = trackStreams.time();
    (cueOut ? lblCueOut : lblCueIn).Caption(cueText(trackStreams.time()));
    tk::Line& line = *(cueOut ? lnCueOut : lnCueIn)[n - 1];
    line.setVisible(true);
    line.setPoints(lnMarker.X1(), lnMarker.Y1(), lnMarker.X2(), lnMarker.Y2());
    tk::Label& label = *(cueOut ? lblCueOutPoint : lblCueInPoint)[n - 1];
    label.setVisible(true);
    placeLabel(label, lineX2(line) + 4, cueOut ? kCueOutLabelTop : kCueInLabelTop);
    label.Caption(std::string(cueOut ? "Cue Out (" : "Cue In (") + std::to_string(n) + ")");
    PictureButton(cueOut ? butImgCueOut : butImgCueIn, cueOut ? pictures::kCueOut : pictures::kCueIn).showPressed();
    showSelectedCueMarker(cueOut, n);
}

// Shows the marker of `slot` where it last stood and hides the other nine.
void frmPlayer::showSelectedCueMarker(bool cueOut, int slot) {
    auto& lines = cueOut ? lnCueOut : lnCueIn;
    auto& labels = cueOut ? lblCueOutPoint : lblCueInPoint;
    for (int k = 0; k < 10; ++k) {
        lines[k]->setVisible(k == slot - 1);
        labels[k]->setVisible(k == slot - 1);
    }
}

// At its bound the button does nothing at all: no injected press, no picture.
void frmPlayer::stepCueIndex(bool cueOut, int step, float X, float Y) {
    tk::Label& index = cueOut ? lblCueOutIndex : lblCueInIndex;
    if (index.Caption() == (step > 0 ? "10" : "1")) return;
    injectPress(X, Y);
    tk::Image& button = cueOut ? (step > 0 ? butImgCueOutIndexInc : butImgCueOutIndexDec)
                               : (step > 0 ? butImgCueInIndexInc : butImgCueInIndexDec);
    PictureButton(button, step > 0 ? pictures::kPlus : pictures::kMinus).showPressed();
    const int n = slotOf(index) + step;
    index.Caption(std::to_string(n));
    (cueOut ? lblCueOut : lblCueIn).Caption(cueText((cueOut ? cueOutTimes : cueInTimes)[n - 1]));
    showSelectedCueMarker(cueOut, n);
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
    for (int k = 0; k < 10; ++k) {
        const std::string slot = std::to_string(k + 1);
        setLineX(*lnCueIn[k], cueMarkerX(cueInTimes[k]));
        setLineX(*lnCueOut[k], cueMarkerX(cueOutTimes[k]));
        lnCueIn[k]->setVisible(false);
        lblCueInPoint[k]->setVisible(false);
        placeLabel(*lblCueInPoint[k], lineX2(*lnCueIn[k]) + 4, kCueInLabelTop);
        lblCueInPoint[k]->Caption("Cue In (" + slot + ")");
        lnCueOut[k]->setVisible(false);
        lblCueOutPoint[k]->setVisible(false);
        placeLabel(*lblCueOutPoint[k], lineX2(*lnCueOut[k]) + 4, kCueOutLabelTop);
        lblCueOutPoint[k]->Caption("Cue Out (" + slot + ")");
    }
    lblCueIn.Caption(cueText(cueInTimes[cueInSlot() - 1]));
    lblCueOut.Caption(cueText(cueOutTimes[cueOutSlot() - 1]));
    showSelectedCueMarker(false, cueInSlot());
    showSelectedCueMarker(true, cueOutSlot());
}
