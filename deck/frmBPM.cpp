#include "deck/frmBPM.h"

#include <optional>

#include "assets/Resources.h"
#include "controls/PictureButton.h"
#include "deck/BPMMod.h"
#include "deck/TapTempo.h"
#include "deck/frmPlayer.h"
#include "foundation/NumberText.h"
#include "platform/toolkit/AppFolder.h"
#include "platform/toolkit/Error.h"
#include "platform/toolkit/Font.h"
#include "platform/toolkit/InputInjection.h"
#include "platform/toolkit/Picture.h"
#include "platform/toolkit/PropertyBag.h"
#include "platform/toolkit/Round.h"
#include "platform/toolkit/Screen.h"

namespace {
using tk::place;

constexpr tk::Color kCaption = 0xC0C000;
constexpr tk::Color kTempo = 0x00C000;
constexpr tk::Color kCount = 0x0000FF;

}  // namespace

TapState& programTapState() {
    static TapState s;
    return s;
}

frmBPM::frmBPM(TapState& state) : s(state) {
    Move(0, 0, 3540, 2400);
    Move((tk::Screen::Width() - Width()) / 2, (tk::Screen::Height() - Height()) / 2);
    Caption("BPM");
    skinBPM.ReadProperties(tk::PropertyBag{{"Caption", std::string("BPM")}});
    skinBPM.Move(0, 0);
    skinPanel.Move(240, 840, 2055, 855);
    picBPM.Move(360, 960, 1815, 615);
    picBPM.setBackColor(0);
    picBPM.setScaleMode(tk::ScaleMode::Pixels);
    place(Label1, "BPM:", 0, 0, 600, 225, kCaption, tk::Font{"BankGothic Md BT", 8.25, false, false, false});
    place(lblBPM, "000.00", 240, 240, 1500, 360, kTempo,
          tk::Font{"BankGothic Md BT", 14.25, true, false, false});
    for (int i = 0; i < 4; ++i) {
        lblCount[i] = std::make_unique<tk::Label>(&picBPM);
        place(*lblCount[i], std::to_string(i + 1), 600 + 120 * i, 30, 120, 195, kCount,
              tk::Font{"Tahoma", 6.75, true, false, false});
        lblCount[i]->setVisible(false);
    }
    butImgTap.Move(2520, 840, 825, 555);
    butImgReset.Move(2520, 1440, 825, 300);
    butImgOK.Move(1560, 1920, 825, 300);
    butImgCancel.Move(2520, 1920, 825, 300);
    PictureButton(butImgTap, pictures::kTap).showNormal();
    PictureButton(butImgReset, pictures::kReset).showNormal();
    butImgOK.setPicture(tk::LoadPicture(deckmora::resources::kTapOk));
    butImgCancel.setPicture(tk::LoadPicture(deckmora::resources::kTapCancel));

    // The tap and reset buttons answer any mouse button; OK and Cancel a plain click.
    butImgTap.onMouseDown = [this](int, int, float x, float y) { butImgTap_MouseDown(x, y); };
    butImgTap.onMouseUp = [this](int, int, float, float) { butImgTap_MouseUp(); };
    butImgReset.onMouseDown = [this](int, int, float x, float y) { butImgReset_MouseDown(x, y); };
    butImgReset.onMouseUp = [this](int, int, float, float) { butImgReset_MouseUp(); };
    butImgOK.onClick = [this] { butImgOK_Click(); };
    butImgCancel.onClick = [this] { butImgCancel_Click(); };
    tmrBPMCount.onTimer = [this] { tmrBPMCount_Timer(); };
}

frmBPM::~frmBPM() = default;

void frmBPM::Form_Load() {
    skinBPM.setCaption("BPM");
    skinBPM.setSkinPath(tk::appFolder() + "/Skins/Deco");
    skinBPM.setBackColor(0xCECECE);
    skinBPM.setCaptionTop(300);
    skinBPM.setCaptionColor(0);
    // Without its skin the dialog still taps; it only looks plain.
    try {
        skinBPM.LoadSkin(*this);
    } catch (const tk::Error&) {
        // A file of the skin folder is missing or damaged (the start-up's skinning said which):
        // the dialog keeps its plain frame.
    }
    skinPanel.setSkinPath(tk::appFolder() + "/Skins/Deco");
    try {
        skinPanel.Refresh();
    } catch (const tk::Error&) {
        // As for the frame: the panel stays plain.
    }
    s.tapTimedOut = false;
    s.tapRunning = false;
    s.lastTapMs = 0;
    clearIntervals();
}

void frmBPM::Form_Unload(int& /*Cancel*/) {
    tmrBPMCount.setEnabled(false);
}

clsTimer& frmBPM::tapWatch() {
    if (!s.tapWatch) s.tapWatch = std::make_unique<clsTimer>(s.watchSource);
    return *s.tapWatch;
}

void frmBPM::clearIntervals() {
    s.tapIntervals.fill(0);
}

double frmBPM::deckPitch() const {
    const frmPlayer* deck = targetDeck();
    if (deck == nullptr) return 0;
    return numberValue(deck->lblPitch.Caption()).value_or(0);
}

void frmBPM::stepCountLight() {
    for (auto& l : lblCount) l->setVisible(false);
    lblCount[s.beatLight]->setVisible(true);
    s.beatLight = static_cast<std::int16_t>((s.beatLight + 1) % 4);
}

void frmBPM::butImgTap_MouseDown(float X, float Y) {
    clsTimer& watch = tapWatch();
    if (s.tapRunning) {
        const std::int32_t interval = tk::R(watch.Elapsed() - s.lastTapMs);
        s.lastTapMs = tk::R(watch.Elapsed());
        // Two taps within half a millisecond give no interval yet: the tempo stays as it was.
        if (const std::optional<double> mean = taptempo::addInterval(s.tapIntervals, s.tapIndex, interval)) {
            tmrBPMCount.setEnabled(false);
            tmrBPMCount.setEnabled(true);
            tmrBPMCount.setInterval(tk::R(*mean));
            s.tappedBPM = taptempo::tempoAtPitchZero(*mean, deckPitch());
            lblBPM.Caption(formatBPM(s.tappedBPM));
        }
        stepCountLight();
    } else {
        if (s.tapTimedOut) {
            s.lastTapMs = 0;
            clearIntervals();
            watch.EndTimer();
            lblBPM.Caption("000.00");
            watch.StartTimer();
            s.tapRunning = true;
            s.tapTimedOut = false;
            Label1.setVisible(true);
        }
        s.lastTapMs = 0;
        watch.StartTimer();
        s.tapRunning = true;
    }
    PictureButton(butImgTap, pictures::kTap).showPressed();
    tk::injectLeftButtonDown(tk::R(X), tk::R(Y));
}

void frmBPM::butImgTap_MouseUp() {
    PictureButton(butImgTap, pictures::kTap).showNormal();
}

void frmBPM::butImgReset_MouseDown(float X, float Y) {
    PictureButton(butImgReset, pictures::kReset).showPressed();
    tk::injectLeftButtonDown(tk::R(X), tk::R(Y));
}

// The beat timer, the index and the count lights go on as they were.
void frmBPM::butImgReset_MouseUp() {
    s.tapRunning = false;
    s.lastTapMs = 0;
    clearIntervals();
    tapWatch().EndTimer();
    lblBPM.Caption("000.00");
    PictureButton(butImgReset, pictures::kReset).showNormal();
}

// Without a tap for more than two beats the sequence ends; the caption then blinks and the count
// lights go on at the tapped beat.
void frmBPM::tmrBPMCount_Timer() {
    clsTimer& watch = tapWatch();
    if (!taptempo::timedOut(watch.Elapsed(), s.lastTapMs, tmrBPMCount.Interval())) return;
    if (!s.tapTimedOut) {
        s.tapRunning = false;
        s.lastTapMs = 0;
        s.tapIndex = 0;
        clearIntervals();
        watch.EndTimer();
    }
    s.tapTimedOut = true;
    Label1.setVisible(!Label1.Visible());
    stepCountLight();
}

// The tempo goes to the deck locked; ticking the lock box starts the deck's lock lamp.
void frmBPM::butImgOK_Click() {
    frmPlayer* deck = targetDeck();
    if (deck != nullptr) {
        deck->tempo.bpm = s.tappedBPM;
        tickMixerLock();
        deck->lblBPM.Caption(formatBPM(s.tappedBPM));
    }
    Unload();
}

void frmBPM::butImgCancel_Click() {
    Unload();
}
