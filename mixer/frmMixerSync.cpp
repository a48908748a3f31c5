// Beat sync sets one deck's pitch so that its tempo comes to the other deck's playing tempo; the
// tempo lock freezes a deck's tempo and blinks its lock lamp once per beat.
#include <algorithm>
#include <limits>
#include <string>

#include "controls/PictureButton.h"
#include "foundation/NumberText.h"
#include "foundation/modHelpers.h"
#include "mixer/BeatMatch.h"
#include "mixer/frmMixer.h"
#include "platform/toolkit/Round.h"

namespace {

// A window timer's longest interval; only tempos far below any music would ask for more.
constexpr std::int32_t kLongestLampInterval = 65535;

}  // namespace

// deck is adjusted to other; deck's number names it in the refusal.
void frmMixer::matchBeats(int deckNo, int otherNo) {
    const DeckTempo deck = deckTempo(deckNo);
    const DeckTempo other = deckTempo(otherNo);
    // The decks keep both texts numeric; anything else is no pitch to match against.
    const beatmatch::Match m =
        beatmatch::match(deck.bpm, other.bpm, numberValue(other.pitch), numberValue(deck.pitchRange));
    switch (m.outcome) {
        case beatmatch::Match::Outcome::NoTempo:
            showStatus("Cannot match beats when BPM is 0.", 0);
            return;
        case beatmatch::Match::Outcome::NoReading:
            return;
        case beatmatch::Match::Outcome::NeedsRange:
            showStatus("Cannot match beats: Increase pitch range on Player " + std::to_string(deckNo) +
                           " to " + std::to_string(m.percent) + "%.",
                       0);
            return;
        case beatmatch::Match::Outcome::Matched:
            showStatus("Beats matched.", 0);
            // A touch of the slider later returns it to the matched pitch.
            deckMatchPitch(deckNo, m.slider);
            return;
    }
}

void frmMixer::applyLock(int deck, const tk::CheckBox& box) {
    if (!hasDeck(deck)) return;
    const double bpm = deckTempo(deck).bpm;
    if (bpm == 0) return;
    if (box.Value() != 0) {
        // Half a beat: the lamp lights once per beat.
        const double halfBeat = 60 / bpm * 500;
        deckStartLockLamp(deck, std::clamp(tk::R(halfBeat), 1, kLongestLampInterval));
    } else {
        deckStopLockLamp(deck);
    }
}

void frmMixer::sync1to2() {
    if (!hasDeck(1) || !hasDeck(2)) return;
    matchBeats(1, 2);
}

void frmMixer::sync2to1() {
    if (!hasDeck(1) || !hasDeck(2)) return;
    matchBeats(2, 1);
}

void frmMixer::chkLockBPM1_Click() {
    applyLock(1, chkLockBPM1);
}

void frmMixer::chkLockBPM2_Click() {
    applyLock(2, chkLockBPM2);
}

tk::CheckBox& frmMixer::lockBox(int deck) {
    return deck == 1 ? chkLockBPM1 : chkLockBPM2;
}

void frmMixer::lockBoxClick(int deck) {
    if (deck == 1)
        chkLockBPM1_Click();
    else
        chkLockBPM2_Click();
}

void frmMixer::syncDeck(int deck) {
    if (deck == 1)
        sync1to2();
    else
        sync2to1();
}

void frmMixer::butImgSync1To2_MouseDown() {
    PictureButton(butImgSync1To2, pictures::kSyncRight).showPressed();
    sync1to2();
}

void frmMixer::butImgSync1To2_MouseUp() {
    PictureButton(butImgSync1To2, pictures::kSyncRight).showNormal();
}

void frmMixer::butImgSync2To1_MouseDown() {
    PictureButton(butImgSync2To1, pictures::kSyncLeft).showPressed();
    sync2to1();
}

void frmMixer::butImgSync2To1_MouseUp() {
    PictureButton(butImgSync2To1, pictures::kSyncLeft).showNormal();
}
