// The deck's tempo: the feed into its detector, the 20 ms tempo display, the lock lamp and the
// "BPM" label that opens the tap-tempo dialog. tempo.bpm (DeckTempo) always holds the tempo at
// pitch 0. Without a feed a tempo tick only keeps the beat lamps dark, which they already are: the
// timer then rests until setBpmDsp starts a feed. On a deck that does not play, the detector hears
// nothing: once a tick has shown what it reads, the next ones would show the same, and the timer
// rests until the deck plays, its pitch or its track changes (setBpmDsp), the estimate box is
// clicked or the lock lamp stops.
#include <optional>
#include <string>

#include "deck/BPMMod.h"
#include "deck/frmBPM.h"
#include "deck/frmPlayer.h"
#include "foundation/NumberText.h"
#include "foundation/modHelpers.h"
#include "platform/sound/SoundEngine.h"

namespace {
// The detector's results: the tempo as it sounds, and the beat counter 1..4 (0 before a beat).
constexpr int kParamTempo = 0;
constexpr int kParamBeat = 2;
}  // namespace

void frmPlayer::connectTempoEvents() {
    picPosition.onMouseDown = [this](int, int, float, float) { picPosition_MouseDown(); };
    picPosition.onMouseMove = [this](int, int, float x, float) { picPosition_MouseMove(x); };
    picPosition.onMouseUp = [this](int, int, float x, float) { picPosition_MouseUp(x); };
    tk::Font f = lblBPMLabel.Font();
    f.Underline = true;
    lblBPMLabel.setFont(f);
    lblBPMLabel.onClick = [this] { lblBPMLabel_Click(); };
}

void frmPlayer::setBpmDsp() {
    // During a scan the feed waits for its end.
    if (transport.scanning()) {
        tempo.feedAfterScan = true;
        return;
    }
    BPMMod& m = bpmModule(nPlayerNo);
    m.setBpmDsp(anaEngine());
    tmrBPM.wake();
    // A copy that is there but cannot be used leaves the deck without tempo: said once. A missing
    // copy is said at start-up (frmMain).
    const BeatgaugeLoader::Status st = m.library().status();
    if (tempo.libraryReported || st == BeatgaugeLoader::Status::Loaded ||
        st == BeatgaugeLoader::Status::NotLoaded || !fileExists(m.library().path()))
        return;
    tempo.libraryReported = true;
    reportProblem("Player " + std::to_string(nPlayerNo) + " cannot estimate tempo: " +
                  getFileName(m.library().path()) + " is not a usable tempo library.");
}

void frmPlayer::stopBpmDsp() {
    tempo.feedAfterScan = false;
    bpmModule(nPlayerNo).stopBpmDsp(anaEngine());
    // A locked tempo stays on show as it was; any other shows the tempo the deck goes on using.
    if (!peers.locked()) showTempo();
}

// The label shows the tempo that sync and the tap dialog use, tempo.bpm: a stored or tapped tempo until
// the detector has a reading, then the detector's.
void frmPlayer::showTempo() {
    const bool pitched = numberValue(lblPitch.Caption()).value_or(0) != 0;
    BPMMod& m = bpmModule(nPlayerNo);
    std::optional<int> beat;
    if (m.nBPMHandle() != 0) beat = static_cast<int>(m.getParameter(kParamBeat));
    lblBPM.Caption(tempoCaption(tempo.bpm, pitched, beat));
}

// A fast scan (fast forward, rewind, a waveform drag) jumps through the track: the detector would
// hear the jumps, not the music, and its reading would be shown and stored as the track's tempo.
// The feed stops while the deck scans and starts afresh once the scan is over, if the deck had one
// or asked for one meanwhile.
void frmPlayer::scanStarts() {
    const BPMMod& m = bpmModule(nPlayerNo);
    if (m.nBPMHandle() == 0 && m.nBPMDsp() == 0) return;
    stopBpmDsp();
    tempo.feedAfterScan = true;
}

// A fresh detector hears the music from where the scan left it.
void frmPlayer::scanEnds() {
    if (transport.scanning() || !tempo.feedAfterScan) return;
    tempo.feedAfterScan = false;
    setBpmDsp();
}

void frmPlayer::tmrBPM_Timer() {
    peers.beatLampsOff();
    BPMMod& m = bpmModule(nPlayerNo);
    if (m.nBPMHandle() == 0) {
        tmrBPM.rest();
        return;
    }
    // Locked, or estimation switched off: the tempo keeps its value.
    if (tmrFlashLock.Enabled() || chkEstimateBPM.Value() == 0) return;
    const std::optional<double> p = numberValue(lblPitch.Caption());
    if (!p) return;
    const double before = tempo.bpm;
    tempo.read(m.getParameter(kParamTempo) / (1 + *p / 100));
    // A pitched deck marks its tempo, which is shown at pitch 0.
    const std::string text = tempoCaption(tempo.bpm, *p != 0, static_cast<int>(m.getParameter(kParamBeat)));
    const bool shown = text == lblBPM.Caption();
    lblBPM.Caption(text);
    const int beat = static_cast<int>(m.getParameter(kParamBeat));
    const bool lamp = beat > 0 && beat < 5;
    if (lamp) peers.showBeat(beat);
    if (!transport.playing && shown && !lamp && tempo.bpm == before) tmrBPM.rest();
}

void frmPlayer::tmrFlashLock_Timer() {
    imgLockOn.setVisible(!imgLockOn.Visible());
}

void frmPlayer::lblBPMLabel_Click() {
    // One dialog at a time, for either deck: a click that reaches a label while it is open (it is
    // modal, so only a click already on its way) opens nothing.
    static bool open = false;
    if (open) return;
    open = true;
    struct Closed {
        ~Closed() { open = false; }
    } closed;
    // The dialog's own state outlives the window: each opening is a fresh window over it.
    frmBPM dlg;
    dlg.nPlayer = nPlayerNo;
    dlg.Show(true);
}
