// The deck window's layout in twips, the start values of its controls and their events.
#include "assets/Resources.h"
#include "controls/PictureButton.h"
#include "deck/frmPlayer.h"
#include "platform/toolkit/Font.h"
#include "platform/toolkit/Picture.h"
#include "platform/toolkit/PropertyBag.h"

namespace {
using tk::place;

// kPageBack is the back colour of every option page, of the page check boxes, of both panels and
// of the page sliders' property bags, so changing it recolours all of them together.
constexpr tk::Color kInfoText = 0xE0E0E0;
constexpr tk::Color kCaptionText = 0xC0C000;
constexpr tk::Color kPageBack = 0x404040;
constexpr tk::Color kPageText = 0xE0E0E0;
constexpr tk::Color kDisabledText = 0x0000FF;

// Shared fonts: kSmallBoldFont carries most captions and every page check box, kReadoutFont the
// four time readouts and the BPM readout in picInfo.
const tk::Font kReadoutFont{"BankGothic Md BT", 9.75, false, false, false};
const tk::Font kSmallFont{"Tahoma", 6.75, false, false, false};
const tk::Font kSmallBoldFont{"Tahoma", 6.75, true, false, false};

// Called inside each slider's property bag, so every slider, including each of the ten EQ sliders
// in the loop, gets its own LoadPicture call for thumb and rail.
tk::Picture storedPicture(const char* resource) {
    return tk::LoadPicture(resource);
}

// Every page check box is 210 high and styled from the page colours; the ticked flag becomes the
// start value 1 or 0.
void place(tk::CheckBox& c, const std::string& caption, double x, double y, double w, bool ticked) {
    c.Move(x, y, w, 210);
    c.Caption(caption);
    c.setBackColor(kPageBack);
    c.setForeColor(kPageText);
    c.setFont(kSmallBoldFont);
    c.setValue(ticked ? 1 : 0);
}

// The value goes to the knob as text inside a property bag together with the title; every knob
// placed here is 615 by 990.
void place(KnobCtrl& k, const std::string& title, int value, double x, double y) {
    k.ReadProperties(tk::PropertyBag{{"value", std::to_string(value)}, {"title", title}});
    k.Move(x, y, 615, 990);
}

// Every option page gets the same rectangle, so the five pages lie exactly on top of one another
// and only their visibility decides which one is seen.
void placePage(tk::PictureBox& page) {
    page.Move(1200, 5010, 3975, 1575);
    page.setBackColor(kPageBack);
    page.setForeColor(kPageText);
}

// The label starts hidden; nothing in these files shows it again.
void placeDisabledLabel(tk::Label& l, double x, double y, double w, double h) {
    place(l, "Disabled - Requires DirectX 9", x, y, w, h, kDisabledText, kSmallBoldFont);
    l.setVisible(false);
}

}  // namespace

// The window is sized before its scale mode becomes pixels.
void frmPlayer::buildWindow() {
    Move(0, 0, 5610, 6855);
    setScaleMode(tk::ScaleMode::Pixels);

    // nPlayerNo 1 gives the caption "Player 1"; any other number gives "Player 2".
    skinPlayer.ReadProperties(
        tk::PropertyBag{{"MaximizeBtn", false},
                        {"MinimizeBtn", false},
                        {"Caption", std::string(nPlayerNo == 1 ? "Player 1" : "Player 2")}});
    skinPlayer.Move(0, 0);
    panelPlayer.ReadProperties(tk::PropertyBag{{"backcolor", static_cast<long long>(kPageBack)}});
    panelPlayer.Move(240, 720, 4335, 2775);

    // A black strip whose label sits 60 in and 15 down, inside it.
    picTrackName.Move(480, 960, 3855, 255);
    picTrackName.setBackColor(0);
    place(lblTrackName, "", 60, 15, 3735, 225, kInfoText, tk::Font{"Tahoma", 8.25, true, false, false});

    picInfo.Move(480, 1200, 2415, 1215);
    picInfo.setBackColor(0);
    // Captions step down by 225 (60, 285, 510, 735); each value readout sits 30 above its
    // caption's top (30, 255, 480, 705).
    place(lblTimeCaption, "Time", 120, 60, 900, 225, kCaptionText, kSmallBoldFont);
    place(lblTime, "00.00.00", 1080, 30, 1275, 255, kInfoText, kReadoutFont);
    place(lblRemainCaption, "Remain", 120, 285, 900, 225, kCaptionText, kSmallBoldFont);
    place(lblRemain, "00.00.00", 1080, 255, 1275, 255, kInfoText, kReadoutFont);
    place(lblCueInCaption, "Cue In", 120, 510, 900, 225, kCaptionText, kSmallBoldFont);
    place(lblCueIn, "00.00.00", 1080, 480, 1275, 255, kInfoText, kReadoutFont);
    place(lblCueOutCaption, "Cue Out", 120, 735, 900, 225, kCaptionText, kSmallBoldFont);
    place(lblCueOut, "00.00.00", 1080, 705, 1275, 255, kInfoText, kReadoutFont);
    place(lblBPMLabel, "BPM", 120, 990, 420, 225, kCaptionText, kSmallBoldFont);
    place(lblBPM, "000.00", 1080, 960, 1275, 255, kInfoText, kReadoutFont);
    // The lock image lies between the BPM caption and its readout and starts hidden.
    imgLockOn.Move(560, 990);
    imgLockOn.setPicture(storedPicture(deckmora::resources::kLockOn));
    imgLockOn.setVisible(false);

    // The spectrum, data and waveform boxes draw in pixels; picWaveForm covers picData exactly at
    // 0,0 with the same 3855 by 855 size.
    picSpec.Move(3000, 1200, 1335, 1095);
    picSpec.setBackColor(0);
    picSpec.setScaleMode(tk::ScaleMode::Pixels);

    picData.Move(480, 2400, 3855, 855);
    picData.setBackColor(0x202020);
    picData.setScaleMode(tk::ScaleMode::Pixels);
    picWaveForm.Move(0, 0, 3855, 855);
    picWaveForm.setBackColor(0x202020);
    picWaveForm.setScaleMode(tk::ScaleMode::Pixels);

    // The pitch slider runs from -100 to 100 and starts at 0.
    sldPitch.ReadProperties(tk::PropertyBag{{"SliderIcon", storedPicture(deckmora::resources::kPitchThumb)},
                                            {"RailPicture", storedPicture(deckmora::resources::kPitchRail)},
                                            {"RailStyle", 99},
                                            {"BackColor", 0xCECECELL},
                                            {"Min", -100},
                                            {"Max", 100},
                                            {"Value", 0}});
    sldPitch.Move(4680, 720, 465, 3300);
    sldPitch.setToolTipText("Pitch Adjustment");
    place(lblPitchPlus, "+", 5190, 720, 255, 255, 0, tk::Font{"Tahoma", 9.75, true, false, false},
          tk::vbCenter);
    place(lblPitchMinus, "-", 5190, 3765, 255, 255, 0, tk::Font{"Tahoma", 9.75, true, false, false},
          tk::vbCenter);
    // The mark lies at the slider's middle: 720 + 3300 / 2 = 2370. The centre-pitch button above
    // it spans 2280..2460, so it is centred on the same 2370.
    lnCentreMark.setPoints(5175, 2370, 5430, 2370);
    lnCentreMark.setBorderWidth(3);
    lnCentreMark.setBorderColor(tk::RGB(0, 255, 0));
    butImgCenterPitch.Move(5160, 2280, 285, 180);

    // Four large buttons in a row, 840 apart; the four small seek buttons form a two-by-two block
    // to their right.
    butImgPlay.Move(240, 3600, 825, 555);
    butImgCue.Move(1080, 3600, 825, 555);
    butImgCueIn.Move(1920, 3600, 825, 555);
    butImgCueOut.Move(2760, 3600, 825, 555);
    butImgRew.Move(3600, 3600, 405, 270);
    butImgFF.Move(4010, 3600, 405, 270);
    butImgToStart.Move(3600, 3880, 405, 270);
    butImageToEnd.Move(4010, 3880, 405, 270);
    butImgCue.setToolTipText("Moves the play cursor to the cue point at the selected index.");
    butImgCueIn.setToolTipText(
        "Set the 'Cue In' point. The 'Cue In' point marks the part of the track you want to start on when "
        "mixing.");
    butImgCueOut.setToolTipText(
        "Set the 'Cue Out' point. The 'Cue Out' point marks the point at which the other player begins "
        "playing its loaded track.");

    // Two halves, each 1245 wide, each with a caption and a minus, index, plus row beneath.
    Picture2.Move(240, 4200, 2490, 450);
    Picture2.setBackColor(0);
    place(lblCueInIndexCaption, "Cue  In  Index", 0, 15, 1245, 195, kCaptionText, kSmallBoldFont,
          tk::vbCenter);
    butImgCueInIndexDec.Move(240, 225, 240, 210);
    // applyTrackData reads lblCueOutIndex's caption as a number and limits it to 1..10, so its
    // text must stay a plain number.
    place(lblCueInIndex, "1", 480, 225, 285, 195, 0xC0C000, kSmallFont, tk::vbCenter);
    butImgCueInIndexInc.Move(765, 225, 240, 210);
    place(lblCueOutIndexCaption, "Cue Out Index", 1245, 15, 1245, 195, kCaptionText, kSmallBoldFont,
          tk::vbCenter);
    butImgCueOutIndexDec.Move(1485, 225, 240, 210);
    place(lblCueOutIndex, "1", 1725, 225, 285, 195, 0xC0C000, kSmallFont, tk::vbCenter);
    butImgCueOutIndexInc.Move(2010, 225, 240, 210);
    butImgCueInIndexDec.setToolTipText("Decrement the cue in index.");
    butImgCueInIndexInc.setToolTipText("Increment the cue in index.");
    butImgCueOutIndexDec.setToolTipText("Decrement the cue out trigger index.");
    butImgCueOutIndexInc.setToolTipText("Increment the cue out trigger index.");

    // Pitch strip laid out like the cue index strip; range and pitch readouts start at "8" and
    // "0.0".
    Picture3.Move(2760, 4200, 2490, 450);
    Picture3.setBackColor(0);
    place(lblPitchRangeCaption, "Pitch Range %", 0, 15, 1245, 195, kCaptionText, kSmallBoldFont,
          tk::vbCenter);
    butImgPitchRangeDown.Move(180, 225, 240, 210);
    place(lblPitchRange, "8", 420, 225, 405, 195, kInfoText, kSmallBoldFont, tk::vbCenter);
    butImgPitchRangeUp.Move(825, 225, 240, 210);
    place(lblPitchCaption, "Pitch %", 1245, 15, 1245, 195, kCaptionText, kSmallBoldFont, tk::vbCenter);
    butImgPitchDown.Move(1305, 225, 240, 210);
    place(lblPitch, "0.0", 1545, 225, 705, 195, kInfoText, kSmallBoldFont, tk::vbCenter);
    butImgPitchUp.Move(2250, 225, 240, 210);
    butImgPitchRangeDown.setToolTipText(
        "Decrement the pitch range. Results in limited frequency flexibility but increases accuracy.");
    butImgPitchRangeUp.setToolTipText(
        "Increment the pitch range. Results in increased frequency flexibility but decreases accuracy.");
    butImgPitchDown.setToolTipText("Decrement the pitch.");
    butImgPitchUp.setToolTipText("Increment the pitch.");

    // Until its first press each button shows its normal picture.
    PictureButton(butImgPlay, pictures::kPlayPause).showNormal();
    PictureButton(butImgCue, pictures::kCue).showNormal();
    PictureButton(butImgCueIn, pictures::kCueIn).showNormal();
    PictureButton(butImgCueOut, pictures::kCueOut).showNormal();
    PictureButton(butImgRew, pictures::kRewind).showNormal();
    PictureButton(butImgFF, pictures::kFastForward).showNormal();
    PictureButton(butImgToStart, pictures::kToStart).showNormal();
    PictureButton(butImageToEnd, pictures::kToEnd).showNormal();
    PictureButton(butImgCueInIndexDec, pictures::kMinus).showNormal();
    PictureButton(butImgCueInIndexInc, pictures::kPlus).showNormal();
    PictureButton(butImgCueOutIndexDec, pictures::kMinus).showNormal();
    PictureButton(butImgCueOutIndexInc, pictures::kPlus).showNormal();
    PictureButton(butImgPitchRangeDown, pictures::kMinus).showNormal();
    PictureButton(butImgPitchRangeUp, pictures::kPlus).showNormal();
    PictureButton(butImgPitchDown, pictures::kMinus).showNormal();
    PictureButton(butImgPitchUp, pictures::kPlus).showNormal();

    // The position bar draws in pixels and does not keep its drawing as a persistent image.
    picPosition.Move(240, 4680, 5015, 180);
    picPosition.setBackColor(0);
    picPosition.setScaleMode(tk::ScaleMode::Pixels);
    picPosition.setAutoRedraw(false);

    // Both arrays pair by index. Buttons step 360 down but are 375 high, so neighbours overlap by
    // 15: i = 4 gives y = 4890 + 1440 = 6330.
    ctrl_SkinableButton* pageButtons[] = {&butOptions, &butEQ, &butFlange, &butDelay, &butReverb};
    const char* pageCaptions[] = {"Options", "EQ", "Flange", "Delay", "Reverb"};
    for (int i = 0; i < 5; ++i) {
        pageButtons[i]->ReadProperties(tk::PropertyBag{{"caption", std::string(pageCaptions[i])}});
        pageButtons[i]->Move(210, 4890 + 360 * i, 855, 375);
    }
    // The pages' rectangle (1200, 5010) lies 120 inside this panel's corner (1080, 4890).
    panelXtra.ReadProperties(tk::PropertyBag{{"backcolor", static_cast<long long>(kPageBack)}});
    panelXtra.Move(1080, 4890, 4215, 1815);
}

// Must run before connectEvents: this fills sldEQ, whose pointers connectEvents loops over to wire
// the EQ sliders.
void frmPlayer::buildOptionPages() {
    placePage(picOptions);
    place(lblBrakeSpeedCaption, "Brake Speed", 60, 15, 1080, 195, kPageText, kSmallBoldFont);
    place(lblBrakeSpeed, "(0 sec)", 1140, 15, 720, 195, kPageText, kSmallFont);
    // Brake slider 0..100 starting at 0, matching its "(0 sec)" label; fade slider 5..25 starting
    // at 10, matching "(10 sec)".
    sldBrakeSpeed.ReadProperties(
        tk::PropertyBag{{"SliderIcon", storedPicture(deckmora::resources::kSpeedThumb)},
                        {"RailPicture", storedPicture(deckmora::resources::kSpeedRail)},
                        {"RailStyle", 99},
                        {"BackColor", static_cast<long long>(kPageBack)},
                        {"Orientation", 0},
                        {"Min", 0},
                        {"Max", 100},
                        {"Value", 0}});
    sldBrakeSpeed.Move(60, 210, 1710, 255);
    place(lblFadeSpeedCaption, "Fade Speed", 60, 465, 1080, 195, kPageText, kSmallBoldFont);
    place(lblFadeSpeed, "(10 sec)", 1140, 465, 720, 195, kPageText, kSmallFont);
    sldFadeSpeed.ReadProperties(
        tk::PropertyBag{{"SliderIcon", storedPicture(deckmora::resources::kSpeedThumb)},
                        {"RailPicture", storedPicture(deckmora::resources::kSpeedRail)},
                        {"RailStyle", 99},
                        {"BackColor", static_cast<long long>(kPageBack)},
                        {"Orientation", 0},
                        {"Min", 5},
                        {"Max", 25},
                        {"Value", 10}});
    sldFadeSpeed.Move(60, 660, 1710, 255);
    place(lblAnchorPitch, "Anchor Pitch OFF", 2400, 1155, 1515, 195, kCaptionText, kSmallBoldFont);
    // The pan knob is set here rather than through place: it hides its value, is 900 high rather
    // than 990, and has the "L R" legend placed beneath it.
    knobPan.ReadProperties(
        tk::PropertyBag{{"value", std::string("50")}, {"showValue", false}, {"title", "Pan"}});
    knobPan.Move(3300, 0, 615, 900);
    place(lblPanLegend, "L        R", 3300, 735, 615, 195, kPageText, kSmallFont, tk::vbCenter);
    // Start states: cue-out trigger and waveform-drag mute off, auto fade and BPM estimate on.
    place(chkEnableCueOut, "Enable Cue Out Trigger", 30, 930, 2325, false);
    place(chkAutoFadeCueOut, "Auto Fade On Cue Out", 30, 1140, 2325, true);
    place(chkEstimateBPM, "Estimate BPM", 2400, 930, 1515, true);
    place(chkMuteDrag, "Mute On Waveform Drag", 30, 1350, 2325, false);

    placePage(picEQ);
    // EQ starts applied with every band at 0.
    place(chkApplyEQ, "Apply EQ", 60, 60, 780, true);
    vexSlider* eq[] = {&sldEQ1, &sldEQ2, &sldEQ3, &sldEQ4, &sldEQ5,
                       &sldEQ6, &sldEQ7, &sldEQ8, &sldEQ9, &sldEQ10};
    // Captions pair with sliders by index. Slider i sits at 840 + 240 * i, its 300-wide label at
    // 800 + 240 * i; for i = 0 the centres are 952.5 and 950.
    const char* bands[] = {"80", "120", "300", "500", "700", "1.5 k", "3", "5", "9", "15"};
    for (int i = 0; i < 10; ++i) {
        sldEQ[i] = eq[i];
        eq[i]->ReadProperties(tk::PropertyBag{{"SliderIcon", storedPicture(deckmora::resources::kEqThumb)},
                                              {"RailPicture", storedPicture(deckmora::resources::kEqRail)},
                                              {"RailStyle", 99},
                                              {"BackColor", static_cast<long long>(kPageBack)},
                                              {"Min", -15},
                                              {"Max", 15},
                                              {"Value", 0}});
        eq[i]->Move(840 + 240 * i, 170, 225, 1260);
        // The band labels are created at run time, owned by lblEQBand and parented to picEQ.
        lblEQBand[i] = std::make_unique<tk::Label>(&picEQ);
        place(*lblEQBand[i], bands[i], 800 + 240 * i, 1425, 300, 150, kPageText,
              tk::Font{"Tahoma", 5.25, false, false, false}, tk::vbCenter);
    }
    // Both marks lie at y = 800, the rail's middle (170 + 1260 / 2), where 0 of the -15..15 range
    // sits.
    lnEQZeroLeft.setPoints(690, 800, 810, 800);
    lnEQZeroLeft.setBorderColor(kPageText);
    lnEQZeroRight.setPoints(3090, 800, 3210, 800);
    lnEQZeroRight.setBorderColor(kPageText);
    placeDisabledLabel(lblEQDisabled, 60, 420, 750, 900);
    lblEQDisabled.setWordWrap(true);

    placePage(picFlange);
    // Knobs step 780 across. updateFlanger divides Freq by 10 and Delay by 25, so the start values
    // 2 and 100 mean 0.2 Hz and 4 ms.
    place(chkApplyFlange, "Apply Flange", 60, 60, 1380, false);
    place(knbFlangeDryWet, "Dry-Wet", 100, 60, 450);
    place(knbFlangeDepth, "Depth", 100, 840, 450);
    place(knbFlangeFeedback, "Feedbk", 50, 1620, 450);
    place(knbFlangeFreq, "Freq", 2, 2400, 450);
    place(knbFlangeDelay, "Delay", 100, 3180, 450);
    placeDisabledLabel(lblFlangeDisabled, 1500, 60, 2400, 195);

    placePage(picDelay);
    place(chkApplyDelay, "Apply Delay", 60, 60, 1380, false);
    place(knbDelayDryWet, "Dry-Wet", 50, 60, 450);
    // knbDelayLength carries the title "Feedbk" and starts at 15; the Delay page's updateDelay
    // sends it as the echo's second value.
    place(knbDelayLength, "Feedbk", 15, 840, 450);
    place(chkPanDelay, "Pan Delay", 1620, 480, 1200, false);
    // TAP is placed like a label; the opaque back style lets butTap_Click's back-colour changes
    // show while timing runs.
    place(butTap, "TAP", 1620, 780, 900, 495, 0, tk::Font{"Tahoma", 14.25, true, false, false}, tk::vbCenter);
    butTap.setBackStyle(tk::vbOpaque);
    place(lblSyncBPM, "Sync with BPM", 2640, 900, 1260, 195, kPageText,
          tk::Font{"Tahoma", 6.75, false, false, true});
    place(lblDelay, "Delay: 150 ms", 1620, 1335, 2220, 195, 0xC0C0C0, kSmallFont, tk::vbCenter);
    placeDisabledLabel(lblDelayDisabled, 1500, 60, 2400, 195);

    placePage(picReverb);
    place(chkApplyReverb, "Apply Reverb", 60, 60, 1380, false);
    // Through updateReverb the start values mean gain 0 dB, mix -10 dB, time 85 * 30 + 1 = 2551 ms
    // and ratio 0.15.
    place(knbReverbGain, "Gain dB", 0, 60, 450);
    place(knbReverbMix, "Mix dB", 10, 840, 450);
    place(knbReverbTime, "Time", 85, 1620, 450);
    place(knbReverbRatio, "Ratio", 15, 2400, 450);
    placeDisabledLabel(lblReverbDisabled, 1500, 60, 2400, 195);

    // One page at a time; the Options page first.
    picEQ.setVisible(false);
    picFlange.setVisible(false);
    picDelay.setVisible(false);
    picReverb.setVisible(false);
}

void frmPlayer::connectEvents() {
    // A move of the track streams wakes the position displays.
    trackStreams.onMoved = [this] { wakePositionDisplays(); };
    knobPan.onValueChanged = [this](std::int16_t v) { knobPan_valueChanged(v); };
    sldPitch.onValueChanged = [this] { sldPitch_valueChanged(); };
    chkEstimateBPM.onClick = [this] { tmrBPM.wake(); };
    sldPitch.onMouseUp = [this](std::int16_t) { sldPitch_MouseUp(); };
    sldBrakeSpeed.onValueChanged = [this] { sldBrakeSpeed_valueChanged(); };
    sldFadeSpeed.onValueChanged = [this] { sldFadeSpeed_valueChanged(); };
    // Any one EQ slider's change makes setEQ send all ten gains together.
    for (vexSlider* s : sldEQ) s->onValueChanged = [this] { setEQ(); };

    // Picture buttons react to any mouse button.
    butImgPlay.onMouseDown = [this](int, int, float x, float y) { butImgPlay_MouseDown(x, y); };
    // Seek buttons act on press and release; the pitch and range buttons below act on press, and
    // their release only restores the normal picture.
    butImgRew.onMouseDown = [this](int, int, float x, float y) { butImgRew_MouseDown(x, y); };
    butImgRew.onMouseUp = [this](int, int, float, float) { butImgRew_MouseUp(); };
    butImgFF.onMouseDown = [this](int, int, float x, float y) { butImgFF_MouseDown(x, y); };
    butImgFF.onMouseUp = [this](int, int, float, float) { butImgFF_MouseUp(); };
    butImgToStart.onMouseDown = [this](int, int, float x, float y) { butImgToStart_MouseDown(x, y); };
    butImgToStart.onMouseUp = [this](int, int, float, float) { butImgToStart_MouseUp(); };
    butImageToEnd.onMouseDown = [this](int, int, float x, float y) { butImageToEnd_MouseDown(x, y); };
    butImageToEnd.onMouseUp = [this](int, int, float, float) { butImageToEnd_MouseUp(); };
    butImgPitchUp.onMouseDown = [this](int, int, float x, float y) { butImgPitchUp_MouseDown(x, y); };
    butImgPitchUp.onMouseUp = [this](int, int, float, float) {
        PictureButton(butImgPitchUp, pictures::kPlus).showNormal();
    };
    butImgPitchDown.onMouseDown = [this](int, int, float x, float y) { butImgPitchDown_MouseDown(x, y); };
    butImgPitchDown.onMouseUp = [this](int, int, float, float) {
        PictureButton(butImgPitchDown, pictures::kMinus).showNormal();
    };
    butImgPitchRangeUp.onMouseDown = [this](int, int, float x, float y) {
        butImgPitchRangeUp_MouseDown(x, y);
    };
    butImgPitchRangeUp.onMouseUp = [this](int, int, float, float) {
        PictureButton(butImgPitchRangeUp, pictures::kPlus).showNormal();
    };
    butImgPitchRangeDown.onMouseDown = [this](int, int, float x, float y) {
        butImgPitchRangeDown_MouseDown(x, y);
    };
    butImgPitchRangeDown.onMouseUp = [this](int, int, float, float) {
        PictureButton(butImgPitchRangeDown, pictures::kMinus).showNormal();
    };
    butImgCenterPitch.onClick = [this] { butImgCenterPitch_Click(); };
    // Both boxes route drops to one handler, since the waveform covers the data box and takes the
    // drops there.
    picData.onDragDrop = [this](tk::Control& source, float, float) { picData_DragDrop(source); };
    picWaveForm.onDragDrop = [this](tk::Control& source, float, float) { picData_DragDrop(source); };
    lblAnchorPitch.onClick = [this] { lblAnchorPitch_Click(); };

    tmrCueOut.onTimer = [this] { tmrCueOut_Timer(); };
    // The cue-out timer asks automationQuietMs how long to hold off.
    tmrCueOut.quietFor = [this] { return automationQuietMs(); };
    tmrBPM.onTimer = [this] { tmrBPM_Timer(); };
    tmrScan.onTimer = [this] { tmrScan_Timer(); };
    tmrSpec.onTimer = [this] { tmrSpec_Timer(); };
    tmrSyncChan.onTimer = [this] { tmrSyncChan_Timer(); };
    tmrBreak.onTimer = [this] { tmrBreak_Timer(); };
    tmrWaveForm.onTimer = [this] { tmrWaveForm_Timer(); };
    tmrWaveUpdate.onTimer = [this] { tmrWaveUpdate_Timer(); };
    tmrPosition.onTimer = [this] { tmrPosition_Timer(); };
    tmrFlashLock.onTimer = [this] { tmrFlashLock_Timer(); };
    // The displays' timers, the tempo, the re-alignment and the waveform build sample what they
    // show: on the toolkit's clock the two decks' (and the mixer's) ticks share wake-ups.
    for (tk::Timer* t : {&tmrBPM, &tmrSpec, &tmrSyncChan, &tmrWaveForm, &tmrWaveUpdate, &tmrPosition})
        t->setOnClock(true);
}
