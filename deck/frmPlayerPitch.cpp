// Pitch: the slider within the chosen range, the step and range buttons, the centre spot and the
// anchor that the slider returns to after a release.
#include "controls/PictureButton.h"
#include "deck/frmPlayer.h"
#include "foundation/NumberText.h"
#include "platform/sound/SoundEngine.h"
#include "platform/toolkit/Error.h"
#include "platform/toolkit/Round.h"

namespace {
constexpr double kMaxPitchRange = 96;
constexpr double kMinPitchRange = 1;
constexpr tk::Color kCentreLit = tk::RGB(20, 250, 20);
constexpr tk::Color kCentreDark = tk::RGB(20, 20, 20);
}  // namespace

// The rate is taken from the pitch as lblPitch shows it: the mixer and the tempo display read the
// same text, so all of them agree on one number.
void frmPlayer::sldPitch_valueChanged() {
    double p = sldPitch.value() / 100.0 * nPitchRange;
    lblPitch.Caption(numberText(p));
    double q = numberValue(lblPitch.Caption()).value_or(0);
    int rate = tk::R(nFreq * (1 + q / 100));
    trackStreams.setRate(rate);
    lnCentreMark.setBorderColor(q == 0 ? kCentreLit : kCentreDark);
    wakePositionDisplays();
    // A new pitch is a new tempo: the detector starts again.
    stopBpmDsp();
    setBpmDsp();
}

void frmPlayer::sldPitch_MouseUp() {
    resetPitch = true;
    wakeAutomation();
}

// At the slider's end the slider refuses the step, and the rest of the press is skipped.
void frmPlayer::butImgPitchUp_MouseDown(float X, float Y) {
    injectPress(X, Y);
    try {
        sldPitch.setValue(sldPitch.value() + 1);
    } catch (const tk::Error&) {
        return;
    }
    PictureButton(butImgPitchUp, pictures::kPlus).showPressed();
}

void frmPlayer::butImgPitchDown_MouseDown(float X, float Y) {
    injectPress(X, Y);
    try {
        sldPitch.setValue(sldPitch.value() - 1);
    } catch (const tk::Error&) {
        return;
    }
    PictureButton(butImgPitchDown, pictures::kMinus).showPressed();
}

void frmPlayer::butImgPitchRangeUp_MouseDown(float X, float Y) {
    if (nPitchRange > kMaxPitchRange - 1) return;
    injectPress(X, Y);
    nPitchRange += 1;
    lblPitchRange.Caption(numberText(nPitchRange));
    PictureButton(butImgPitchRangeUp, pictures::kPlus).showPressed();
    sldPitch_valueChanged();
}

void frmPlayer::butImgPitchRangeDown_MouseDown(float X, float Y) {
    if (nPitchRange <= kMinPitchRange) return;
    injectPress(X, Y);
    nPitchRange -= 1;
    lblPitchRange.Caption(numberText(nPitchRange));
    PictureButton(butImgPitchRangeDown, pictures::kMinus).showPressed();
    sldPitch_valueChanged();
}

void frmPlayer::butImgCenterPitch_Click() {
    sldPitch.setValue(0);
}

void frmPlayer::anchorPitch() {
    lblAnchorPitch.Caption("Anchor Pitch ON");
    nPitchAnchor = static_cast<std::int16_t>(sldPitch.value());
}

void frmPlayer::lblAnchorPitch_Click() {
    if (lblAnchorPitch.Caption() == "Anchor Pitch OFF") {
        anchorPitch();
    } else if (lblAnchorPitch.Caption() == "Anchor Pitch ON") {
        lblAnchorPitch.Caption("Anchor Pitch OFF");
        nPitchAnchor = -1;
    }
}
