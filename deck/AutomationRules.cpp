#include "deck/AutomationRules.h"

namespace automation {

bool cueOutFires(const DeckMoment& m) {
    return m.triggerArmed && m.playing && m.cueOutMs > 0 && m.cueOutMs < m.positionMs && m.otherIdle;
}

CueOutRequest cueOutRequest(const DeckMoment& m) {
    return {m.autoMix, m.autoFadeCueOut && !m.autoMix};
}

bool removeEffects(const DeckMoment& m) {
    return m.playing && m.fxOn && m.remainingMs() < kEffectsMarginMs;
}

bool restoreEffects(const DeckMoment& m) {
    return m.playing && !m.fxOn && m.remainingMs() > kEffectsMarginMs;
}

bool endOfTrack(const DeckMoment& m) {
    return m.playing && m.remainingMs() < kEndMarginMs;
}

EndLoad endLoad(const DeckMoment& m) {
    return m.autoMix ? EndLoad::NextPlaylistTrack : EndLoad::SameTrack;
}

// The deck plays on while at least 50 ms remain, so it passes every point up to 50 ms before the
// end; the tick that stops it may pass a later one or not, depending on when it comes.
bool cueOutWillFire(const DeckMoment& m) {
    return m.triggerArmed && m.cueOutMs > 0 && m.cueOutMs <= m.lengthMs - kEndMarginMs;
}

bool overlapHandOver(const DeckMoment& m) {
    return m.autoMix && m.remainingMs() < m.overlapMs && !cueOutWillFire(m) && m.otherIdle && m.otherHasTrack;
}

}  // namespace automation
