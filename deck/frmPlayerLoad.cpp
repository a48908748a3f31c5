// Loading a track onto the deck, and the track's stored data.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "controls/PictureButton.h"
#include "deck/frmPlayer.h"
#include "foundation/AtomicFile.h"
#include "foundation/NumberText.h"
#include "foundation/modHelpers.h"
#include "foundation/modTrackData.h"
#include "platform/sound/SoundEngine.h"
#include "platform/toolkit/DoEvents.h"
#include "platform/toolkit/Round.h"
#include "platform/toolkit/TextCase.h"

namespace {

// A number of the record as a 32-bit integer (nearest, halves to even, limited to the range).
std::int32_t fieldInt(const std::string& text, NumberFormat format = NumberFormat::stored()) {
    return tk::R(numberValue(text, format).value_or(0));
}

// The stored tempo rounded to two decimals, as the "##00.00" display pattern rounds it.
double twoDecimals(double v) {
    double r = std::round(v * 100.0) / 100.0;
    return std::isfinite(r) ? r : 0.0;
}

}  // namespace

void frmPlayer::loadFile(const std::string& cFilename, bool bLoadWaveForm) {
    // Problems met on the way are said with the load's message at the end.
    struct LoadScope {
        frmPlayer& deck;
        explicit LoadScope(frmPlayer& d) : deck(d) {
            deck.isLoadingTrack = true;
            deck.loadProblems.clear();
        }
        ~LoadScope() { deck.isLoadingTrack = false; }
    } scope(*this);
    // The previous track's data is written before its streams go.
    if (!strTrackPath.empty()) {
        savesettings();
        trackStreams.close();
    }
    // The track's record is found by its file name and size as they are now, at its load.
    const std::string dataFile = trackDataFilePath(cFilename).value_or("");
    // The tempo belongs to the track: another track starts with none until its record or its
    // detector gives one; the same track opened again (at its end) keeps its own, also where its
    // record could not be written and is not there to read back.
    if (cFilename != strTrackPath || dataFile != trackDataFile) tempo.take(0);
    // The deck stops: not playing, the play button up, the tempo feed off.
    transport.playing = false;
    PictureButton(butImgPlay, pictures::kPlayPause).showNormal();
    stopBpmDsp();
    // The new path and its name on the deck; the lock lamp goes out.
    strTrackPath = cFilename;
    trackDataFile = dataFile;
    lblTrackName.Caption(tk::properCase(getFileName(strTrackPath)));
    imgLockOn.setVisible(false);
    // The track's streams open paused on the output, analysis and monitor engines.
    const std::string refusal = trackStreams.open(strTrackPath, peers.effectsAvailable());
    trackRefused = !strTrackPath.empty() && trackStreams.outStream() == 0;
    tmrSpec.wake();
    // The analysis engine stays silent.
    anaEngine().DSP_SetActive(anaEngine().DSP_GetClipAndCopyUnit(), false);
    // The track's own rate and its length.
    pitch.trackRate = anaEngine().GetFrequency(trackStreams.anaChannel());
    nTrackLength = trackStreams.length();
    // The mixer's volume and the monitor's; the new channels also take the pan the knob shows,
    // rather than the centre.
    peers.applyVolumes();
    peers.applyMonitorVolume();
    knobPan_valueChanged(knobPan.value());
    // The lock lamp stops flashing.
    tmrFlashLock.setEnabled(false);
    // The pitch slider sets the new channels' rate.
    sldPitch_valueChanged();
    // From here on the deck counts as loaded, also during the yields below.
    transport.loaded = true;
    // The effects on the new channels, one yield, then the option pages are laid out again.
    initFX();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    tk::doEvents();
    loadPicConts();
    // The waveform, when the caller asks for it.
    if (bLoadWaveForm) loadWaveForm();
    // The stored track data (cue points, EQ, tempo), the selected cue-in point, the waveform's
    // updates.
    applyTrackData();
    cueUp();
    tmrWaveUpdate.setEnabled(true);
    // Automatic mixing with both locks ticked matches the beats at once.
    if (peers.autoMix() && peers.bothLocked()) peers.beatSync();
    // The flanger, reverb and delay settings go to the new channels.
    updateFlanger();
    updateReverb();
    updateDelay();
    // The status line: a track that would not open is said as such, with the engine's reason; the deck still
    // counts as loaded. The empty path (the playlist had no unplayed row left) loads nothing and
    // says so, rather than claiming a file.
    std::string text = nPlayerNo == 1 ? "File loaded to player 1." : "File loaded to player 2.";
    if (strTrackPath.empty())
        text = "No unplayed track left in the playlist for player " + std::to_string(nPlayerNo) + ".";
    else if (trackStreams.outStream() == 0)
        text = "Player " + std::to_string(nPlayerNo) + " could not open " + getFileName(strTrackPath) +
               (refusal.empty() ? "" : " (" + refusal + ")") + ".";
    showStatus(text + loadProblems, 0);
}

// A problem the user must hear of (a file that would not open, data that was not saved, no tempo
// library): said on the status line at once, or with the load's own message when it comes up
// during a load.
void frmPlayer::reportProblem(const std::string& text) {
    if (isLoadingTrack)
        loadProblems += " " + text;
    else
        showStatus(text, 0);
}

void frmPlayer::applyTrackData() {
    StoredTrackData stored = readTrackDataFile(trackDataFile);
    if (stored.state == StoredTrackData::State::Refused) {
        // The file is moved aside, not written over, when this track's record is next saved.
        const std::string aside = freeDamagedName(stored.dataFile);
        reportProblem("The stored cue points, tempo and EQ of " + getFileName(strTrackPath) +
                      " could not be read (" + stored.reason + "); the file is kept as " +
                      (aside.empty() ? getFileName(stored.dataFile) + ".damaged" : getFileName(aside)) +
                      " when the track's data is saved.");
    }
    std::vector<std::string> f = std::move(stored.fields);
    // The store gives either the 34 fields or the two empty texts of no record.
    if (f.size() < TrackData::kFieldCount) {
        // No record: the cue points and EQ start empty; Apply EQ, the lock and the tempo stay (a
        // track new to the deck has none, loadFile).
        cues.times(false).fill(0);
        cues.times(true).fill(0);
        for (vexSlider* s : sldEQ) s->setValue(0);
        placeCueMarkers();
        showTempo();
        return;
    }
    for (int i = 0; i < 10; ++i) {
        cues.times(false)[i] = fieldInt(f[TrackData::cueInMs + i]);
        cues.times(true)[i] = fieldInt(f[TrackData::cueOutMs + i]);
    }
    tempo.take(twoDecimals(numberValue(f[TrackData::savedBPM], NumberFormat::stored()).value_or(0)));
    showTempo();
    // A damaged or hand-edited record may hold gains beyond the sliders' range: they are limited
    // to it rather than refused.
    for (int i = 0; i < 10; ++i) {
        vexSlider& s = *sldEQ[i];
        s.setValue(std::clamp(fieldInt(f[TrackData::eqGain + i]), s.min(), s.max()));
    }
    chkApplyEQ.setValue(fieldInt(f[TrackData::applyEQ]) != 0 ? 1 : 0);
    peers.setLocked(fieldInt(f[TrackData::lockBPM]) != 0);
    peers.lockClick();
    placeCueMarkers();
    int slot = std::clamp(fieldInt(lblCueOutIndex.Caption(), NumberFormat::current()), 1, 10);
    chkEnableCueOut.setValue(cues.times(true)[slot - 1] > 0 ? 1 : 0);
}

bool frmPlayer::savesettings() {
    // A load of the empty path (every playlist row played) leaves nothing to save, and a file that
    // would not open is no track to keep data for.
    if (strTrackPath.empty() || trackRefused) return true;
    TrackData rec;
    for (int i = 0; i < 10; ++i) {
        rec.fields[TrackData::cueInMs + i] = std::to_string(cues.times(false)[i]);
        rec.fields[TrackData::cueOutMs + i] = std::to_string(cues.times(true)[i]);
        rec.fields[TrackData::eqGain + i] = std::to_string(sldEQ[i]->value());
    }
    // Always with ".", whatever the locale: read back with either mark, so no record is lost.
    rec.fields[TrackData::savedBPM] = numberText(tempo.bpm, NumberFormat::stored());
    rec.fields[TrackData::lengthMs] = std::to_string(nTrackLength);
    rec.fields[TrackData::applyEQ] = chkApplyEQ.Value() != 0 ? "1" : "0";
    rec.fields[TrackData::lockBPM] = peers.locked() ? "1" : "0";
    if (saveTrackDataFile(trackDataFile, rec)) return true;
    reportProblem("The cue points, tempo and EQ of " + getFileName(strTrackPath) + " could not be saved.");
    return false;
}
