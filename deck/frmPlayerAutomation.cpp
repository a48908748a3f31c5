// The deck's automation, on its 1 ms timer: the cue-out trigger that starts the other deck, the
// effects taken off near the end of the track, the end of the track, the hand-over in automatic
// mixing when no cue-out point is set, and the pitch slider's return to its anchor. With the deck
// not playing and no slider release to answer, a tick has nothing to do: the timer then rests until
// a start or a release wakes it (wakeAutomation), so a deck at rest costs no wake-ups. While the
// deck plays, the ticks that could not act yet are skipped (automationQuietMs).
#include <algorithm>
#include <limits>

#include "deck/frmPlayer.h"
#include "platform/sound/SoundEngine.h"

namespace {
// Effects are off for the last 3000 ms of a track; the track stops 50 ms before its end.
constexpr std::int32_t kEffectsMarginMs = 3000;
constexpr std::int32_t kEndMarginMs = 50;
// What a skip allows for: the track playing at up to twice the rate it plays at now, and the
// output's position moving on in steps of up to the device's longest buffer.
constexpr double kRateAllowance = 2;
constexpr std::int64_t kPositionStepMs = 1000;
// However far the next step is, the position is read again after this long.
constexpr std::int64_t kLongestSkipMs = 10000;
}  // namespace

// Each step reads the position and the length afresh, and tests isPlaying anew: what an earlier
// step did (the effects, a load) is what the later ones see.
void frmPlayer::tmrCueOut_Timer() {
    snd::SoundEngine& out = outEngine();
    const DeckStreams& s = trackStreams;
    auto position = [&] { return s.time(); };
    auto remaining = [&] { return s.length() - s.time(); };
    frmPlayer* other = otherDeck();
    auto otherIdle = [&] { return other == nullptr || !other->isPlaying; };

    // The cue-out trigger: a one-shot, armed until the other deck can take over.
    if (chkEnableCueOut.Value() != 0 && isPlaying) {
        const std::int32_t c = cues.selected(true);
        if (c > 0 && c < position() && otherIdle()) {
            if (other) other->playPause();
            const bool autoMix = mixerAutoMix();
            if (autoMix) mixerCrossfade();
            if (chkAutoFadeCueOut.Value() != 0 && !autoMix) mixerFadeOut();
            chkEnableCueOut.setValue(0);
        }
    }

    // Effects off near the end, back on once the position moves away from it. initFX yields to
    // the event loop; a deck paused meanwhile keeps its output channel paused.
    if (isPlaying && fxOn && remaining() < kEffectsMarginMs) {
        out.SetPaused(s.outChannel(), true);
        disposeFX();
        out.SetPaused(s.outChannel(), false);
    }
    if (isPlaying && !fxOn && remaining() > kEffectsMarginMs) {
        out.SetPaused(s.outChannel(), true);
        initFX();
        if (isPlaying) out.SetPaused(s.outChannel(), false);
    }

    // The end of the track and the hand-over, on one test of isPlaying: the hand-over also looks at a track the end of track has
    // just loaded.
    if (isPlaying) {
        if (remaining() < kEndMarginMs) {
            trackStreams.stop();
            disposeFX();
            if (!mixerAutoMix())
                loadFile(strTrackPath, false);
            else
                loadFile(nextPlaylistTrack(), true);
        }
        // Only to a deck that holds a track: once the playlist has run out, two empty decks would
        // otherwise start each other and crossfade back and forth for ever.
        const bool otherHasTrack = other != nullptr && !other->strTrackPath.empty();
        if (mixerAutoMix() && remaining() < mixerOverlapTime() && cues.selected(true) == 0 &&
            otherIdle() && otherHasTrack) {
            if (other) other->playPause();
            mixerCrossfade();
        }
    }

    // The pitch slider returns to its anchor after a release, with or without a track.
    if (resetPitch) {
        if (nPitchAnchor != -1) sldPitch.setValue(nPitchAnchor);
        resetPitch = false;
    }

    if (!isPlaying && !resetPitch) tmrCueOut.setEnabled(false);
}

// How many ms from now the ticks have nothing to do, as things stand: each step's condition is
// either false however far the track plays, or waits for the position to pass a point. The position
// is all that changes by itself; the rest changes on this thread, and the timer asks again after
// anything has run (tk::Timer::quietFor). 0 while a step may be due, a pitch returns, the deck does
// not play or the length is still an estimate.
int frmPlayer::automationQuietMs() {
    if (!isPlaying || resetPitch || nFreq <= 0) return 0;
    const DeckStreams& s = trackStreams;
    snd::SoundEngine& out = outEngine();
    if (s.outStream() == 0 || !out.lengthKnown(s.outStream())) return 0;
    const int hz = out.GetFrequency(s.outChannel());
    if (hz <= 0) return 0;
    const std::int64_t position = s.time(), length = s.length();
    frmPlayer* other = otherDeck();
    const bool otherIdle = other == nullptr || !other->isPlaying;

    // Track ms until the position passes the nearest point where a step acts.
    std::int64_t ahead = std::numeric_limits<std::int64_t>::max();
    auto past = [&](std::int64_t point) { ahead = std::min(ahead, point + 1 - position); };
    const std::int32_t cueOut = cues.selected(true);
    if (chkEnableCueOut.Value() != 0 && cueOut > 0 && otherIdle) past(cueOut);
    if (fxOn)
        past(length - kEffectsMarginMs);
    else if (length - position > kEffectsMarginMs)
        return 0;
    past(length - kEndMarginMs);
    if (mixerAutoMix() && cueOut == 0 && otherIdle) past(length - mixerOverlapTime());
    if (ahead <= 0) return 0;

    const double trackMsPerMs = kRateAllowance * hz / nFreq;
    const std::int64_t quiet = static_cast<std::int64_t>(static_cast<double>(ahead) / trackMsPerMs) - kPositionStepMs;
    return static_cast<int>(std::clamp<std::int64_t>(quiet, 0, kLongestSkipMs));
}

void frmPlayer::wakeAutomation() {
    if (!tmrCueOut.Enabled()) tmrCueOut.setEnabled(true);
}
