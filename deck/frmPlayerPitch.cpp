// Pitch: the slider within the chosen range, the step and range buttons, the centre spot and the
// anchor that the slider returns to after a release.
#include "controls/PictureButton.h"
#include "deck/frmPlayer.h"
#include "foundation/NumberText.h"
#include "platform/sound/SoundEngine.h"
#include "platform/toolkit/Round.h"

namespace {
constexpr tk::Color kCentreLit = tk::RGB(20, 250, 20);
constexpr tk::Color kCentreDark = tk::RGB(20, 20, 20);
}  // namespace

// The rate is taken from the pitch as lblPitch shows it: the mixer and the tempo display read the
// same text, so all of them agree on one number.
void frmPlayer::sldPitch_valueChanged() {
    lblPitch.Caption(numberText(pitch.percent(sldPitch.value())));
    const double q = numberValue(lblPitch.Caption()).value_or(0);
    trackStreams.setRate(pitch.rate(q));
    lnCentreMark.setBorderColor(q == 0 ? kCentreLit : kCentreDark);
    wakePositionDisplays();
    // A new pitch is a new tempo: the detector starts again.
    stopBpmDsp();
    setBpmDsp();
}

void frmPlayer::sldPitch_MouseUp() {
    pitch.returnPending = true;
    wakeAutomation();
}

// At the slider's end the slider refuses the step, and the rest of the press is skipped.
void frmPlayer::butImgPitchUp_MouseDown(float X, float Y) {
    injectPress(X, Y);
    if (!sldPitch.trySetValue(sldPitch.value() + 1)) return;
    PictureButton(butImgPitchUp, pictures::kPlus).showPressed();
}

void frmPlayer::butImgPitchDown_MouseDown(float X, float Y) {
    injectPress(X, Y);
    if (!sldPitch.trySetValue(sldPitch.value() - 1)) return;
    PictureButton(butImgPitchDown, pictures::kMinus).showPressed();
}

void frmPlayer::butImgPitchRangeUp_MouseDown(float X, float Y) {
    if (!pitch.widen()) return;
    injectPress(X, Y);
    lblPitchRange.Caption(numberText(pitch.range));
    PictureButton(butImgPitchRangeUp, pictures::kPlus).showPressed();
    sldPitch_valueChanged();
}

void frmPlayer::butImgPitchRangeDown_MouseDown(float X, float Y) {
    if (!pitch.narrow()) return;
    injectPress(X, Y);
    lblPitchRange.Caption(numberText(pitch.range));
    PictureButton(butImgPitchRangeDown, pictures::kMinus).showPressed();
    sldPitch_valueChanged();
}

void frmPlayer::butImgCenterPitch_Click() {
    sldPitch.setValue(0);
}

void frmPlayer::anchorPitch() {
    lblAnchorPitch.Caption("Anchor Pitch ON");
    pitch.anchor = static_cast<std::int16_t>(sldPitch.value());
}

void frmPlayer::lblAnchorPitch_Click() {
    if (lblAnchorPitch.Caption() == "Anchor Pitch OFF") {
        anchorPitch();
    } else if (lblAnchorPitch.Caption() == "Anchor Pitch ON") {
        lblAnchorPitch.Caption("Anchor Pitch OFF");
        pitch.anchor = -1;
    }
}
