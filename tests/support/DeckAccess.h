#pragma once
// The test programs' one way into a deck's insides (frmPlayer names it its friend).
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "deck/frmPlayer.h"

struct frmPlayerTestAccess {
    // The open track.
    static const std::string& trackPath(const frmPlayer& p) { return p.strTrackPath; }
    static std::int32_t trackLength(const frmPlayer& p) { return p.nTrackLength; }
    // Its three streams.
    static int channelA(const frmPlayer& p) { return p.streams().outChannel(); }
    static int channelB(const frmPlayer& p) { return p.streams().anaChannel(); }
    static int channelMon(const frmPlayer& p) { return p.streams().monChannel(); }
    static int streamMon(const frmPlayer& p) { return p.streams().monStream(); }
    static void knobPan(frmPlayer& p, std::int16_t v) { p.knobPan_valueChanged(v); }
    // The deck's state: the fast scans and their steps, the effects on the output channel, the
    // open track's own rate, the pitch range, the slider's anchor (-1 = none) and a pending return
    // to it; and the same as a test sets it up.
    static bool fastForwarding(const frmPlayer& p) { return p.transport.fastForward; }
    static bool rewinding(const frmPlayer& p) { return p.transport.rewind; }
    static std::int32_t fastForwardSteps(const frmPlayer& p) { return p.transport.fastForwardSteps; }
    static std::int32_t rewindSteps(const frmPlayer& p) { return p.transport.rewindSteps; }
    static bool effectsOn(const frmPlayer& p) { return p.fxOn; }
    static std::int32_t trackRate(const frmPlayer& p) { return p.pitch.trackRate; }
    static double pitchRange(const frmPlayer& p) { return p.pitch.range; }
    static std::int16_t pitchAnchor(const frmPlayer& p) { return p.pitch.anchor; }
    static bool pitchReturning(const frmPlayer& p) { return p.pitch.returnPending; }
    static void setPlaying(frmPlayer& p, bool on) { p.transport.playing = on; }
    static void setBpm(frmPlayer& p, double bpm) { p.tempo.bpm = bpm; }
    static void setPitchRange(frmPlayer& p, double range) { p.pitch.range = range; }
    static void setPitchAnchor(frmPlayer& p, int anchor) {
        p.pitch.anchor = static_cast<std::int16_t>(anchor);
    }
    static void setPitchReturning(frmPlayer& p, bool on) { p.pitch.returnPending = on; }
    static void setEffectsOn(frmPlayer& p, bool on) { p.fxOn = on; }
    // The cue set, the automation and the waveform.
    static std::array<std::int32_t, 10>& cueIn(frmPlayer& p) { return p.cues.times(false); }
    static std::array<std::int32_t, 10>& cueOut(frmPlayer& p) { return p.cues.times(true); }
    static void cueOutTick(frmPlayer& p) { p.tmrCueOut_Timer(); }
    static int automationQuiet(frmPlayer& p) { return p.automationQuietMs(); }
    static void waveTick(frmPlayer& p) { p.tmrWaveForm_Timer(); }
    static void waveUpdateTick(frmPlayer& p) { p.tmrWaveUpdate_Timer(); }
    static double waveLeft(const frmPlayer& p) { return p.waveLeft(); }
    static double waveWidth(const frmPlayer& p) { return p.waveWidth(); }
    static double msPerPixel(const frmPlayer& p) { return p.wave.msPerPixel(); }
    // The effects rack and the delay page.
    static const std::array<std::int32_t, 10>& eqHandles(const frmPlayer& p) { return p.fxRack.eqIds(); }
    static std::int32_t flanger(const frmPlayer& p) { return p.fxRack.flangerId(); }
    static std::int32_t echo(const frmPlayer& p) { return p.fxRack.echoId(); }
    static std::int32_t reverb(const frmPlayer& p) { return p.fxRack.reverbId(); }
    static std::int32_t delayTime(const frmPlayer& p) { return p.delayTap.delayMs(); }
    static bool isTapping(const frmPlayer& p) { return p.delayTap.tapping(); }
    static std::optional<clsTimer>& tapWatch(frmPlayer& p) { return p.delayTap.watch(); }
    // The brake's stopwatch (a test hands in its own clock).
    static clsTimer& brakeWatch(frmPlayer& p) { return p.transport.brakeWatch; }
};
