// The deck's effects rack (FxRack: ten EQ bands, flanger, echo and reverb on the audible output
// channel) as the five option pages set it, and the pages themselves.
#include <algorithm>

#include "deck/frmPlayer.h"
#include "platform/toolkit/DoEvents.h"
#include "platform/toolkit/Round.h"

namespace {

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
    if (!peers.effectsAvailable()) return;

    // The yields let timers and input run, and with them another load or removal of the effects.
    // Then this build stops: the later call owns the channel's chain, and going on would add a
    // second, unreachable set of effects to it.
    const std::uint32_t build = fxRack.startBuild();
    auto yieldStillOurs = [this, build] {
        tk::doEvents();
        return fxRack.isCurrent(build);
    };

    fxRack.addEq();
    if (!yieldStillOurs()) return;
    fxRack.addFlanger();
    if (!yieldStillOurs()) return;
    fxRack.addEcho();
    if (!yieldStillOurs()) return;
    fxRack.addReverb();
    if (!yieldStillOurs()) return;
    setEQ();
    if (!yieldStillOurs()) return;
    updateFlanger();
    if (!yieldStillOurs()) return;
    updateDelay();
    if (!yieldStillOurs()) return;
    updateReverb();
}

// The ids keep their values; settings sent to them later go nowhere.
void frmPlayer::disposeFX() {
    fxOn = false;
    fxRack.cancelBuild();
    if (peers.effectsAvailable()) fxRack.removeAll();
}

// With "Apply EQ" unticked the bands stay as they are (flat, see chkApplyEQ_Click).
void frmPlayer::setEQ() {
    if (!peers.effectsAvailable() || !ticked(chkApplyEQ)) return;
    std::array<float, 10> gains{};
    for (int i = 0; i < 10; ++i) gains[i] = static_cast<float>(sldEQ[i]->value());
    fxRack.setEqGains(gains);
}

void frmPlayer::chkApplyEQ_Click() {
    if (!peers.effectsAvailable()) return;
    if (ticked(chkApplyEQ))
        setEQ();
    else
        fxRack.setEqFlat();
}

// Wet/dry %, depth %, feedback %, rate 0..10 Hz, delay 0..4 ms.
void frmPlayer::updateFlanger() {
    if (ticked(chkApplyFlange))
        fxRack.setFlanger(knbFlangeDryWet.value(), knbFlangeDepth.value(), knbFlangeFeedback.value(),
                          knbFlangeFreq.value() / 10.0f, knbFlangeDelay.value() / 25.0f);
    else
        fxRack.setFlangerNeutral();
}

// The "Feedbk" knob of the Delay page sets the echo's feedback; both sides repeat after the delay.
void frmPlayer::updateDelay() {
    if (ticked(chkApplyDelay))
        fxRack.setEcho(knbDelayDryWet.value(), knbDelayLength.value(), static_cast<float>(delayTap.delayMs()),
                       ticked(chkPanDelay));
    else
        fxRack.setEchoNeutral();
}

// "Gain dB" and "Mix dB" read as attenuations; "Time" gives 1..3001 ms, "Ratio" 0..1.
void frmPlayer::updateReverb() {
    if (ticked(chkApplyReverb))
        fxRack.setReverb(-static_cast<float>(knbReverbGain.value()),
                         -static_cast<float>(knbReverbMix.value()), knbReverbTime.value() * 30.0f + 1.0f,
                         knbReverbRatio.value() / 100.0f);
    else
        fxRack.setReverbNeutral();
}

// The first click starts timing (the echo runs at 0 ms meanwhile), the second sets the delay.
void frmPlayer::butTap_Click() {
    if (!delayTap.click()) {
        butTap.setBackColor(kTapRunning);
    } else {
        butTap.setBackColor(kTapIdle);
        lblDelay.Caption("Delay: " + std::to_string(delayTap.delayMs()) + " ms");
    }
    updateDelay();
}

// One beat of the deck's tempo.
void frmPlayer::lblSyncBPM_Click() {
    if (!delayTap.oneBeat(tempo.bpm)) return;
    lblDelay.Caption("Delay: " + std::to_string(delayTap.delayMs()) + " ms");
    updateDelay();
}

void frmPlayer::hideOptionPages() {
    for (tk::PictureBox* p : {&picOptions, &picEQ, &picDelay, &picFlange, &picReverb}) p->setVisible(false);
}

void frmPlayer::showOptionPage(tk::PictureBox& page) {
    hideOptionPages();
    page.setVisible(true);
}

// Every page is shown once, then the Options page is left visible. Showing a page draws its knobs at
// their values but does not announce them again (KnobCtrl.h): the new effects take the knobs'
// values from initFX and from the updates at the end of the load.
void frmPlayer::loadPicConts() {
    for (tk::PictureBox* p : {&picOptions, &picEQ, &picDelay, &picFlange, &picReverb}) {
        p->setVisible(true);
        tk::doEvents();
    }
    hideOptionPages();
    tk::doEvents();
    picOptions.setVisible(true);
}
