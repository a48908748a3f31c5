#pragma once
// One playback deck: the window class frmPlayer, built twice (deck 1 and deck 2). Its controls and
// timers are declared in frmPlayerControls.h; here are the procedures a reader looks for and the
// deck's parts. It owns the deck's output and analysis engines and, per loaded track, one stream on
// each of them and one on the shared monitor engine (DeckStreams: seeks, pauses and rate changes go
// to the three streams together). Everything here runs on the user-interface thread.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "deck/CueSet.h"
#include "deck/DeckPeers.h"
#include "deck/DeckStreams.h"
#include "deck/FxRack.h"
#include "deck/SpectrumBars.h"
#include "deck/WaveBuild.h"
#include "deck/frmPlayerControls.h"
#include "deck/frmPlayerPort.h"
#include "foundation/clsTimer.h"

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

    // Public variables, read and written by the mixer, the main window and the other deck.
    std::int32_t nDefFileFreq = 44100;  // mixing rate of the output and analysis engines
    std::int32_t nBuffer = 1;           // engine buffer length in ms
    bool fxOn = false;
    std::int32_t nFreq = 0;  // the open track's own rate (pitch 0)
    bool resetPitch = false;
    std::int16_t nPlayerNo;
    std::int32_t nFFCount = 0;
    std::int32_t nRewCount = 0;
    std::int16_t nPitchAnchor = -1;  // slider value to return to after a release; -1 = none
    bool isFF = false;
    bool isRew = false;
    bool isPlaying = false;
    double nBPM = 0;  // the open track's tempo at pitch 0; 0 = none
    double nPitchRange = 8;
    bool isLoaded = false;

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
    // A fast scan (fast forward, rewind, a waveform drag) jumps through the track: the detector
    // would hear the jumps, not the music, and its reading would be shown and stored as the track's
    // tempo. The feed stops while the deck scans and starts afresh once the scan is over, if the
    // deck had one or asked for one meanwhile (frmPlayerTempo.cpp).
    bool isScanning() const { return isFF || isRew || isDragging; }
    void scanStarts();
    void scanEnds();
    bool feedAfterScan = false;
    void tmrCueOut_Timer();
    // What the automation's rules look at, read now (AutomationRules.h).
    automation::DeckMoment automationMoment();
    // How long the automation's ticks have nothing to do as things stand (its timer skips them).
    int automationQuietMs();
    // Starts the resting automation timer again (a start, a slider release).
    void wakeAutomation();
    // Starts the waveform's scroll, the position bar and the time labels with the spectrum again
    // once they rested on a deck that does not play (every path that moves the position, the
    // picture or the track: seeks, drags, a load, a start, a pitch, a re-alignment).
    void wakePositionDisplays();
    void tmrBPM_Timer();
    // The tempo label from nBPM, the pitch and the detector's beat count (frmPlayerTempo.cpp).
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

    // The brake in progress: the rate it began at, its time in ms and its stopwatch.
    std::int32_t brakeStartHz = 0;
    double brakeMs = 0;
    clsTimer brakeWatch;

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

    // A problem the user must hear of (a file that would not open, data that was not saved, no
    // tempo library): said on the status line at once, or with the load's own message when it
    // comes up during a load.
    void reportProblem(const std::string& text);
    bool isLoadingTrack = false;
    std::string loadProblems;
    bool tempoLibraryReported = false;
    // The tempo a record-less load carried over from the previous track (0 = none): the first
    // tempo tick replaces it, where the track's own tempo stays until the detector decides.
    double nCarriedBPM = 0;

    std::string strTrackPath;
    // The open track's file was refused when it was loaded (no output stream): it gets no record.
    bool trackRefused = false;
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
    bool isPositionDrag = false;
    // What the position bar shows from its timer: a tick that would draw the same leaves it alone.
    struct PositionFrame {
        double w = -1, h = -1;
        int fill = -1;
        bool operator==(const PositionFrame&) const = default;
    };
    PositionFrame positionShown;
    // The spectrum's bars: a tick that would draw the same leaves the picture alone.
    SpectrumBars spectrum;

    // Effects rack and its option pages (frmPlayerFx.cpp).
    void connectFxEvents();
    void hideOptionPages();
    void showOptionPage(tk::PictureBox& page);
    void chkApplyEQ_Click();
    void butTap_Click();
    void lblSyncBPM_Click();
    FxRack fxRack{trackStreams};
    std::int32_t nDelayTime = 150;  // ms, both sides of the echo
    bool isTapping = false;
    std::optional<clsTimer> tapWatch;  // times the two TAP clicks; made at the first tap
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
    // A long MP3's length is an estimate until its frames are counted: the deck and its waveform
    // take the true one when it comes (from the wave update timer).
    void layoutWaveForm();
    bool followTrackLength();
    WaveBuild wave{picWaveForm};
    bool isDragging = false;
    std::int32_t nLastCursorX = 0;  // screen pixels; 0 = none yet
};
