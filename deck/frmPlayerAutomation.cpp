// The deck's automation, on its 1 ms timer: the cue-out trigger that starts the other deck, the
// effects taken off near the end of the track, the end of the track, the hand-over in automatic
// mixing when no cue-out trigger will fire, and the pitch slider's return to its anchor. Its
// decisions are the rules of AutomationRules.h. With the deck not playing and no slider release to
// answer, a tick has nothing to do: the timer then rests until a start or a release wakes it
// (wakeAutomation), so a deck at rest costs no wake-ups. While the deck plays, the ticks that could
// not act yet are skipped (automationQuietMs).
#include <algorithm>
#include <limits>

#include "deck/AutomationRules.h"
#include "deck/frmPlayer.h"
#include "platform/sound/SoundEngine.h"

namespace {
// What a skip allows for: the track playing at up to twice the rate it plays at now, and the
// output's position moving on in steps of up to the device's longest buffer.
constexpr double kRateAllowance = 2;
constexpr std::int64_t kPositionStepMs = 1000;
// However far the next step is, the position is read again after this long.
constexpr std::int64_t kLongestSkipMs = 10000;
}  // namespace

// What one step of the tick looks at, read now.
automation::DeckMoment frmPlayer::automationMoment() {
    automation::DeckMoment m;
    const DeckPort* other = peers.otherDeck();
    m.playing = transport.playing;
    m.triggerArmed = chkEnableCueOut.Value() != 0;
    m.cueOutMs = cueMarkers.selected(true);
    m.positionMs = trackStreams.time();
    m.lengthMs = trackStreams.length();
    m.otherIdle = other == nullptr || !other->playing();
    m.otherHasTrack = other != nullptr && !other->trackPath().empty();
    m.autoMix = peers.autoMix();
    m.autoFadeCueOut = chkAutoFadeCueOut.Value() != 0;
    m.overlapMs = peers.overlapTime();
    m.fxOn = fxOn;
    return m;
}

// Each step reads the deck afresh: what an earlier step did (the effects, a load) is what the later
// ones see.
void frmPlayer::tmrCueOut_Timer() {
    using namespace automation;
    snd::SoundEngine& out = outEngine();
    const DeckStreams& s = trackStreams;
    DeckPort* other = peers.otherDeck();

    // The cue-out trigger: a one-shot, armed until the other deck can take over.
    if (const DeckMoment m = automationMoment(); cueOutFires(m)) {
        if (other) other->playPause();
        const CueOutRequest ask = cueOutRequest(m);
        if (ask.crossfade) peers.crossfade();
        if (ask.fadeOut) peers.fadeOut();
        chkEnableCueOut.setValue(0);
    }

    // Effects off near the end, back on once the position moves away from it. initFX yields to the
    // event loop; a deck paused meanwhile keeps its output channel paused.
    if (removeEffects(automationMoment())) {
        out.SetPaused(s.outChannel(), true);
        disposeFX();
        out.SetPaused(s.outChannel(), false);
    }
    if (restoreEffects(automationMoment())) {
        out.SetPaused(s.outChannel(), true);
        initFX();
        if (transport.playing) out.SetPaused(s.outChannel(), false);
    }

    // One test of play for the end of the track and the hand-over: the hand-over also looks at a
    // track the end of the track has just loaded.
    if (transport.playing) {
        if (const DeckMoment m = automationMoment(); endOfTrack(m)) {
            trackStreams.stop();
            disposeFX();
            if (endLoad(m) == EndLoad::SameTrack)
                loadFile(strTrackPath, false);
            else
                loadFile(peers.nextTrack(), true);
        }
        if (overlapHandOver(automationMoment())) {
            if (other) other->playPause();
            peers.crossfade();
        }
    }

    // The pitch slider returns to its anchor after a release, with or without a track.
    if (pitch.returnPending) {
        if (pitch.anchor != -1) sldPitch.setValue(pitch.anchor);
        pitch.returnPending = false;
    }

    if (!transport.playing && !pitch.returnPending) tmrCueOut.setEnabled(false);
}

// How many ms from now the ticks have nothing to do, as things stand: each step's condition is
// either false however far the track plays, or waits for the position to pass a point. The position
// is all that changes by itself; the rest changes on this thread, and the timer asks again after
// anything has run (tk::Timer::quietFor). 0 while a step may be due, a pitch returns, the deck does
// not play or the length is still an estimate.
int frmPlayer::automationQuietMs() {
    if (!transport.playing || pitch.returnPending || pitch.trackRate <= 0) return 0;
    const DeckStreams& s = trackStreams;
    snd::SoundEngine& out = outEngine();
    if (s.outStream() == 0 || !out.lengthKnown(s.outStream())) return 0;
    const int hz = out.GetFrequency(s.outChannel());
    if (hz <= 0) return 0;
    const std::int64_t position = s.time(), length = s.length();
    DeckPort* other = peers.otherDeck();
    const bool otherIdle = other == nullptr || !other->playing();

    // Track ms until the position passes the nearest point where a step acts.
    std::int64_t ahead = std::numeric_limits<std::int64_t>::max();
    auto past = [&](std::int64_t point) { ahead = std::min(ahead, point + 1 - position); };
    const automation::DeckMoment m = automationMoment();
    if (m.triggerArmed && m.cueOutMs > 0 && otherIdle) past(m.cueOutMs);
    if (fxOn)
        past(length - automation::kEffectsMarginMs);
    else if (length - position > automation::kEffectsMarginMs)
        return 0;
    past(length - automation::kEndMarginMs);
    if (m.autoMix && !automation::cueOutWillFire(m) && otherIdle) past(length - m.overlapMs);
    if (ahead <= 0) return 0;

    const double trackMsPerMs = kRateAllowance * hz / pitch.trackRate;
    const std::int64_t quiet =
        static_cast<std::int64_t>(static_cast<double>(ahead) / trackMsPerMs) - kPositionStepMs;
    return static_cast<int>(std::clamp<std::int64_t>(quiet, 0, kLongestSkipMs));
}

void frmPlayer::wakeAutomation() {
    if (!tmrCueOut.Enabled()) tmrCueOut.setEnabled(true);
}
