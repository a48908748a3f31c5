/*
 * Builds the mixer window in code, wires its controls to their handlers, and holds the gain law
 * and the monitor routing. The constructor lays out every control before it attaches any handler,
 * so building the window calls none of them. Every change to a channel fader, the crossfader or
 * the master knob ends in applyMixVolumes, which recomputes both decks' volumes from the controls
 * and pushes them through the deck ports. The monitor knob and adjustMixMode do the same for
 * monitor volumes, reading the main window's mode each time. Form_Load applies both once at start.
 */
#include "mixer/frmMixer.h"

#include <limits>
#include <string>

#include "assets/Resources.h"
#include "controls/PictureButton.h"
#include "foundation/NumberText.h"
#include "platform/toolkit/Font.h"
#include "platform/toolkit/Picture.h"
#include "platform/toolkit/PropertyBag.h"
#include "platform/toolkit/Round.h"

namespace {
using tk::place;

constexpr tk::Color kPanelBack = 0x404040;
constexpr tk::Color kAutoBack = 0x808080;
constexpr tk::Color kStateText = 0x0000C0;
constexpr tk::Color kCaptionText = 0xC0C0C0;
constexpr tk::Color kFaderText = 0x303030;  // on the light skin around the faders

const tk::Font kSmall{"Tahoma", 6.75, false, false, false};
const tk::Font kSmallBold{"Tahoma", 6.75, true, false, false};
const tk::Font kState{"BankGothic Md BT", 8.25, true, false, false};

// The check boxes' own placer: a fixed height of 255 and light text on the given background. The
// labels use the tk::place overloads brought in above, which take their own height.
void place(tk::CheckBox& c, const std::string& caption, double x, double y, double w, tk::Color back,
           const tk::Font& font) {
    c.Move(x, y, w, 255);
    c.Caption(caption);
    c.setBackColor(back);
    c.setForeColor(0xE0E0E0);
    c.setFont(font);
}

// Seconds in a time box to milliseconds: the locale's number rules, nearest whole number with
// halves to even; anything that is not a number in range gives 1000.
std::int32_t secondsText(const std::string& text) {
    const auto v = numberValue(text);
    if (!v) return 1000;
    // The seconds are rounded before scaling, so fractions are lost: "2.5" gives 2000 ms, "3.5"
    // gives 4000 ms and the default "5" gives 5000 ms.
    const double ms = tk::roundHalfEven(*v) * 1000;
    // A product beyond 32-bit range falls back to 1000 instead of reaching the cast below.
    if (ms > std::numeric_limits<std::int32_t>::max() || ms < std::numeric_limits<std::int32_t>::min())
        return 1000;
    return static_cast<std::int32_t>(ms);
}

}  // namespace

frmMixer::frmMixer() {
    // Layout comes before wiring, so the starting values set while building (faders 200,
    // crossfader 0, knobs 50 and 75) run none of this window's handlers and push no volumes.
    buildWindow();
    connectEvents();
}

frmMixer::~frmMixer() = default;

void frmMixer::buildWindow() {
    Move(0, 0, 4110, 6855);
    setScaleMode(tk::ScaleMode::Pixels);
    Caption("Mixer");
    setPicture(tk::LoadPicture(deckmora::resources::kMixerBackground));

    skinMixer.ReadProperties(
        tk::PropertyBag{{"Caption", "Mixer"}, {"MaximizeBtn", false}, {"MinimizeBtn", false}});
    skinMixer.Move(0, 0);
    panelMixerTop.ReadProperties(tk::PropertyBag{{"backcolor", static_cast<long long>(kPanelBack)}});
    panelMixerTop.Move(240, 720, 3615, 2490);
    panLevels.Move(840, 3720, 2415, 2295);

    picMixer.Move(360, 840, 3375, 2250);
    picMixer.setBackColor(kPanelBack);
    knbMonVol.ReadProperties(tk::PropertyBag{{"value", "50"}, {"title", "Monitor"}});
    knbMonVol.Move(1800, 1200, 735, 805);
    knbMonVol.setToolTipText("Monitor Mix");
    knbMasterVol.ReadProperties(tk::PropertyBag{{"value", "75"}, {"title", "Master"}});
    knbMasterVol.Move(2640, 1200, 615, 975);
    knbMasterVol.setToolTipText("Master Volume");
    // The "1 … 2" caption under the monitor knob: higher knob values give deck 2 more monitor
    // volume. adjustMixMode hides the caption together with the knob.
    place(lblMon12, "1         2", 1830, 2000, 615, 255, kCaptionText, kSmall);

    // Automatic mixing across the top of the knob panel; each time box at the right end of its row.
    picAutoMix.Move(60, 60, 3255, 1080);
    picAutoMix.setBackColor(kAutoBack);
    place(chkAutoMix, "Auto Mix: Blendique", 60, 45, 3135, kAutoBack, kSmallBold);
    place(lblOverlapTime, "    Overlap Time", 0, 405, 1260, 195, 0xFFFFFF, kSmallBold);
    lblOverlapTime.setWordWrap(false);
    place(lblOverlapNote, "(seconds to end)", 1260, 405, 1320, 195, 0xFFFFFF, kSmall);
    txtOverlapTime.Move(2715, 360, 480, 285);
    txtOverlapTime.setFont(kSmall);
    // Both time boxes start at 5, which getOverlapTime and getFadeTime read as 5000 ms.
    txtOverlapTime.setText("5");
    place(lblFadeSpeed, "    X-Fade Speed", 0, 750, 1260, 195, 0xFFFFFF, kSmallBold);
    lblFadeSpeed.setWordWrap(false);
    place(lblFadeNote, "(seconds to fade)", 1260, 750, 1320, 195, 0xFFFFFF, kSmall);
    txtFadeSpeed.Move(2715, 705, 480, 285);
    txtFadeSpeed.setFont(kSmall);
    txtFadeSpeed.setText("5");
    // Each deck's lock box above its row of beat lamps.
    place(chkLockBPM1, "Lock BPM 1", 360, 1120, 1380, kPanelBack, kSmallBold);
    chkLockBPM1.setToolTipText("Lock BPM in Player 1");
    place(chkLockBPM2, "Lock BPM 2", 360, 1650, 1380, kPanelBack, kSmallBold);
    chkLockBPM2.setToolTipText("Lock BPM in Player 2");

    // Beat pictures and lamps; the beat picture lies under its deck's four lamps.
    for (std::size_t i = 0; i < imgCirc.size(); ++i) {
        imgCirc[i].Move(0, 0, 1020, 270);
        imgCirc[i].setPicture(tk::LoadPicture(deckmora::resources::kBeatCirc[i]));
        imgCirc[i].setVisible(false);
    }
    imgBPMCirc_1a.Move(360, 1395, 1020, 270);
    imgBPMCirc_2a.Move(360, 1940, 1020, 270);
    for (tk::Image* c : {&imgBPMCirc_1a, &imgBPMCirc_2a}) {
        c->setPicture(tk::LoadPicture(deckmora::resources::kBeatCirc[0]));
        c->setToolTipText("BPM Monitor");
    }
    // Lamps step 240 across from x 360 but are 255 wide, so neighbours overlap by 15. Deck 2's row
    // sits 540 below deck 1's.
    for (int i = 0; i < 4; ++i) {
        imgBPM_1a[i].Move(360 + 240 * i, 1380, 255, 255);
        imgBPM_2a[i].Move(360 + 240 * i, 1920, 255, 255);
    }
    imgBPMOff.Move(240, 2040, 225, 225);
    imgBPMOff.setPicture(tk::LoadPicture(deckmora::resources::kLampOff));
    imgBPMOff.setVisible(false);

    const tk::Picture faderThumb = tk::LoadPicture(deckmora::resources::kFaderThumb);
    const tk::Picture faderRail = tk::LoadPicture(deckmora::resources::kFaderRail);
    // Both channel faders share one thumb and rail picture, run 0..255 and start at 200, the value
    // applyMixVolumes scales by the master and crossfader factors.
    for (vexSlider* s : {&sldUpFaderCh1, &sldUpFaderCh2}) {
        s->ReadProperties(tk::PropertyBag{{"SliderIcon", faderThumb},
                                          {"RailPicture", faderRail},
                                          {"Orientation", 1},
                                          {"RailStyle", 99},
                                          {"Min", 0},
                                          {"Max", 255},
                                          {"Value", 200}});
    }
    sldUpFaderCh1.Move(285, 3720, 465, 2265);
    sldUpFaderCh2.Move(3330, 3720, 465, 2265);
    place(lblVol1, "Vol 1", 225, 5985, 585, 195, kFaderText, kSmallBold, tk::vbCenter);
    place(lblVol2, "Vol 2", 3270, 5985, 585, 195, kFaderText, kSmallBold, tk::vbCenter);

    // The crossfader runs -100..100, the same ends as fades::kXFaderDeck1 and kXFaderDeck2, so a
    // crossfade sweep covers its whole rail. At 0 neither deck is cut.
    sldXFader.ReadProperties(
        tk::PropertyBag{{"SliderIcon", tk::LoadPicture(deckmora::resources::kXFaderThumb)},
                        {"RailPicture", tk::LoadPicture(deckmora::resources::kXFaderRail)},
                        {"Orientation", 0},
                        {"RailStyle", 99},
                        {"Min", -100},
                        {"Max", 100},
                        {"Value", 0}});
    sldXFader.Move(960, 6120, 2070, 465);

    // Fade-out buttons over the channel faders, the two sync buttons between them.
    butImgFade1.Move(240, 3330, 555, 300);
    butImgFade2.Move(3285, 3330, 555, 300);
    butImgSync1To2.Move(1440, 3330, 615, 300);
    butImgSync2To1.Move(2055, 3330, 615, 300);
    // Temporary PictureButton wrappers set each button's resting picture; the fade handlers swap
    // the picture the same way.
    PictureButton(butImgFade1, pictures::kFade).showNormal();
    PictureButton(butImgFade2, pictures::kFade).showNormal();
    PictureButton(butImgSync1To2, pictures::kSyncRight).showNormal();
    PictureButton(butImgSync2To1, pictures::kSyncLeft).showNormal();

    // Channel level meters: a pre-lit picture masked from the top down to each level.
    picLevels.Move(1080, 3960, 1095, 1815);
    picLevels.setScaleMode(tk::ScaleMode::Pixels);
    picLevels.setBackColor(0);
    picLevels.setPicture(tk::LoadPicture(deckmora::resources::kLevelBackground));
    picLevels.setToolTipText("Channel Levels");

    // The small status panel beside the level meters.
    picBorder.Move(2280, 3960, 735, 1815);
    picBorder.setBackColor(0x808000);
    picInf0.Move(60, 60, 615, 1695);
    picInf0.setBackColor(0);
    place(lblMonCaption, "mon", 0, 60, 615, 195, kCaptionText, kSmallBold, tk::vbCenter);
    place(lblMon, "off", 0, 240, 615, 225, kStateText, kState, tk::vbCenter);
    place(lblAutoCaption, "auto", 0, 480, 615, 195, kCaptionText, kSmallBold, tk::vbCenter);
    place(lblAuto, "off", 0, 660, 615, 225, kStateText, kState, tk::vbCenter);
    picMasterLevel.Move(0, 930, 615, 765);
    picMasterLevel.setScaleMode(tk::ScaleMode::Pixels);
    picMasterLevel.setBackColor(0x400000);
    picMasterLevel.setToolTipText("Master Levels");
}

void frmMixer::connectEvents() {
    // A click on the crossfader re-applies volumes too, so a click that leaves the value unchanged
    // still pushes both decks' volumes again.
    sldXFader.onClick = [this] { sldXFader_Click(); };
    sldXFader.onValueChanged = [this] { sldXFader_valueChanged(); };
    sldUpFaderCh1.onValueChanged = [this] { sldUpFaderCh1_valueChanged(); };
    sldUpFaderCh2.onValueChanged = [this] { sldUpFaderCh2_valueChanged(); };
    // Knob handlers receive the knob's value, but the master handler ignores it because
    // applyMixVolumes reads the knob itself.
    knbMasterVol.onValueChanged = [this](std::int16_t v) { knbMasterVol_valueChanged(v); };
    knbMonVol.onValueChanged = [this](std::int16_t v) { knbMonVol_valueChanged(v); };
    chkAutoMix.onClick = [this] { chkAutoMix_Click(); };
    chkLockBPM1.onClick = [this] { chkLockBPM1_Click(); };
    chkLockBPM2.onClick = [this] { chkLockBPM2_Click(); };
    // Both time boxes share one key handler. Shift is not passed on, and KeyCode goes by reference
    // so the handler can swallow the key.
    txtOverlapTime.onKeyDown = [this](int& KeyCode, int /*Shift*/) {
        timeBox_KeyDown(txtOverlapTime, KeyCode);
    };
    txtFadeSpeed.onKeyDown = [this](int& KeyCode, int /*Shift*/) { timeBox_KeyDown(txtFadeSpeed, KeyCode); };
    tmrFade.onTimer = [this] { tmrFade_Timer(); };
    tmrFade1.onTimer = [this] { tmrFade1_Timer(); };
    tmrFade2.onTimer = [this] { tmrFade2_Timer(); };
    tmrLevels.onTimer = [this] { tmrLevels_Timer(); };
    tmrLevels.setOnClock(true);  // the meters sample the levels: their ticks may share wake-ups
    // The mixer's picture buttons act on any mouse button and inject no press.
    butImgFade1.onMouseDown = [this](int, int, float, float) { butImgFade1_MouseDown(); };
    butImgFade2.onMouseDown = [this](int, int, float, float) { butImgFade2_MouseDown(); };
    butImgSync1To2.onMouseDown = [this](int, int, float, float) { butImgSync1To2_MouseDown(); };
    butImgSync1To2.onMouseUp = [this](int, int, float, float) { butImgSync1To2_MouseUp(); };
    butImgSync2To1.onMouseDown = [this](int, int, float, float) { butImgSync2To1_MouseDown(); };
    butImgSync2To1.onMouseUp = [this](int, int, float, float) { butImgSync2To1_MouseUp(); };
}

void frmMixer::Form_Load() {
    brushBlack = tk::RGB(0, 0, 0);
    brushMaster = tk::RGB(0, 128, 128);
    // Pushes both decks' output volumes once at load, then sets the monitor volumes and the
    // monitor display from the main window's mode.
    knbMasterVol_valueChanged(static_cast<std::int16_t>(knbMasterVol.value()));
    adjustMixMode();
}

// Closing the mixer closes the program; the exit does not come back.
void frmMixer::Form_Unload(int& /*Cancel*/) {
    mainExit();
}

void frmMixer::applyMixVolumes() {
    // The crossfader only ever cuts the deck on the far side. x = 50 gives f1 = 50 and f2 = 100; x
    // = -30 gives f1 = 100 and f2 = 70; at 0 both are 100.
    const double x = sldXFader.value();
    double f1 = 100;
    double f2 = 100;
    if (x > 0)
        f1 = 100 - x;
    else
        f2 = x + 100;
    const double master = knbMasterVol.value();
    // Volume = fader / 10000 × master × factor. Fader 200, master 75 and factor 100 give 150; with
    // x = 50, deck 1 drops to 75 while deck 2 stays at 150.
    const auto vol1 = static_cast<std::int16_t>(tk::R(((sldUpFaderCh1.value() / 10000.0) * master) * f1));
    const auto vol2 = static_cast<std::int16_t>(tk::R(((sldUpFaderCh2.value() / 10000.0) * master) * f2));
    deckSetVolume(1, vol1);
    deckSetVolume(2, vol2);
}

void frmMixer::setVolume() {
    // Each of these runs applyMixVolumes, which sets both decks.
    sldUpFaderCh1_valueChanged();
    sldUpFaderCh2_valueChanged();
}

void frmMixer::sldXFader_Click() {
    applyMixVolumes();
}
void frmMixer::sldXFader_valueChanged() {
    applyMixVolumes();
}
void frmMixer::sldUpFaderCh1_valueChanged() {
    applyMixVolumes();
}
void frmMixer::sldUpFaderCh2_valueChanged() {
    applyMixVolumes();
}

void frmMixer::knbMasterVol_valueChanged(std::int16_t /*value*/) {
    sldUpFaderCh1_valueChanged();
    sldUpFaderCh2_valueChanged();
}

void frmMixer::knbMonVol_valueChanged(std::int16_t value) {
    // Without the main window there is no monitor mode to read, so no monitor volume is pushed.
    if (!hasMain()) return;
    std::int16_t mon1 = 0;
    std::int16_t mon2 = 0;
    // There are three cases. Monitor off pushes 0 to both decks. Dual splits by the knob, so a
    // knob value of 20 gives deck 1 204 and deck 2 51. Any other mode returns before pushing,
    // leaving the decks' monitor volumes as they were.
    if (mainMonitorOff()) {
        // both stay 0
    } else if (mainMonitorDual()) {
        // 2.55 maps the knob's 0..100 onto 0..255, so the two shares add up to 255 within
        // rounding.
        mon1 = static_cast<std::int16_t>(tk::R(255 - value * 2.55));
        mon2 = static_cast<std::int16_t>(tk::R(value * 2.55));
    } else {
        return;
    }
    deckSetMonVolume(1, mon1);
    deckSetMonVolume(2, mon2);
}

void frmMixer::adjustMixMode() {
    // Off hides the knob and its 1/2 caption and zeroes both monitor volumes directly, without
    // going through knbMonVol_valueChanged.
    if (mainMonitorOff()) {
        knbMonVol.setVisible(false);
        deckSetMonVolume(1, 0);
        deckSetMonVolume(2, 0);
        lblMon12.setVisible(false);
        lblMon.Caption("off");
        return;
    }
    knbMonVol.setVisible(true);
    lblMon12.setVisible(true);
    // Otherwise the knob's current value is replayed through its handler. That pushes the dual
    // split in dual mode and nothing in any other mode.
    knbMonVol_valueChanged(static_cast<std::int16_t>(knbMonVol.value()));
    lblMon.Caption("on");
}

std::int32_t frmMixer::getFadeTime() const {
    // Read on each call, so a new crossfade takes whatever the box holds at that moment.
    return secondsText(txtFadeSpeed.Text());
}
std::int32_t frmMixer::getOverlapTime() const {
    return secondsText(txtOverlapTime.Text());
}

std::array<tk::Image, 4>& frmMixer::beatLamps(int deck) {
    return deck == 1 ? imgBPM_1a : imgBPM_2a;
}

tk::Image& frmMixer::beatCircle(int deck) {
    return deck == 1 ? imgBPMCirc_1a : imgBPMCirc_2a;
}
