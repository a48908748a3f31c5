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
    static std::int32_t delayTime(const frmPlayer& p) { return p.nDelayTime; }
    static bool isTapping(const frmPlayer& p) { return p.isTapping; }
    static std::optional<clsTimer>& tapWatch(frmPlayer& p) { return p.tapWatch; }
    // The brake's stopwatch (a test hands in its own clock).
    static clsTimer& brakeWatch(frmPlayer& p) { return p.brakeWatch; }
};
