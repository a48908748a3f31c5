#pragma once
// SoundEngine: one independent instance of the program's sound library (the program uses six, see
// Engines.h). Methods are the library's operations, named without their prefix, with its numbers:
//
//   SetBufferSize(ms), SetDriver(index)      before Init
//   Init(44100, maxChannels, flags)          mixes 16-bit stereo at 44 100 Hz on device `driver`
//   Close()                                  every stream, channel and unit of this instance is gone
//   GetNumDrivers(), GetDriverName(i)        the output devices, the same list in every instance
//   Stream_Open(path, mode, offset, length)  WAV (1 or 2 channels), Ogg Vorbis, MP3, MP2, each only
//                                            under its own name (.wav .ogg .mp3 .mp2); 0 for a
//                                            missing, empty, damaged or foreign file; the length is
//                                            what the audio holds. mode 0x20 = mono mix-down,
//                                            0x100000 = effects allowed; offset <= 0 and length 0
//                                            (the whole file) are the only values taken.
//   Stream_PlayEx(-1, stream, 0, paused)     the stream's channel (its rate = the file's rate,
//                                            volume 255, pan 128); a stream has one channel
//   Stream_GetTime/SetTime(stream, ms)       exact to the millisecond; a read after a set gives the
//                                            new time, also paused; at the end: time = length
//   Stream_GetLengthMs(stream)               0 after a failed open; for a long MP3 an estimate at
//                                            first, the true length once its frames are counted
//                                            off this thread (see lengthKnown)
//   Stream_Stop(stream)                      ends its channel (handle stale), time back to 0
//   SetPaused/SetVolume(0..255)/SetPan(0 left .. 255 right)/SetFrequency(Hz)/GetFrequency
//   GetCurrentLevels(channel, &l, &r)        peak 0..1 per side of what the channel played last
//   DSP_GetFFTUnit(), DSP_GetClipAndCopyUnit(), DSP_SetActive(unit, on)
//   DSP_GetSpectrum()                        512 values 0..1 of the mix (zeros while the FFT is off)
//   DSP_Create(callback, priority, userdata) a user unit (off until DSP_SetActive), called on the
//                                            mixing thread in priority order (channels are mixed
//                                            at 100, the FFT at 900, the copy to the device at 1000)
//   DSP_Free(unit)                           after it returns the callback is never called again
//   FX_Enable(channel, 7 EQ | 4 flanger | 3 echo | 8 reverb)
//                                            on a paused channel of a stream opened with 0x100000;
//                                            appended to the channel's chain; gives an effect id
//   FX_Disable(channel)                      removes every effect of the channel
//   FX_SetParamEQ/SetFlanger/SetEcho/SetWavesReverb(id, ...)
//
// Handles are valid only in the instance (and the Init) that gave them; every call with 0, a stale
// handle or one of another instance does nothing and returns 0 / false / time 0 / length 0.
//
// Threads: call an instance from one thread (the user-interface thread). Nothing here waits on the
// mixing thread except DSP_Free and Close, which wait for the block in progress to end; never call
// them, or anything else of the engine, from a signal-unit callback.
// Tests: see Devices.h for the manual backend.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/sound/DspCallback.h"

namespace snd {

class SoundEngine {
  public:
    SoundEngine();
    ~SoundEngine();
    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;

    bool SetBufferSize(int ms);
    bool SetDriver(int index);
    bool Init(int mixRate, int maxChannels, unsigned flags);
    void Close();
    int GetNumDrivers();
    std::string GetDriverName(int index);

    int Stream_Open(const std::string& path, unsigned mode, int offset, int length);
    int Stream_PlayEx(int channel, int stream, int dspUnit, bool paused);
    bool Stream_Stop(int stream);
    bool Stream_Close(int stream);
    int Stream_GetTime(int stream);
    bool Stream_SetTime(int stream, int ms);
    int Stream_GetLengthMs(int stream);

    bool SetPaused(int channel, bool paused);
    bool SetVolume(int channel, int volume);
    bool SetPan(int channel, int pan);
    bool SetFrequency(int channel, int hz);
    int GetFrequency(int channel);
    bool GetCurrentLevels(int channel, float* left, float* right);

    int DSP_GetFFTUnit();
    int DSP_GetClipAndCopyUnit();
    bool DSP_SetActive(int unit, bool active);
    const float* DSP_GetSpectrum();
    int DSP_Create(DspCallback callback, int priority, void* userData);
    bool DSP_Free(int unit);

    int FX_Enable(int channel, int type);
    bool FX_Disable(int channel);
    bool FX_SetParamEQ(int fx, float center, float bandwidth, float gain);
    bool FX_SetFlanger(int fx, float wetDry, float depth, float feedback, float frequency, int waveform,
                       float delay, int phase);
    bool FX_SetEcho(int fx, float wetDry, float feedback, float leftDelay, float rightDelay, int panDelay);
    bool FX_SetWavesReverb(int fx, float inGain, float reverbMix, float reverbTime, float highFreqRtRatio);

    // Not of the library: whether Init succeeded and Close has not run since.
    bool isInitialised() const;
    // Not of the library: why the last Stream_Open of this instance gave 0, as a short text for the
    // user ("damaged file", "not the format its name says", ...); empty after a successful open or
    // one refused only because the instance is not initialised.
    const char* lastOpenRefusal() const;
    // Not of the library: marks an instance whose sound is only measured (levels, tempo) and never
    // heard. The variable-rate converter every channel uses has one quality, which is cheap enough
    // for these too, so the mark changes nothing now. Kept through Close and Init.
    void useLightResampler(bool light);
    // Not of the library: false while the stream's length is an estimate (an MP3 too long to walk
    // inside its open, whose frames are being counted in the background); Stream_GetLengthMs then
    // changes once, to the true length. True for every other stream, and for 0 or a stale handle.
    bool lengthKnown(int stream);
    // Not of the library: frames this instance's rate converters have produced since Init (0 when
    // not initialised). A playing channel that cannot be heard (volume 0, no effects) produces none:
    // its position moves on without its converter (and without its stream being read, see
    // decodedFrames).
    int64_t convertedFrames() const;
    // Not of the library: source frames that reached a converter through its decimator since Init.
    // A channel playing more than about twice the mix rate on an instance whose final copy to the
    // device is off (DSP_SetActive(DSP_GetClipAndCopyUnit(), false): nothing is heard, only the
    // levels are read) has its rate lowered by a whole factor before its converter, which then has
    // that many times less to filter; so has a channel playing more than four times the mix rate
    // on any instance, by the least factor that brings it under (the converter is made for that).
    int64_t decimatedFrames() const;
    // Not of the library: frames decoded for the stream so far (0 for 0 or a stale handle). The
    // reader decodes at most a read-ahead's worth for a channel that cannot be heard: once its
    // length is known its stream is not read while its position moves on.
    int64_t decodedFrames(int stream);

    struct Impl;

  private:
    std::unique_ptr<Impl> d;
};

}  // namespace snd
