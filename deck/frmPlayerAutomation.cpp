// The deck's automation, on its 1 ms timer: the cue-out trigger that starts the other deck, the
// effects taken off near the end of the track, the end of the track, the hand-over in automatic
// mixing when no cue-out point is set, and the pitch slider's return to its anchor. With the deck
// not playing and no slider release to answer, a tick has nothing to do: the timer then rests until
// a start or a release wakes it (wakeAutomation), so a deck at rest costs no wake-ups.
#include "deck/frmPlayer.h"
#include "platform/sound/SoundEngine.h"

namespace {
// Effects are off for the last 3000 ms of a track; the track stops 50 ms before its end.
constexpr std::int32_t kEffectsMarginMs = 3000;
constexpr std::int32_t kEndMarginMs = 50;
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

    // 1. The cue-out trigger: a one-shot, armed until the other deck can take over.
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

    // 2. Effects off near the end, back on once the position moves away from it. initFX yields to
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

    // 3.-4. One test of isPlaying for both: the hand-over also looks at a track the end of track has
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
        if (mixerAutoMix() && remaining() < mixerOverlapTime() && cues.selected(true) == 0 &&
            otherIdle()) {
            if (other) other->playPause();
            mixerCrossfade();
        }
    }

    // 5. The pitch slider returns to its anchor after a release, with or without a track.
    if (resetPitch) {
        if (nPitchAnchor != -1) sldPitch.setValue(nPitchAnchor);
        resetPitch = false;
    }

    if (!isPlaying && !resetPitch) tmrCueOut.setEnabled(false);
}

void frmPlayer::wakeAutomation() {
    if (!tmrCueOut.Enabled()) tmrCueOut.setEnabled(true);
}
