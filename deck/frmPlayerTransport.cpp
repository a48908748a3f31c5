// Transport: play and pause, the brake, fast scan, to start and to the next track, and the picture
// buttons that drive them.
#include <optional>

#include "controls/PictureButton.h"
#include "deck/BrakeRule.h"
#include "deck/frmPlayer.h"
#include "foundation/NumberText.h"
#include "platform/sound/SoundEngine.h"
#include "platform/toolkit/InputInjection.h"
#include "platform/toolkit/Round.h"

// Every press on a deck button also sends one left press; the press event's X and Y go along as the
// movement values, which mean nothing without a move, so it lands where the pointer is.
void frmPlayer::injectPress(float X, float Y) {
    tk::injectLeftButtonDown(tk::R(X), tk::R(Y));
}

void frmPlayer::playPause() {
    if (!transport.loaded) return;
    if (transport.playing) {
        stopBpmDsp();
        if (sldBrakeSpeed.value() != 0)
            processBreak();
        else
            pauseMusic();
        return;
    }
    trackStreams.setPaused(false);
    tmrWaveUpdate.setEnabled(true);
    tmrPosition.setEnabled(true);
    transport.playing = true;
    wakePositionDisplays();
    wakeAutomation();
    tmrSyncChan.wake();
    peers.wakeMeters();
    PictureButton(butImgPlay, pictures::kPlayPause).showPressed();
    if (chkEstimateBPM.Value() != 0) setBpmDsp();
}

void frmPlayer::pauseMusic() {
    trackStreams.setPaused(true);
    transport.playing = false;
    PictureButton(butImgPlay, pictures::kPlayPause).showNormal();
    stopBpmDsp();
}

// The brake falls from the rate the deck plays at now; a press during a brake changes nothing.
void frmPlayer::processBreak() {
    if (tmrBreak.Enabled()) return;
    transport.brakeStartHz = outEngine().GetFrequency(trackStreams.outChannel());
    transport.brakeMs = brake::durationMs(sldBrakeSpeed.value());
    transport.brakeWatch.StartTimer();
    tmrBreak.setEnabled(true);
}

// Each tick sets the rate for the time since the brake began (BrakeRule.h), so the brake lasts
// the time its label gives however often the timer really ticks. The deck counts as playing until
// it has stopped.
void frmPlayer::tmrBreak_Timer() {
    const DeckTransport& t = transport;
    if (const std::optional<std::int32_t> rate =
            brake::rateAt(t.brakeStartHz, t.brakeMs, t.brakeWatch.Elapsed())) {
        sldBrakeSpeed.setEnabled(false);
        trackStreams.setRateFollowingOutput(*rate);
        return;
    }
    sldBrakeSpeed.setEnabled(true);
    tmrBreak.setEnabled(false);
    pauseMusic();
    // Back to the pitched rate, ready for the next start; this also restarts the tempo feed.
    sldPitch_valueChanged();
}

// Runs whether or not the deck plays; near the start or the end the position stays. With neither
// button held a tick does nothing, so the timer rests until a press wakes it.
void frmPlayer::tmrScan_Timer() {
    if (transport.rewind)
        if (const auto t = transport.rewindStep(trackStreams.time())) trackStreams.seek(*t);
    if (transport.fastForward)
        if (const auto t = transport.fastForwardStep(trackStreams.time(), trackStreams.length()))
            trackStreams.seek(*t);
    if (!transport.rewind && !transport.fastForward) tmrScan.setEnabled(false);
}

void frmPlayer::sldBrakeSpeed_valueChanged() {
    lblBrakeSpeed.Caption("(" + numberText(sldBrakeSpeed.value() / 10.0) + " sec)");
}

void frmPlayer::sldFadeSpeed_valueChanged() {
    lblFadeSpeed.Caption("(" + std::to_string(sldFadeSpeed.value()) + " sec)");
}

// The play button's picture shows the play state; playPause sets it.
void frmPlayer::butImgPlay_MouseDown(float X, float Y) {
    injectPress(X, Y);
    playPause();
}

void frmPlayer::butImgRew_MouseDown(float X, float Y) {
    injectPress(X, Y);
    PictureButton(butImgRew, pictures::kRewind).showPressed();
    transport.setRewind(true);
    scanStarts();
    if (!tmrScan.Enabled()) tmrScan.setEnabled(true);
}

void frmPlayer::butImgRew_MouseUp() {
    PictureButton(butImgRew, pictures::kRewind).showNormal();
    transport.setRewind(false);
    scanEnds();
}

void frmPlayer::butImgFF_MouseDown(float X, float Y) {
    injectPress(X, Y);
    PictureButton(butImgFF, pictures::kFastForward).showPressed();
    transport.setFastForward(true);
    scanStarts();
    if (!tmrScan.Enabled()) tmrScan.setEnabled(true);
}

void frmPlayer::butImgFF_MouseUp() {
    PictureButton(butImgFF, pictures::kFastForward).showNormal();
    transport.setFastForward(false);
    scanEnds();
}

void frmPlayer::butImgToStart_MouseDown(float X, float Y) {
    injectPress(X, Y);
    PictureButton(butImgToStart, pictures::kToStart).showPressed();
}

void frmPlayer::butImgToStart_MouseUp() {
    PictureButton(butImgToStart, pictures::kToStart).showNormal();
    trackStreams.seek(1);
}

void frmPlayer::butImageToEnd_MouseDown(float X, float Y) {
    injectPress(X, Y);
    PictureButton(butImageToEnd, pictures::kToEnd).showPressed();
}

// The next unplayed playlist track; the load saves and closes the one that was open.
void frmPlayer::butImageToEnd_MouseUp() {
    PictureButton(butImageToEnd, pictures::kToEnd).showNormal();
    loadFile(peers.nextTrack(), true);
}
