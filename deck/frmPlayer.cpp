// The deck's life: creation, its two engines, exit, and what the mixer asks of it.
#include "deck/frmPlayer.h"

#include <cstdlib>

#include "deck/BPMMod.h"
#include "platform/sound/SoundEngine.h"
#include "platform/toolkit/Round.h"

frmPlayer::frmPlayer(int deckNo)
    : peers(deckNo), nPlayerNo(static_cast<std::int16_t>(deckNo)), trackStreams(deckNo) {
    buildWindow();
    buildOptionPages();
    connectEvents();
    connectTempoEvents();
    connectFxEvents();
    buildCuesAndWave();
    registerNumber(true);
}

// The tempo module outlives the window: its detector must not stay behind for the next one.
frmPlayer::~frmPlayer() {
    registerNumber(false);
    bpmModule(nPlayerNo).stopBpmDsp(anaEngine());
}

snd::SoundEngine& frmPlayer::outEngine() const {
    return trackStreams.outEngine();
}

snd::SoundEngine& frmPlayer::anaEngine() const {
    return trackStreams.anaEngine();
}

snd::SoundEngine& frmPlayer::monEngine() const {
    return trackStreams.monEngine();
}

void frmPlayer::Form_Load() {
    transport.loaded = false;
    pitch.anchor = -1;
    tempo.bpm = 0;
    brushBlack = tk::RGB(0, 0, 0);
    brushPosition = tk::RGB(192, 255, 255);
    transport.playing = false;
    nDefFileFreq = 44100;
    nBuffer = 1;
    initSoundA();
    initSoundB();
    butTap.setBackColor(tk::RGB(150, 150, 150));
}

// Closing a deck window is leaving the program.
void frmPlayer::Form_Unload(int& /*Cancel*/) {
    peers.exitProgram();
}

void frmPlayer::initSoundA() {
    snd::SoundEngine& e = outEngine();
    e.Close();
    pitch.range = 8;
    lblPitchRange.Caption("8");
    e.SetBufferSize(nBuffer);
    e.SetDriver(peers.deviceIndex());
    // 2: play without window focus, 8: accurate levels; the same with or without effects.
    e.Init(nDefFileFreq, 300, 10);
}

void frmPlayer::initSoundB() {
    snd::SoundEngine& e = anaEngine();
    e.Close();
    e.SetBufferSize(nBuffer);
    e.Init(nDefFileFreq, 200, 10);
    e.DSP_SetActive(e.DSP_GetFFTUnit(), true);
}

void frmPlayer::closeFMod() {
    outEngine().Close();
    anaEngine().Close();
}

// Once the exit has begun no tick of the deck runs again, also while the exit's message box waits
// for the user: an end of track would reload the track on engines that are closing, and the status
// line would report a file that would not open and data that could not be saved.
void frmPlayer::stopForExit() {
    for (tk::Timer* t : {&tmrCueOut, &tmrBPM, &tmrScan, &tmrSpec, &tmrSyncChan, &tmrBreak, &tmrWaveForm,
                         &tmrWaveUpdate, &tmrPosition, &tmrFlashLock})
        t->setEnabled(false);
}

void frmPlayer::setVolume(std::int16_t nVol) {
    outEngine().SetVolume(trackStreams.outChannel(), nVol);
}

void frmPlayer::setMonVolume(std::int16_t nVol) {
    monEngine().SetVolume(trackStreams.monChannel(), nVol);
}

// Each side is read on its own: a reading gives the peak since that side was last read.
float frmPlayer::getLeftLevel() {
    if (!transport.playing) return 0;
    float l = 0;
    anaEngine().GetCurrentLevels(trackStreams.anaChannel(), &l, nullptr);
    return l;
}

float frmPlayer::getRightLevel() {
    if (!transport.playing) return 0;
    float r = 0;
    anaEngine().GetCurrentLevels(trackStreams.anaChannel(), nullptr, &r);
    return r;
}

int frmPlayer::getFrequncy() {
    return outEngine().GetFrequency(trackStreams.outChannel());
}

// The analysis channel keeps its own pan: levels and tempo read both sides as they are.
void frmPlayer::knobPan_valueChanged(std::int16_t value) {
    int pan = tk::R(value / 100.0 * 255.0);
    outEngine().SetPan(trackStreams.outChannel(), pan);
    monEngine().SetPan(trackStreams.monChannel(), pan);
}

// Once a second the monitor and analysis copies are brought back to the audible stream's time. A
// deck that does not play has nothing to bring back: the timer rests until play starts. The
// position bar shows the analysis copy's time.
void frmPlayer::tmrSyncChan_Timer() {
    if (trackStreams.outStream() == 0 || !transport.playing) {
        tmrSyncChan.rest();
        return;
    }
    trackStreams.syncCopies();
}

void frmPlayer::picData_DragDrop(tk::Control& Source) {
    if (!peers.isPlaylist(Source)) return;
    std::string path = peers.selectedTrack();
    // A drag with no selected row gives nothing to load.
    if (path.empty()) return;
    loadFile(path, true);
}

// Starts the waveform's scroll, the position bar and the time labels with the spectrum again once
// they rested on a deck that does not play (every path that moves the position, the picture or the
// track: seeks, drags, a load, a start, a pitch, a re-alignment).
void frmPlayer::wakePositionDisplays() {
    tmrWaveUpdate.wake();
    tmrPosition.wake();
    tmrSpec.wake();
}
