// The mixer's moving parts: the crossfade that sweeps the crossfader from one deck's end to the
// other's in 200 steps, each deck's channel fade-out, the fade buttons, the two time boxes and the
// switch for automatic mixing. Every step goes through the sliders' change events, so the decks'
// volumes follow at once.
#include <limits>
#include <optional>
#include <string>

#include "controls/PictureButton.h"
#include "foundation/NumberText.h"
#include "mixer/FadeSteps.h"
#include "mixer/frmMixer.h"
#include "platform/toolkit/Round.h"

namespace {

// A time box's text as a 16-bit integer (nearest, halves to even); nothing when it is no number
// or out of range.
std::optional<std::int16_t> shortValue(const std::string& text) {
    const auto v = numberValue(text);
    if (!v) return std::nullopt;
    const double r = tk::roundHalfEven(*v);
    if (r < std::numeric_limits<std::int16_t>::min() || r > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(r);
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// One fade-out's start: the step interval that brings the fader from where it stands to 0 in
// about the deck's fade-speed time.
void startFadeOut(vexSlider& fader, int fadeSpeed, tk::Timer& timer, tk::Image& button) {
    if (const auto interval = fades::fadeOutInterval(fader.value(), fadeSpeed)) {
        timer.setInterval(*interval);
        timer.setEnabled(true);
    } else {
        PictureButton(button, pictures::kFade).showNormal();
    }
}

void fadeOutStep(vexSlider& fader, tk::Timer& timer, tk::Image& button) {
    if (const auto next = fades::fadeOutStep(fader.value())) {
        fader.setValue(*next);
    } else {
        timer.setEnabled(false);
        PictureButton(button, pictures::kFade).showNormal();
    }
}

}  // namespace

void frmMixer::startFade1to2() {
    isFadingToRight = true;
    sldXFader.setValue(fades::crossfadeStart(true));
    tmrFade.setInterval(fades::crossfadeInterval(getFadeTime()));
    tmrFade.setEnabled(true);
}

void frmMixer::startFade2to1() {
    isFadingToRight = false;
    sldXFader.setValue(fades::crossfadeStart(false));
    tmrFade.setInterval(fades::crossfadeInterval(getFadeTime()));
    tmrFade.setEnabled(true);
}

// Carries on from wherever the crossfader stands, so a hand on it during a sweep is followed.
void frmMixer::tmrFade_Timer() {
    if (const auto next = fades::crossfadeStep(sldXFader.value(), isFadingToRight))
        sldXFader.setValue(*next);
    else
        tmrFade.setEnabled(false);
}

void frmMixer::startFade1() {
    if (const auto speed = deckFadeSpeed(1)) startFadeOut(sldUpFaderCh1, *speed, tmrFade1, butImgFade1);
}

void frmMixer::startFade2() {
    if (const auto speed = deckFadeSpeed(2)) startFadeOut(sldUpFaderCh2, *speed, tmrFade2, butImgFade2);
}

void frmMixer::crossfadeFrom(int deck) {
    if (deck == 1)
        startFade1to2();
    else
        startFade2to1();
}

void frmMixer::fadeOutDeck(int deck) {
    if (deck == 1)
        startFade1();
    else
        startFade2();
}

void frmMixer::tmrFade1_Timer() {
    fadeOutStep(sldUpFaderCh1, tmrFade1, butImgFade1);
}

void frmMixer::tmrFade2_Timer() {
    fadeOutStep(sldUpFaderCh2, tmrFade2, butImgFade2);
}

// The picture shows whether a fade-out runs: a press stops a running one where it stands.
void frmMixer::butImgFade1_MouseDown() {
    if (tmrFade1.isRunning()) {
        PictureButton(butImgFade1, pictures::kFade).showNormal();
        tmrFade1.setEnabled(false);
    } else {
        PictureButton(butImgFade1, pictures::kFade).showPressed();
        startFade1();
    }
}

void frmMixer::butImgFade2_MouseDown() {
    if (tmrFade2.isRunning()) {
        PictureButton(butImgFade2, pictures::kFade).showNormal();
        tmrFade2.setEnabled(false);
    } else {
        PictureButton(butImgFade2, pictures::kFade).showPressed();
        startFade2();
    }
}

// Runs before the pressed key changes the text: a number above 100 is capped, blanks go; text
// that is no number is emptied and the key goes through as it is.
void frmMixer::timeBox_KeyDown(tk::TextBox& box, int& KeyCode) {
    const auto v = shortValue(box.Text());
    if (!v) {
        box.setText("");
        return;
    }
    if (*v > 100) box.setText("100");
    box.setText(trimmed(box.Text()));
    KeyCode = 0;
}

void frmMixer::chkAutoMix_Click() {
    const bool on = chkAutoMix.Value() != 0;
    for (int deck : {1, 2}) deckAutoFadeCueOut(deck, on);
    lblAuto.Caption(on ? "on" : "off");
    if (!on || !hasMain()) return;
    // Deck 1 takes the first unplayed playlist row, deck 2 the next; nothing starts playing.
    deckLoadNextTrack(1);
    deckLoadNextTrack(2);
}
