// Beat sync sets one deck's pitch so that its tempo comes to the other deck's playing tempo; the
// tempo lock freezes a deck's tempo and blinks its lock lamp once per beat.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "deck/frmPlayer.h"
#include "foundation/NumberText.h"
#include "foundation/modHelpers.h"
#include "mainwindow/Windows.h"
#include "mixer/frmMixer.h"
#include "platform/toolkit/Round.h"

namespace {

// A window timer's longest interval; only tempos far below any music would ask for more.
constexpr std::int32_t kLongestLampInterval = 65535;

// deck is adjusted to other; deckNo names deck in the refusal.
void matchBeats(frmPlayer& deck, frmPlayer& other, int deckNo) {
    if (deck.nBPM == 0 || other.nBPM == 0) {
        showStatus("Cannot match beats when BPM is 0.", 0);
        return;
    }
    const double b = deck.nBPM;
    const double o = other.nBPM;
    // The decks keep both texts numeric; anything else is no pitch to match against.
    const auto p = numberValue(other.lblPitch.Caption());
    const auto rangeText = numberValue(deck.lblPitchRange.Caption());
    if (!p || !rangeText) return;
    const double range = tk::roundHalfEven(*rangeText);
    if (range < 1 || range > std::numeric_limits<std::int16_t>::max()) return;

    // The first-order percentage (1 - b / target) x 100, by way of these two subtractions.
    const double r = b / (o * (1 + *p / 100));
    const double t = 100 - (1 - r) * 100;
    const double need = 100 - t;
    const double s = need / range * 100;
    if (!std::isfinite(s)) return;

    if (s > 100 || s < -100) {
        showStatus("Cannot match beats: Increase pitch range on Player " + std::to_string(deckNo) + " to " +
                       std::to_string(tk::R(range / 100 * std::abs(s)) + 1) + "%.",
                   0);
        return;
    }
    showStatus("Beats matched.", 0);
    deck.sldPitch.setValue(tk::R(s));
    // A touch of the slider later returns it to the matched pitch.
    deck.nPitchAnchor = static_cast<std::int16_t>(deck.sldPitch.value());
}

void applyLock(frmPlayer& deck, const tk::CheckBox& box) {
    if (deck.nBPM == 0) return;
    if (box.Value() != 0) {
        // Half a beat: the lamp lights once per beat.
        const double halfBeat = 60 / deck.nBPM * 500;
        deck.tmrFlashLock.setInterval(std::clamp(tk::R(halfBeat), 1, kLongestLampInterval));
        deck.tmrFlashLock.setEnabled(true);
    } else {
        deck.tmrFlashLock.setEnabled(false);
        deck.imgLockOn.setVisible(false);
    }
}

}  // namespace

void frmMixer::sync1to2() {
    if (!windows().player1 || !windows().player2) return;
    matchBeats(frmPlayer1(), frmPlayer2(), 1);
}

void frmMixer::sync2to1() {
    if (!windows().player1 || !windows().player2) return;
    matchBeats(frmPlayer2(), frmPlayer1(), 2);
}

void frmMixer::chkLockBPM1_Click() {
    if (windows().player1) applyLock(frmPlayer1(), chkLockBPM1);
}

void frmMixer::chkLockBPM2_Click() {
    if (windows().player2) applyLock(frmPlayer2(), chkLockBPM2);
}

void frmMixer::butImgSync1To2_MouseDown() {
    showPicture(butImgSync1To2, "\\images\\SyncRightOn.Bmp");
    sync1to2();
}

void frmMixer::butImgSync1To2_MouseUp() {
    showPicture(butImgSync1To2, "\\images\\SyncRight.Bmp");
}

void frmMixer::butImgSync2To1_MouseDown() {
    showPicture(butImgSync2To1, "\\images\\SyncLeftOn.Bmp");
    sync2to1();
}

void frmMixer::butImgSync2To1_MouseUp() {
    showPicture(butImgSync2To1, "\\images\\SyncLeft.Bmp");
}
