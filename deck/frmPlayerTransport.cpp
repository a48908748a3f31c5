// Transport: play and pause, the brake, fast scan, to start and to the next track, and the picture
// buttons that drive them.
#include <algorithm>

#include "controls/PictureButton.h"
#include "deck/frmPlayer.h"
#include "foundation/NumberText.h"
#include "platform/sound/SoundEngine.h"
#include "platform/toolkit/InputInjection.h"
#include "platform/toolkit/Round.h"

namespace {
// The brake ends once the output channel is this slow.
constexpr int kBrakeEndHz = 400;
constexpr int kLowestRateHz = 1;
// Fast scan: 200 ms per step for the first 50 steps, 400 ms after that.
constexpr int kScanSlowSteps = 50;
constexpr int kScanStepMs = 200;
constexpr int kScanFastStepMs = 400;
}  // namespace

// Every press on a deck button also sends one left press; the press event's X and Y go along as the
// movement values, which mean nothing without a move, so it lands where the pointer is.
void frmPlayer::injectPress(float X, float Y) {
    tk::injectLeftButtonDown(tk::R(X), tk::R(Y));
}

void frmPlayer::playPause() {
    if (!isLoaded) return;
    if (isPlaying) {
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
    isPlaying = true;
    wakePositionDisplays();
    wakeAutomation();
    tmrSyncChan.wake();
    mixerWakeMeters();
    PictureButton(butImgPlay, pictures::kPlayPause).showPressed();
    if (chkEstimateBPM.Value() != 0) setBpmDsp();
}

void frmPlayer::pauseMusic() {
    trackStreams.setPaused(true);
    isPlaying = false;
    PictureButton(butImgPlay, pictures::kPlayPause).showNormal();
    stopBpmDsp();
}

void frmPlayer::processBreak() {
    tmrBreak.setEnabled(true);
}

// Each tick lowers the rate by the same step, nFreq x interval x 20 / (1000 x brake speed), so
// the brake takes as long from any pitch. The deck counts as playing until it has stopped.
void frmPlayer::tmrBreak_Timer() {
    int f = outEngine().GetFrequency(trackStreams.outChannel());
    double b = sldBrakeSpeed.value();
    if (f > kBrakeEndHz && b != 0) {
        sldBrakeSpeed.setEnabled(false);
        double interval = tmrBreak.Interval();
        int rate = tk::R(f - nFreq / (1000.0 / interval) / (b / 20.0));
        // A short brake can step from just above the end rate to 0 or below, which no channel
        // takes; the lowest rate it does take ends the brake at the next tick instead of never.
        trackStreams.setRateFollowingOutput(std::max(rate, kLowestRateHz));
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
    if (isRew) {
        std::int32_t t = trackStreams.time();
        int s = nRewCount >= kScanSlowSteps ? kScanFastStepMs : kScanStepMs;
        if (t > s) {
            ++nRewCount;
            trackStreams.seek(t - s);
        }
    }
    if (isFF) {
        std::int32_t t = trackStreams.time();
        int s = nFFCount < kScanSlowSteps ? kScanStepMs : kScanFastStepMs;
        if (t < trackStreams.length() - s) {
            ++nFFCount;
            trackStreams.seek(t + s);
        }
    }
    if (!isRew && !isFF) tmrScan.setEnabled(false);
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
    isRew = true;
    nRewCount = 0;
    if (!tmrScan.Enabled()) tmrScan.setEnabled(true);
}

void frmPlayer::butImgRew_MouseUp() {
    PictureButton(butImgRew, pictures::kRewind).showNormal();
    isRew = false;
    nRewCount = 0;
}

void frmPlayer::butImgFF_MouseDown(float X, float Y) {
    injectPress(X, Y);
    PictureButton(butImgFF, pictures::kFastForward).showPressed();
    isFF = true;
    nFFCount = 0;
    if (!tmrScan.Enabled()) tmrScan.setEnabled(true);
}

void frmPlayer::butImgFF_MouseUp() {
    PictureButton(butImgFF, pictures::kFastForward).showNormal();
    isFF = false;
    nFFCount = 0;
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
    loadFile(nextPlaylistTrack(), true);
}
