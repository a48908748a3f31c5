#pragma once
// One playback deck: the window class frmPlayer, built twice (deck 1 and deck 2). Its controls and
// timers are declared in frmPlayerControls.h; here are the procedures a reader looks for and the
// deck's parts. It owns the deck's output and analysis engines and, per loaded track, one stream on
// each of them and one on the shared monitor engine (DeckStreams: seeks, pauses and rate changes go
// to the three streams together). Everything here runs on the user-interface thread.
#include <cstdint>
#include <string>

#include "deck/CueSet.h"
#include "deck/DeckPeers.h"
#include "deck/DeckPitch.h"
#include "deck/DeckStreams.h"
#include "deck/DeckTempo.h"
#include "deck/DeckTransport.h"
#include "deck/DelayTap.h"
#include "deck/FrequencyBars.h"
#include "deck/FxRack.h"
#include "deck/PositionBar.h"
#include "deck/WaveBuild.h"
#include "deck/frmPlayerControls.h"
#include "deck/frmPlayerPort.h"

namespace snd {
class SoundEngine;
}
namespace automation {
struct DeckMoment;
}

class frmPlayer : public frmPlayerControls {
  public:
    // deckNo is 1 or 2. The constructor builds the window; its load sequence (engines included)
    // runs with Load() or the first Show().
    explicit frmPlayer(int deckNo);
    ~frmPlayer() override;

    // What the other windows may ask of this deck (deck/DeckPort.h), and the ports of the other
    // windows it asks, handed to it at start-up: a window not handed over (yet) is not asked.
    DeckPort& port() { return m_port; }
    void connectPeers(DeckPort* otherDeck, MixerPort* mixer, MainPort* main);

    // Its number (1 or 2), a track loaded, play, the tempo at pitch 0 (0 = none); the other
    // windows ask its port.
    int number() const { return nPlayerNo; }
    bool trackLoaded() const { return transport.loaded; }
    bool playing() const { return transport.playing; }
    double bpm() const { return tempo.bpm; }

    // The open track's three streams (ids 0 while none is open).
    const DeckStreams& streams() const { return trackStreams; }

    // Track loading and data (the previous track's data is saved first; nothing starts playing).
    void loadFile(const std::string& cFilename, bool bLoadWaveForm);
    // Writes the open track's record. False when it could not be written (said on the status
    // line); true when written or when there is nothing to write (no track, or one that would not
    // open: such a track gets no record).
    bool savesettings();
    // The open track's path ("" with none).
    const std::string& trackPath() const { return strTrackPath; }

    // Engines.
    void initSoundA();
    void initSoundB();
    void closeFMod();
    // The exit has begun: every timer of the deck stops for good.
    void stopForExit();

    // Asked by the mixer.
    void setVolume(std::int16_t nVol);
    void setMonVolume(std::int16_t nVol);
    float getLeftLevel();
    float getRightLevel();
    int getFrequncy();

    // Transport.
    void playPause();
    void pauseMusic();
    void processBreak();

    // Pitch: applies the slider's pitch to the three channels and restarts the tempo feed.
    void sldPitch_valueChanged();
    // The slider's value becomes the one a release returns to, and the anchor label says so: the
    // mixer's beat sync anchors the matched pitch, and one click on the label releases it.
    void anchorPitch();

    // Cue points, waveform, tempo feed and effects: operations the load and the transport call.
    void cueUp();
    void loadWaveForm();
    void setBpmDsp();
    void stopBpmDsp();
    void initFX();
    void disposeFX();
    void setEQ();
    void updateFlanger();
    void updateDelay();
    void updateReverb();
    void loadPicConts();

    // A drop on the waveform area: a playlist row loads, anything else is ignored.
    void picData_DragDrop(tk::Control& Source);

  protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

  private:
    friend struct frmPlayerTestAccess;
    friend class frmPlayerPort;
    friend class frmBPM;

    // Layout (frmPlayerLayout.cpp).
    void buildWindow();
    void buildOptionPages();
    void connectEvents();

    // Engines of this deck.
    snd::SoundEngine& outEngine() const;
    snd::SoundEngine& anaEngine() const;
    snd::SoundEngine& monEngine() const;

    void applyTrackData();
    void placeCueMarkers();

    // Event handlers.
    void knobPan_valueChanged(std::int16_t value);
    void tmrSyncChan_Timer();
    void tmrBreak_Timer();
    void tmrScan_Timer();
    // The tempo feed stops for a fast scan and starts afresh after it (frmPlayerTempo.cpp).
    void scanStarts();
    void scanEnds();
    void tmrCueOut_Timer();
    // What the automation's rules look at, read now (AutomationRules.h).
    automation::DeckMoment automationMoment();
    // How long the automation's ticks have nothing to do as things stand (its timer skips them).
    int automationQuietMs();
    // Starts the resting automation timer again (a start, a slider release).
    void wakeAutomation();
    // Starts the position displays again once they rested (frmPlayer.cpp).
    void wakePositionDisplays();
    void tmrBPM_Timer();
    // The tempo label from tempo.bpm, the pitch and the detector's beat count (frmPlayerTempo.cpp).
    void showTempo();
    void tmrSpec_Timer();
    bool spectrumDark() const;
    void tmrWaveForm_Timer();
    void tmrWaveUpdate_Timer();
    void tmrPosition_Timer();
    bool drawPosition();
    void updateWavePosition();
    void tmrFlashLock_Timer();
    void sldBrakeSpeed_valueChanged();
    void sldFadeSpeed_valueChanged();
    void sldPitch_MouseUp();
    void butImgPlay_MouseDown(float X, float Y);
    void butImgRew_MouseDown(float X, float Y);
    void butImgRew_MouseUp();
    void butImgFF_MouseDown(float X, float Y);
    void butImgFF_MouseUp();
    void butImgToStart_MouseDown(float X, float Y);
    void butImgToStart_MouseUp();
    void butImageToEnd_MouseDown(float X, float Y);
    void butImageToEnd_MouseUp();
    void butImgPitchUp_MouseDown(float X, float Y);
    void butImgPitchDown_MouseDown(float X, float Y);
    void butImgPitchRangeUp_MouseDown(float X, float Y);
    void butImgPitchRangeDown_MouseDown(float X, float Y);
    void butImgCenterPitch_Click();
    void lblAnchorPitch_Click();

    // Every press on a picture button also sends one left press.
    void injectPress(float X, float Y);

    // The deck's port, and what it asks of the other deck, the mixer and the main window
    // (frmPlayerPeers.cpp).
    frmPlayerPort m_port{*this};
    DeckPeers peers;
    // The deck numbered n (1 or 2) while it exists, for the tap dialog; the constructor enters
    // this deck, the destructor takes it out.
    static frmPlayer* numbered(int n);
    void registerNumber(bool on);

    // A problem the user must hear of, on the status line (frmPlayerLoad.cpp).
    void reportProblem(const std::string& text);
    bool isLoadingTrack = false;
    std::string loadProblems;

    // The deck's state, in parts (DeckTransport.h, DeckPitch.h, DeckTempo.h), and its engine
    // settings: the output and analysis engines' mixing rate and buffer length (ms).
    const std::int16_t nPlayerNo;
    DeckTransport transport;
    DeckPitch pitch;
    DeckTempo tempo;
    bool fxOn = false;  // the effects are on the output channel
    std::int32_t nDefFileFreq = 44100;
    std::int32_t nBuffer = 1;

    std::string strTrackPath;
    // The open track's file was refused when it was loaded (no output stream): it gets no record.
    bool trackRefused = false;
    // The open track's data file, named by the track's file name and size when it was loaded
    // ("" when its size could not be read): its record is read from and saved under this name.
    std::string trackDataFile;
    std::int32_t nTrackLength = 0;
    DeckStreams trackStreams;
    tk::Color brushBlack = 0;
    tk::Color brushPosition = 0;

    // Position bar, time labels, spectrum, tempo display and the tap dialog's opening
    // (frmPlayerPosition.cpp, frmPlayerTempo.cpp).
    void connectTempoEvents();
    void drawPositionGrid();
    void drawSpectrum();
    void picPosition_MouseDown();
    void picPosition_MouseMove(float X);
    void picPosition_MouseUp(float X);
    void lblBPMLabel_Click();
    PositionBar positionBar;
    FrequencyBars spectrum;

    // Effects rack and its option pages (frmPlayerFx.cpp).
    void connectFxEvents();
    void hideOptionPages();
    void showOptionPage(tk::PictureBox& page);
    void chkApplyEQ_Click();
    void butTap_Click();
    void lblSyncBPM_Click();
    FxRack fxRack{trackStreams};
    DelayTap delayTap;
    // Cue points, waveform and automation (frmPlayerCues.cpp, frmPlayerWave.cpp,
    // frmPlayerAutomation.cpp).
    void buildCuesAndWave();
    int cueInSlot() const;
    int cueOutSlot() const;
    double cueMarkerX(std::int32_t ms);
    void setCuePoint(bool cueOut, float X, float Y);
    void stepCueIndex(bool cueOut, int step, float X, float Y);
    CueSet cues{{lnCueIn, lblCueInPoint, lblCueInIndex, lblCueIn},
                {lnCueOut, lblCueOutPoint, lblCueOutIndex, lblCueOut}};
    void butImgCue_MouseDown(float X, float Y);
    double waveWidth() const;
    double waveLeft() const;
    void setWaveLeft(double px);
    void picWaveForm_MouseDown();
    void picWaveForm_MouseMove(float X);
    void picWaveForm_MouseUp();
    void layoutWaveForm();
    bool followTrackLength();
    WaveBuild wave{picWaveForm};
};
