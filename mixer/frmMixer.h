#pragma once
// The mixer window: decides how loud each deck plays. The two channel faders, the crossfader and
// the master knob give the decks' output volumes (the gain law); the monitor knob and the monitor
// mode chosen in the main window give their monitor volumes. The mixer keeps no volume of its own:
// it computes them and pushes them to the decks whenever an input changes.
// Everything here runs on the user-interface thread.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "controls/KnobCtrl.h"
#include "controls/ctrl_Panel.h"
#include "controls/ctrl_SkinableForm.h"
#include "controls/vexSlider.h"
#include "mixer/frmMixerPort.h"
#include "platform/toolkit/CheckBox.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/TextBox.h"
#include "platform/toolkit/Timer.h"

class DeckPort;
class MainPort;

class frmMixer : public tk::Form {
  public:
    frmMixer();
    ~frmMixer() override;

    // What the other windows may ask of the mixer (mixer/MixerPort.h), and the ports of the decks
    // and the main window it asks, handed to it at start-up: a window not handed over (yet) is not
    // asked, and a missing deck gets nothing and reads as silent.
    MixerPort& port() { return m_port; }
    void connectPeers(DeckPort* deck1, DeckPort* deck2, MainPort* main);

    // Volumes and monitor routing.
    // Re-applies both decks' output volumes from the current control values.
    void setVolume();
    // The monitor knob's change handler, also called directly with the knob's value (0..100).
    void knbMonVol_valueChanged(std::int16_t value);
    // Applies the monitor mode chosen in the main window.
    void adjustMixMode();

    // Crossfades, channel fade-outs and automatic mixing.
    void startFade1to2();
    void startFade2to1();
    void startFade1();
    void startFade2();
    // Crossfade and overlap times in milliseconds, from their text boxes (1000 when unreadable).
    std::int32_t getFadeTime() const;
    std::int32_t getOverlapTime() const;
    void chkAutoMix_Click();

    // Beat sync and tempo lock.
    void sync1to2();
    void sync2to1();
    void chkLockBPM1_Click();
    void chkLockBPM2_Click();

    // The same, by deck number (1 or 2; any other number is deck 2): deck's lock box and its
    // click, beat sync that adjusts deck, the crossfade away from deck, deck's fade-out, and the
    // beat lamps and beat picture of deck.
    tk::CheckBox& lockBox(int deck);
    void lockBoxClick(int deck);
    void syncDeck(int deck);
    void crossfadeFrom(int deck);
    void fadeOutDeck(int deck);
    std::array<tk::Image, 4>& beatLamps(int deck);
    tk::Image& beatCircle(int deck);

    // Controls. Containers come before what they hold.
    ctrl_SkinableForm skinMixer{this};
    ctrl_Panel panelMixerTop{this};
    ctrl_Panel panLevels{this};
    tk::PictureBox picMixer{this};
    KnobCtrl knbMonVol{&picMixer};
    KnobCtrl knbMasterVol{&picMixer};
    tk::Label lblMon12{&picMixer};
    tk::PictureBox picAutoMix{&picMixer};
    tk::CheckBox chkAutoMix{&picAutoMix};
    tk::Label lblOverlapTime{&picAutoMix};
    tk::Label lblOverlapNote{&picAutoMix};
    tk::TextBox txtOverlapTime{&picAutoMix};
    tk::Label lblFadeSpeed{&picAutoMix};
    tk::Label lblFadeNote{&picAutoMix};
    tk::TextBox txtFadeSpeed{&picAutoMix};
    tk::CheckBox chkLockBPM1{&picMixer};
    tk::CheckBox chkLockBPM2{&picMixer};
    // Beat position and beat lamps of each deck; only the decks' tempo display changes them.
    tk::Image imgBPMCirc_1a{&picMixer};
    tk::Image imgBPMCirc_2a{&picMixer};
    std::array<tk::Image, 4> imgBPM_1a{tk::Image{&picMixer}, tk::Image{&picMixer}, tk::Image{&picMixer},
                                       tk::Image{&picMixer}};
    std::array<tk::Image, 4> imgBPM_2a{tk::Image{&picMixer}, tk::Image{&picMixer}, tk::Image{&picMixer},
                                       tk::Image{&picMixer}};
    tk::Image imgBPMOff{&picMixer};  // hidden: the unlit lamp picture
    vexSlider sldUpFaderCh1{this};
    vexSlider sldUpFaderCh2{this};
    tk::Label lblVol1{this};
    tk::Label lblVol2{this};
    tk::PictureBox picBorder{this};
    tk::PictureBox picInf0{&picBorder};
    tk::Label lblMonCaption{&picInf0};
    tk::Label lblMon{&picInf0};
    tk::Label lblAutoCaption{&picInf0};
    tk::Label lblAuto{&picInf0};
    vexSlider sldXFader{this};
    tk::Image butImgFade1{this};
    tk::Image butImgFade2{this};
    tk::Image butImgSync1To2{this};
    tk::Image butImgSync2To1{this};
    tk::PictureBox picLevels{this};
    tk::PictureBox picMasterLevel{&picInf0};
    // Hidden beat-position pictures the decks copy from; 1..4 are the beats.
    std::array<tk::Image, 5> imgCirc{tk::Image{this}, tk::Image{this}, tk::Image{this}, tk::Image{this},
                                     tk::Image{this}};

    // Timers: the crossfade's steps, each deck's fade-out steps, the level meters.
    tk::Timer tmrFade{0, false};
    tk::Timer tmrFade1{100, false};
    tk::Timer tmrFade2{100, false};
    tk::Timer tmrLevels{35, true};

    // Direction of the crossfade in progress: true towards deck 2 (+100).
    bool isFadingToRight = false;

  protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

  private:
    void buildWindow();
    void connectEvents();

    // What the mixer asks of the decks and the main window, through their ports
    // (frmMixerPeers.cpp).
    frmMixerPort m_port{*this};
    DeckPort* m_deck1 = nullptr;
    DeckPort* m_deck2 = nullptr;
    MainPort* m_main = nullptr;
    DeckPort* deckPort(int n) const;
    struct DeckTempo {
        double bpm = 0;     // the deck's tempo at pitch 0; 0 = none
        std::string pitch;  // the deck's pitch and pitch range texts, in percent
        std::string pitchRange;
    };
    bool hasDeck(int deck) const;
    void deckSetVolume(int deck, std::int16_t volume);
    void deckSetMonVolume(int deck, std::int16_t volume);
    // The deck's fade-out speed; none without the deck.
    std::optional<int> deckFadeSpeed(int deck) const;
    // Automatic mixing takes the deck's own fade at its cue-out point away (on) or gives it back.
    void deckAutoFadeCueOut(int deck, bool automix);
    // A deck with nothing loaded takes the playlist's next track.
    void deckLoadNextTrack(int deck);
    void deckLevels(int deck, double& left, double& right);
    bool deckPlays(int deck) const;
    DeckTempo deckTempo(int deck) const;
    // Sets the deck's pitch slider and makes that value the one a release returns to.
    void deckMatchPitch(int deck, int sliderValue);
    void deckStartLockLamp(int deck, std::int32_t interval);
    void deckStopLockLamp(int deck);
    bool hasMain() const;
    bool mainMonitorOff() const;
    bool mainMonitorDual() const;
    void mainExit();

    // The gain law: both decks' output volumes from faders, crossfader and master.
    void applyMixVolumes();
    void sldXFader_Click();
    void sldXFader_valueChanged();
    void sldUpFaderCh1_valueChanged();
    void sldUpFaderCh2_valueChanged();
    void knbMasterVol_valueChanged(std::int16_t value);

    // Crossfades and fade-outs (frmMixerFades.cpp).
    void tmrFade_Timer();
    void tmrFade1_Timer();
    void tmrFade2_Timer();
    void butImgFade1_MouseDown();
    void butImgFade2_MouseDown();
    static void timeBox_KeyDown(tk::TextBox& box, int& KeyCode);

    // Beat sync and lock (frmMixerSync.cpp).
    void matchBeats(int deck, int other);
    void applyLock(int deck, const tk::CheckBox& box);
    void butImgSync1To2_MouseDown();
    void butImgSync1To2_MouseUp();
    void butImgSync2To1_MouseDown();
    void butImgSync2To1_MouseUp();

    // Level meters (frmMixerMeters.cpp).
    void tmrLevels_Timer();
    bool metersDown(int rows) const;
    struct Meter {
        int maskEdge = 0;    // the black mask covers the rows above this one
        double peakPos = 0;  // top row of the peak marker
        int peakHold = 0;    // ticks the peak has stayed
    };
    std::array<Meter, 4> meters{};  // L1, R1, L2, R2
    // What the meters show: a tick that would draw the same leaves both pictures alone.
    struct LevelsFrame {
        double H = -1, W = -1, mh = -1, mw = -1;
        std::array<int, 4> mask{}, peak{};  // -1: not drawn
        int masterL = 0, masterR = 0;
        tk::Color levelsBack = 0, masterBack = 0;
        tk::Picture levels, master;
        bool operator==(const LevelsFrame&) const = default;
    };
    LevelsFrame levelsShown;
    void drawLevels(const LevelsFrame& f);

    // The level meters' brushes, kept for the window's life.
    tk::Color brushBlack = 0;
    tk::Color brushMaster = 0;
};
