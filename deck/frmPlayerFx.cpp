// The deck's effects rack on the audible output channel: ten EQ bands, flanger, echo and reverb,
// in that order on the channel, and the five option pages that hold their controls.
#include <algorithm>

#include "deck/frmPlayer.h"
#include "platform/sound/SoundEngine.h"
#include "platform/toolkit/DoEvents.h"
#include "platform/toolkit/Round.h"

namespace {

// Effect types as the sound library numbers them.
constexpr int kFxEcho = 3;
constexpr int kFxFlanger = 4;
constexpr int kFxParamEq = 7;
constexpr int kFxReverb = 8;

// The tenth band sits on 16 kHz although its label reads "15".
constexpr float kBandCentreHz[10] = {80, 120, 300, 500, 700, 1500, 3000, 5000, 9000, 16000};
constexpr float kBandwidthSemitones = 18;

constexpr std::int32_t kMaxTapMs = 2000;
constexpr tk::Color kTapIdle = tk::RGB(150, 150, 150);
constexpr tk::Color kTapRunning = tk::RGB(100, 250, 100);

bool ticked(const tk::CheckBox& box) {
    return box.Value() == tk::vbChecked;
}

}  // namespace

void frmPlayer::connectFxEvents() {
    // The EQ sliders are wired with the other sliders in connectEvents.
    chkApplyEQ.onClick = [this] { chkApplyEQ_Click(); };
    for (KnobCtrl* k :
         {&knbFlangeDryWet, &knbFlangeDepth, &knbFlangeFeedback, &knbFlangeFreq, &knbFlangeDelay})
        k->onValueChanged = [this](short) { updateFlanger(); };
    chkApplyFlange.onClick = [this] { updateFlanger(); };
    for (KnobCtrl* k : {&knbDelayDryWet, &knbDelayLength})
        k->onValueChanged = [this](short) { updateDelay(); };
    chkApplyDelay.onClick = [this] { updateDelay(); };
    chkPanDelay.onClick = [this] { updateDelay(); };
    butTap.onClick = [this] { butTap_Click(); };
    lblSyncBPM.onClick = [this] { lblSyncBPM_Click(); };
    for (KnobCtrl* k : {&knbReverbGain, &knbReverbMix, &knbReverbTime, &knbReverbRatio})
        k->onValueChanged = [this](short) { updateReverb(); };
    chkApplyReverb.onClick = [this] { updateReverb(); };

    butOptions.onClick = [this] { showOptionPage(picOptions); };
    butEQ.onClick = [this] { showOptionPage(picEQ); };
    butFlange.onClick = [this] { showOptionPage(picFlange); };
    butDelay.onClick = [this] { showOptionPage(picDelay); };
    butReverb.onClick = [this] { showOptionPage(picReverb); };
}

// The caller has the output channel paused: effects can only be added to a paused channel. Every
// step's failure is ignored; the last steps apply what the controls show.
void frmPlayer::initFX() {
    disposeFX();
    fxOn = true;
    if (!directXOK()) return;

    // The yields let timers and input run, and with them another load or removal of the effects.
    // Then this build stops: the later call owns the channel's chain, and going on would add a
    // second, unreachable set of effects to it.
    const std::uint32_t build = ++fxBuild;
    auto yieldStillOurs = [this, build] {
        tk::doEvents();
        return fxBuild == build;
    };

    snd::SoundEngine& e = outEngine();
    for (std::int32_t& h : nEQHandles) h = e.FX_Enable(trackStreams.outChannel(), kFxParamEq);
    setEQGains(false);
    if (!yieldStillOurs()) return;
    nFlangerHandle = e.FX_Enable(trackStreams.outChannel(), kFxFlanger);
    e.FX_SetFlanger(nFlangerHandle, 0, 0, 0, 0, 0, 0, 2);
    if (!yieldStillOurs()) return;
    nEchoHandle = e.FX_Enable(trackStreams.outChannel(), kFxEcho);
    e.FX_SetEcho(nEchoHandle, 0, 0, 0, 0, 0);
    if (!yieldStillOurs()) return;
    nReverbHandle = e.FX_Enable(trackStreams.outChannel(), kFxReverb);
    e.FX_SetWavesReverb(nReverbHandle, 0, -96, 0.001f, 0.001f);
    if (!yieldStillOurs()) return;
    setEQ();
    if (!yieldStillOurs()) return;
    updateFlanger();
    if (!yieldStillOurs()) return;
    updateDelay();
    if (!yieldStillOurs()) return;
    updateReverb();
}

// The handles keep their values; settings sent to them later go nowhere.
void frmPlayer::disposeFX() {
    fxOn = false;
    ++fxBuild;
    if (directXOK()) outEngine().FX_Disable(trackStreams.outChannel());
}

// With "Apply EQ" unticked the bands stay as they are (flat, see chkApplyEQ_Click).
void frmPlayer::setEQ() {
    if (!directXOK() || !ticked(chkApplyEQ)) return;
    setEQGains(true);
}

// Every band on its centre and bandwidth, at its slider's gain or at 0 dB.
void frmPlayer::setEQGains(bool fromSliders) {
    snd::SoundEngine& e = outEngine();
    for (int i = 0; i < 10; ++i) {
        float gain = fromSliders ? static_cast<float>(sldEQ[i]->value()) : 0.0f;
        e.FX_SetParamEQ(nEQHandles[i], kBandCentreHz[i], kBandwidthSemitones, gain);
    }
}

void frmPlayer::chkApplyEQ_Click() {
    if (!directXOK()) return;
    if (ticked(chkApplyEQ))
        setEQ();
    else
        setEQGains(false);
}

// Wet/dry %, depth %, feedback %, rate 0..10 Hz, sine, delay 0..4 ms, phase -180 degrees; the
// neutral setting is all zero with a triangle at 0 degrees.
void frmPlayer::updateFlanger() {
    snd::SoundEngine& e = outEngine();
    if (ticked(chkApplyFlange))
        e.FX_SetFlanger(nFlangerHandle, knbFlangeDryWet.value(), knbFlangeDepth.value(),
                        knbFlangeFeedback.value(), knbFlangeFreq.value() / 10.0f, 1,
                        knbFlangeDelay.value() / 25.0f, 0);
    else
        e.FX_SetFlanger(nFlangerHandle, 0, 0, 0, 0, 0, 0, 2);
}

// The "Feedbk" knob of the Delay page sets the echo's feedback; both sides repeat after nDelayTime.
void frmPlayer::updateDelay() {
    snd::SoundEngine& e = outEngine();
    if (ticked(chkApplyDelay)) {
        float ms = static_cast<float>(nDelayTime);
        e.FX_SetEcho(nEchoHandle, knbDelayDryWet.value(), knbDelayLength.value(), ms, ms,
                     ticked(chkPanDelay) ? 1 : 0);
    } else {
        e.FX_SetEcho(nEchoHandle, 0, 0, 0, 0, 0);
    }
}

// "Gain dB" and "Mix dB" read as attenuations; "Time" gives 1..3001 ms, "Ratio" 0..1.
void frmPlayer::updateReverb() {
    snd::SoundEngine& e = outEngine();
    if (ticked(chkApplyReverb))
        e.FX_SetWavesReverb(nReverbHandle, -static_cast<float>(knbReverbGain.value()),
                            -static_cast<float>(knbReverbMix.value()), knbReverbTime.value() * 30.0f + 1.0f,
                            knbReverbRatio.value() / 100.0f);
    else
        e.FX_SetWavesReverb(nReverbHandle, 0, -96, 0.001f, 0.001f);
}

// The first click starts timing (the echo runs at 0 ms meanwhile), the second sets the delay.
void frmPlayer::butTap_Click() {
    if (!isTapping) {
        if (!tapWatch) tapWatch.emplace();
        tapWatch->StartTimer();
        nDelayTime = 0;
        isTapping = true;
        butTap.setBackColor(kTapRunning);
    } else {
        nDelayTime = std::min(tk::R(tapWatch->Elapsed()), kMaxTapMs);
        isTapping = false;
        tapWatch->EndTimer();
        butTap.setBackColor(kTapIdle);
        lblDelay.Caption("Delay: " + std::to_string(nDelayTime) + " ms");
    }
    updateDelay();
}

// One beat of the deck's tempo.
void frmPlayer::lblSyncBPM_Click() {
    if (nBPM == 0) return;
    nDelayTime = tk::R(60.0 / nBPM * 1000.0);
    lblDelay.Caption("Delay: " + std::to_string(nDelayTime) + " ms");
    updateDelay();
}

void frmPlayer::hideOptionPages() {
    for (tk::PictureBox* p : {&picOptions, &picEQ, &picDelay, &picFlange, &picReverb}) p->setVisible(false);
}

void frmPlayer::showOptionPage(tk::PictureBox& page) {
    hideOptionPages();
    page.setVisible(true);
}

// Showing a page makes its knobs announce their values, which applies them to the new effects.
void frmPlayer::loadPicConts() {
    for (tk::PictureBox* p : {&picOptions, &picEQ, &picDelay, &picFlange, &picReverb}) {
        p->setVisible(true);
        tk::doEvents();
    }
    hideOptionPages();
    tk::doEvents();
    picOptions.setVisible(true);
}
