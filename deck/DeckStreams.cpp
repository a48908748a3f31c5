/*
 * Keeps a deck's three streams (output, analysis and monitor) acting as one. Each operation calls
 * the output engine first and then the two copies on their own engines. It always uses the stream
 * or channel ids stored by the last open. The copies are only brought back to the output's time by
 * syncCopies. onMoved fires after any call that changes a position, so the deck's displays can
 * follow.
 */
#include "deck/DeckStreams.h"

#include "platform/sound/Engines.h"
#include "platform/sound/SoundEngine.h"
#include "platform/toolkit/Round.h"

namespace {
// Stream modes: 16-bit stereo, signed, accurate MPEG seeking; the audible copies add 2-D
// hardware and effects, the analysis copy is opened for levels only.
constexpr unsigned kModeOutput = 0x1A0050;
constexpr unsigned kModeOutputNoFx = 0xA0050;
constexpr unsigned kModeMonitor = 0x1A0050;
constexpr unsigned kModeAnalysis = 0x20130;
// A copy further than this from the output's time is brought back to it.
constexpr std::int32_t kDriftMs = 10;
}  // namespace

DeckStreams::DeckStreams(int deckNo) : nDeck(deckNo) {}

// Deck 1 uses its own engines; every other deck number uses deck 2's.
snd::SoundEngine& DeckStreams::outEngine() const {
    return snd::engine(nDeck == 1 ? snd::EngineId::Deck1Out : snd::EngineId::Deck2Out);
}

snd::SoundEngine& DeckStreams::anaEngine() const {
    return snd::engine(nDeck == 1 ? snd::EngineId::Deck1Analysis : snd::EngineId::Deck2Analysis);
}

// The monitor engine is the same for both decks; only the stream ids tell their copies apart.
snd::SoundEngine& DeckStreams::monEngine() const {
    return snd::engine(snd::EngineId::Monitor);
}

std::string DeckStreams::open(const std::string& path, bool effects) {
    nOut = outEngine().Stream_Open(path, effects ? kModeOutput : kModeOutputNoFx, -1, 0);
    // The reason is read straight after the output's open; failures of the copies are not
    // reported.
    std::string refusal = nOut == 0 ? outEngine().lastOpenRefusal() : "";
    // The channels start paused; setPaused(false) starts them.
    nOutChannel = outEngine().Stream_PlayEx(-1, nOut, 0, true);
    nAna = anaEngine().Stream_Open(path, kModeAnalysis, -1, 0);
    nAnaChannel = anaEngine().Stream_PlayEx(-1, nAna, 0, true);
    nMon = monEngine().Stream_Open(path, kModeMonitor, -1, 0);
    nMonChannel = monEngine().Stream_PlayEx(-1, nMon, 0, true);
    return refusal;
}

void DeckStreams::close() {
    outEngine().Stream_Close(nOut);
    anaEngine().Stream_Close(nAna);
    monEngine().Stream_Close(nMon);
}

void DeckStreams::stop() {
    outEngine().Stream_Stop(nOut);
    anaEngine().Stream_Stop(nAna);
    monEngine().Stream_Stop(nMon);
}

void DeckStreams::seek(std::int32_t ms) {
    outEngine().Stream_SetTime(nOut, ms);
    anaEngine().Stream_SetTime(nAna, ms);
    monEngine().Stream_SetTime(nMon, ms);
    if (onMoved) onMoved();
}

void DeckStreams::seekFraction(double c) {
    // Each stream uses its own length. For example, c 0.5 with a length of 200000 ms moves the
    // stream to 100000.
    outEngine().Stream_SetTime(nOut, tk::R(outEngine().Stream_GetLengthMs(nOut) * c));
    anaEngine().Stream_SetTime(nAna, tk::R(anaEngine().Stream_GetLengthMs(nAna) * c));
    monEngine().Stream_SetTime(nMon, tk::R(monEngine().Stream_GetLengthMs(nMon) * c));
    if (onMoved) onMoved();
}

void DeckStreams::setPaused(bool paused) {
    // The output always changes first. When starting, the monitor changes before the analysis
    // copy; when pausing, the analysis copy goes before the monitor.
    outEngine().SetPaused(nOutChannel, paused);
    if (paused) {
        anaEngine().SetPaused(nAnaChannel, true);
        monEngine().SetPaused(nMonChannel, true);
    } else {
        monEngine().SetPaused(nMonChannel, false);
        anaEngine().SetPaused(nAnaChannel, false);
    }
}

void DeckStreams::setRate(int hz) {
    outEngine().SetFrequency(nOutChannel, hz);
    monEngine().SetFrequency(nMonChannel, hz);
    anaEngine().SetFrequency(nAnaChannel, hz);
}

int DeckStreams::setRateFollowingOutput(int hz) {
    outEngine().SetFrequency(nOutChannel, hz);
    // The copies take the rate read back from the output channel, not `hz`, so all three run at
    // whatever the output holds.
    const int now = outEngine().GetFrequency(nOutChannel);
    anaEngine().SetFrequency(nAnaChannel, now);
    monEngine().SetFrequency(nMonChannel, now);
    return now;
}

void DeckStreams::syncCopies() {
    const std::int32_t t = outEngine().Stream_GetTime(nOut);
    bool moved = false;
    std::int32_t d = t - monEngine().Stream_GetTime(nMon);
    // For example, an output time of 5000 with the monitor at 4985 gives d = 15, which moves the
    // monitor; at 4995 (d = 5) it stays put.
    if (d > kDriftMs || d < -kDriftMs) {
        monEngine().Stream_SetTime(nMon, t);
        moved = true;
    }
    d = t - anaEngine().Stream_GetTime(nAna);
    if (d > kDriftMs || d < -kDriftMs) {
        anaEngine().Stream_SetTime(nAna, t);
        moved = true;
    }
    // onMoved runs once even when both copies moved, and not at all when neither did.
    if (moved && onMoved) onMoved();
}

std::int32_t DeckStreams::time() const {
    // The output stream's time stands for the whole deck.
    return outEngine().Stream_GetTime(nOut);
}

std::int32_t DeckStreams::length() const {
    return outEngine().Stream_GetLengthMs(nOut);
}
