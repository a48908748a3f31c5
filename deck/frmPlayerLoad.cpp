// Loading a track onto the deck, and the track's stored data.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "controls/PictureButton.h"
#include "deck/frmPlayer.h"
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
    // 1. The previous track's data is written before its streams go.
    if (!strTrackPath.empty()) {
        savesettings();
        trackStreams.close();
    }
    // 2.
    isPlaying = false;
    PictureButton(butImgPlay, pictures::kPlayPause).showNormal();
    stopBpmDsp();
    // 3.
    strTrackPath = cFilename;
    lblTrackName.Caption(tk::properCase(getFileName(strTrackPath)));
    imgLockOn.setVisible(false);
    // 4.-6. Paused on the output, analysis and monitor engines.
    const std::string refusal = trackStreams.open(strTrackPath, directXOK());
    tmrSpec.wake();
    // 7. The analysis engine stays silent.
    anaEngine().DSP_SetActive(anaEngine().DSP_GetClipAndCopyUnit(), false);
    // 8.
    nFreq = anaEngine().GetFrequency(trackStreams.anaChannel());
    nTrackLength = trackStreams.length();
    // 9. The new channels also take the pan the knob shows, rather than the centre.
    mixerSetVolume();
    mixerMonitorVolume();
    knobPan_valueChanged(knobPan.value());
    // 10.
    tmrFlashLock.setEnabled(false);
    // 11.
    sldPitch_valueChanged();
    // 12. From here on the deck counts as loaded, also during the yields below.
    isLoaded = true;
    // 13.
    initFX();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    tk::doEvents();
    loadPicConts();
    // 14.
    if (bLoadWaveForm) loadWaveForm();
    // 15.-17.
    applyTrackData();
    cueUp();
    tmrWaveUpdate.setEnabled(true);
    // 18.
    if (mixerAutoMix() && bothLocksTicked()) mixerBeatSync();
    // 19.
    updateFlanger();
    updateReverb();
    updateDelay();
    // 20. A track that would not open is said as such, with the engine's reason; the deck still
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

void frmPlayer::reportProblem(const std::string& text) {
    if (isLoadingTrack)
        loadProblems += " " + text;
    else
        showStatus(text, 0);
}

void frmPlayer::applyTrackData() {
    std::vector<std::string> f = loadTrackData(strTrackPath);
    // The store gives either the 34 fields or the two empty texts of no record.
    if (f.size() < TrackData::kFieldCount) {
        // No record: the cue points and EQ start empty; tempo, Apply EQ and the lock stay.
        nCarriedBPM = nBPM;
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
    nBPM = twoDecimals(numberValue(f[TrackData::savedBPM], NumberFormat::stored()).value_or(0));
    nCarriedBPM = 0;
    showTempo();
    // A damaged or hand-edited record may hold gains beyond the sliders' range: they are limited
    // to it rather than refused.
    for (int i = 0; i < 10; ++i) {
        vexSlider& s = *sldEQ[i];
        s.setValue(std::clamp(fieldInt(f[TrackData::eqGain + i]), s.min(), s.max()));
    }
    chkApplyEQ.setValue(fieldInt(f[TrackData::applyEQ]) != 0 ? 1 : 0);
    if (tk::CheckBox* lock = lockBox()) lock->setValue(fieldInt(f[TrackData::lockBPM]) != 0 ? 1 : 0);
    lockBoxClick();
    placeCueMarkers();
    int slot = std::clamp(fieldInt(lblCueOutIndex.Caption(), NumberFormat::current()), 1, 10);
    chkEnableCueOut.setValue(cues.times(true)[slot - 1] > 0 ? 1 : 0);
}

void frmPlayer::savesettings() {
    // A load of the empty path (every playlist row played) leaves nothing to save.
    if (strTrackPath.empty()) return;
    TrackData rec;
    for (int i = 0; i < 10; ++i) {
        rec.fields[TrackData::cueInMs + i] = std::to_string(cues.times(false)[i]);
        rec.fields[TrackData::cueOutMs + i] = std::to_string(cues.times(true)[i]);
        rec.fields[TrackData::eqGain + i] = std::to_string(sldEQ[i]->value());
    }
    // Always with ".", whatever the locale: read back with either mark, so no record is lost.
    rec.fields[TrackData::savedBPM] = numberText(nBPM, NumberFormat::stored());
    rec.fields[TrackData::lengthMs] = std::to_string(nTrackLength);
    rec.fields[TrackData::applyEQ] = chkApplyEQ.Value() != 0 ? "1" : "0";
    tk::CheckBox* lock = lockBox();
    rec.fields[TrackData::lockBPM] = lock && lock->Value() != 0 ? "1" : "0";
    if (!saveTrackData(strTrackPath, rec))
        reportProblem("The cue points, tempo and EQ of " + getFileName(strTrackPath) +
                      " could not be saved.");
}
