#pragma once
// The tap-tempo dialog: the DJ taps in time with the music, the dialog averages the intervals
// between the taps and shows the tempo at pitch 0; OK gives it to the deck and locks it there.
// A deck opens it modally from its "BPM" label. User-interface thread only.
#include <array>
#include <cstdint>
#include <memory>

#include "controls/ctrl_Panel.h"
#include "controls/ctrl_SkinableForm.h"
#include "deck/TapTempo.h"
#include "foundation/clsTimer.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/Timer.h"

// What the dialog remembers from one opening to the next, for the program's life. Opening it
// again resets only the running sequence, not the index, the last tempo or the count light.
struct TapState {
    static constexpr int kSlots = taptempo::kSlots;
    taptempo::Intervals tapIntervals{};  // ms between taps; 0 = empty
    std::int16_t tapIndex = 0;           // the slot the next interval goes to
    std::int32_t lastTapMs = 0;          // stopwatch reading at the previous tap
    double tappedBPM = 0;                // what OK hands to the deck
    std::int16_t beatLight = 0;          // the count light shown next, 0..3
    bool tapRunning = false;
    bool tapTimedOut = false;
    std::unique_ptr<clsTimer> tapWatch;  // made at the first tap
    clsTimer::Source watchSource = clsTimer::Source::system();
};

class frmPlayer;

// The program's one tap state.
TapState& programTapState();

class frmBPM : public tk::Form {
  public:
    explicit frmBPM(TapState& state = programTapState());
    ~frmBPM() override;

    std::int16_t nPlayer = 1;  // the deck the tempo is for; set before the dialog is shown

    ctrl_SkinableForm skinBPM{this};
    ctrl_Panel skinPanel{this};
    tk::PictureBox picBPM{this};
    tk::Label Label1{&picBPM};
    tk::Label lblBPM{&picBPM};
    std::array<std::unique_ptr<tk::Label>, 4> lblCount;
    tk::Image butImgTap{this};
    tk::Image butImgReset{this};
    tk::Image butImgOK{this};
    tk::Image butImgCancel{this};
    tk::Timer tmrBPMCount{0, false};

  protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

  private:
    void butImgTap_MouseDown(float X, float Y);
    void butImgTap_MouseUp();
    void butImgReset_MouseDown(float X, float Y);
    void butImgReset_MouseUp();
    void butImgOK_Click();
    void butImgCancel_Click();
    void tmrBPMCount_Timer();
    void stepCountLight();
    void clearIntervals();
    clsTimer& tapWatch();
    // The pitch of the deck the tempo is for, in percent.
    double deckPitch() const;
    // What the dialog asks of the deck and the mixer (frmPlayerPeers.cpp): the deck numbered
    // nPlayer, or nullptr; the tick in the mixer's lock box of that deck.
    frmPlayer* targetDeck() const;
    void tickMixerLock();

    TapState& s;
};
