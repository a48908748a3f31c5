#pragma once
// The mixer window: decides how loud each deck plays. The two channel faders, the crossfader and
// the master knob give the decks' output volumes (the gain law); the monitor knob and the monitor
// mode chosen in the main window give their monitor volumes. The mixer keeps no volume of its own:
// it computes them and pushes them to the decks whenever an input changes.
// Everything here runs on the user-interface thread.
#include <cstdint>

#include "controls/KnobCtrl.h"
#include "controls/ctrl_Panel.h"
#include "controls/ctrl_SkinableForm.h"
#include "controls/vexSlider.h"
#include "platform/toolkit/CheckBox.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/TextBox.h"

class frmMixer : public tk::Form {
  public:
    frmMixer();
    ~frmMixer() override;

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

  protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

  private:
    void buildWindow();
    void connectEvents();

    // The gain law: both decks' output volumes from faders, crossfader and master.
    void applyMixVolumes();
    void sldXFader_Click();
    void sldXFader_valueChanged();
    void sldUpFaderCh1_valueChanged();
    void sldUpFaderCh2_valueChanged();
    void knbMasterVol_valueChanged(std::int16_t value);

    // The level meters' brushes, kept for the window's life.
    tk::Color brushBlack = 0;
    tk::Color brushMaster = 0;
};
