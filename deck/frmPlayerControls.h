#pragma once
// The deck window's controls and timers, as its layout builds them (frmPlayerLayout.cpp): the
// window class frmPlayer (deck/frmPlayer.h) holds them as its own, out of the other windows'
// reach, and adds the deck's procedures and parts; the tests see them through their view of a
// deck (tests/support/DeckView.h). Everything here runs on the user-interface thread.
#include <array>
#include <memory>

#include "controls/KnobCtrl.h"
#include "controls/ctrl_Panel.h"
#include "controls/ctrl_SkinableButton.h"
#include "controls/ctrl_SkinableForm.h"
#include "controls/vexSlider.h"
#include "platform/toolkit/CheckBox.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Line.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/Timer.h"

struct frmPlayerControls {
    // The controls are made on `window`, the deck window being built, which outlives them.
    explicit frmPlayerControls(tk::Form* window) : form(window) {}
    frmPlayerControls(const frmPlayerControls&) = delete;
    frmPlayerControls& operator=(const frmPlayerControls&) = delete;

    tk::Form* const form;

    // Controls, in the window's layout order. Containers come before what they hold.
    ctrl_SkinableForm skinPlayer{form};
    ctrl_Panel panelPlayer{form};
    tk::PictureBox picTrackName{form};
    tk::Label lblTrackName{&picTrackName};
    tk::PictureBox picInfo{form};
    tk::Label lblTimeCaption{&picInfo};
    tk::Label lblTime{&picInfo};
    tk::Label lblRemainCaption{&picInfo};
    tk::Label lblRemain{&picInfo};
    tk::Label lblCueInCaption{&picInfo};
    tk::Label lblCueIn{&picInfo};
    tk::Label lblCueOutCaption{&picInfo};
    tk::Label lblCueOut{&picInfo};
    tk::Label lblBPMLabel{&picInfo};
    tk::Label lblBPM{&picInfo};
    tk::Image imgLockOn{&picInfo};
    tk::PictureBox picSpec{form};
    tk::PictureBox picData{form};
    tk::PictureBox picWaveForm{&picData};
    vexSlider sldPitch{form};
    tk::Label lblPitchPlus{form};
    tk::Label lblPitchMinus{form};
    tk::Line lnCentreMark{form};
    tk::Image butImgCenterPitch{form};
    tk::Image butImgPlay{form};
    tk::Image butImgCue{form};
    tk::Image butImgCueIn{form};
    tk::Image butImgCueOut{form};
    tk::Image butImgRew{form};
    tk::Image butImgFF{form};
    tk::Image butImgToStart{form};
    tk::Image butImageToEnd{form};
    tk::PictureBox Picture2{form};
    tk::Label lblCueInIndexCaption{&Picture2};
    tk::Image butImgCueInIndexDec{&Picture2};
    tk::Label lblCueInIndex{&Picture2};
    tk::Image butImgCueInIndexInc{&Picture2};
    tk::Label lblCueOutIndexCaption{&Picture2};
    tk::Image butImgCueOutIndexDec{&Picture2};
    tk::Label lblCueOutIndex{&Picture2};
    tk::Image butImgCueOutIndexInc{&Picture2};
    tk::PictureBox Picture3{form};
    tk::Label lblPitchRangeCaption{&Picture3};
    tk::Image butImgPitchRangeDown{&Picture3};
    tk::Label lblPitchRange{&Picture3};
    tk::Image butImgPitchRangeUp{&Picture3};
    tk::Label lblPitchCaption{&Picture3};
    tk::Image butImgPitchDown{&Picture3};
    tk::Label lblPitch{&Picture3};
    tk::Image butImgPitchUp{&Picture3};
    tk::PictureBox picPosition{form};
    ctrl_SkinableButton butOptions{form};
    ctrl_SkinableButton butEQ{form};
    ctrl_SkinableButton butFlange{form};
    ctrl_SkinableButton butDelay{form};
    ctrl_SkinableButton butReverb{form};
    ctrl_Panel panelXtra{form};

    // Options page.
    tk::PictureBox picOptions{form};
    tk::Label lblBrakeSpeedCaption{&picOptions};
    vexSlider sldBrakeSpeed{&picOptions};
    tk::Label lblBrakeSpeed{&picOptions};
    tk::Label lblFadeSpeedCaption{&picOptions};
    vexSlider sldFadeSpeed{&picOptions};
    tk::Label lblFadeSpeed{&picOptions};
    tk::CheckBox chkEnableCueOut{&picOptions};
    tk::CheckBox chkAutoFadeCueOut{&picOptions};
    tk::CheckBox chkEstimateBPM{&picOptions};
    tk::CheckBox chkMuteDrag{&picOptions};
    tk::Label lblAnchorPitch{&picOptions};
    KnobCtrl knobPan{&picOptions};
    tk::Label lblPanLegend{&picOptions};

    // EQ page.
    tk::PictureBox picEQ{form};
    tk::CheckBox chkApplyEQ{&picEQ};
    std::array<vexSlider*, 10> sldEQ{};  // sldEQ1 .. sldEQ10
    vexSlider sldEQ1{&picEQ}, sldEQ2{&picEQ}, sldEQ3{&picEQ}, sldEQ4{&picEQ}, sldEQ5{&picEQ};
    vexSlider sldEQ6{&picEQ}, sldEQ7{&picEQ}, sldEQ8{&picEQ}, sldEQ9{&picEQ}, sldEQ10{&picEQ};
    std::array<std::unique_ptr<tk::Label>, 10> lblEQBand;
    tk::Line lnEQZeroLeft{&picEQ};
    tk::Line lnEQZeroRight{&picEQ};
    tk::Label lblEQDisabled{&picEQ};

    // Flange page.
    tk::PictureBox picFlange{form};
    tk::CheckBox chkApplyFlange{&picFlange};
    KnobCtrl knbFlangeDryWet{&picFlange};
    KnobCtrl knbFlangeDepth{&picFlange};
    KnobCtrl knbFlangeFeedback{&picFlange};
    KnobCtrl knbFlangeFreq{&picFlange};
    KnobCtrl knbFlangeDelay{&picFlange};
    tk::Label lblFlangeDisabled{&picFlange};

    // Delay page.
    tk::PictureBox picDelay{form};
    tk::CheckBox chkApplyDelay{&picDelay};
    KnobCtrl knbDelayDryWet{&picDelay};
    KnobCtrl knbDelayLength{&picDelay};
    tk::CheckBox chkPanDelay{&picDelay};
    tk::Label butTap{&picDelay};  // a flat button: coloured face, bold caption
    tk::Label lblSyncBPM{&picDelay};
    tk::Label lblDelay{&picDelay};
    tk::Label lblDelayDisabled{&picDelay};

    // Reverb page.
    tk::PictureBox picReverb{form};
    tk::CheckBox chkApplyReverb{&picReverb};
    KnobCtrl knbReverbGain{&picReverb};
    KnobCtrl knbReverbMix{&picReverb};
    KnobCtrl knbReverbTime{&picReverb};
    KnobCtrl knbReverbRatio{&picReverb};
    tk::Label lblReverbDisabled{&picReverb};

    // Timers: intervals in ms, on or off at creation.
    tk::Timer tmrCueOut{1, true};
    tk::Timer tmrBPM{20, true};
    tk::Timer tmrScan{25, true};
    tk::Timer tmrSpec{47, true};
    tk::Timer tmrSyncChan{1000, true};
    tk::Timer tmrBreak{5, false};
    // The build samples the scan every 10 ms, on the clock's marks that the decks' 10 ms displays
    // already wake for: 35 ms of the track at 3.5 times its speed, under a pixel's 50 ms and well
    // inside the 100 ms step, without a thousand wake-ups a second.
    tk::Timer tmrWaveForm{10, false};
    tk::Timer tmrWaveUpdate{10, false};
    tk::Timer tmrPosition{100, false};
    tk::Timer tmrFlashLock{200, false};

    // Cue markers and the waveform's two play lines, all on picWaveForm; element i of a marker
    // array belongs to slot i + 1.
    std::array<std::unique_ptr<tk::Line>, 10> lnCueIn, lnCueOut;
    std::array<std::unique_ptr<tk::Label>, 10> lblCueInPoint, lblCueOutPoint;
    tk::Line lnMarker{&picWaveForm};
    tk::Line lnPlayMarker{&picWaveForm};
};
