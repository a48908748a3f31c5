#pragma once
// Output devices of the sound engine, process-wide.
//
// Backends:
// - PortAudio: the output devices PortAudio reports, in its order, by name. When there is none,
//   the list holds one silent device that plays in real time (so there is always a first entry).
// - Capture: with the environment variable DECKMORA_AUDIO_CAPTURE=<folder>, every device plays into
//   <folder>/device-<index>.wav in real time instead of a sound card. Once a device has been
//   opened its file keeps growing (silence when nothing plays) until the program ends.
// - Manual, for tests: call snd::useManualBackend(n) before any engine's Init. GetNumDrivers then
//   lists n devices "Manual device 1".."Manual device n". Nothing mixes on its own: engines on a
//   manual device run only inside manualDevice(i).render(frames), on the caller's thread, which
//   first waits (up to a few seconds) until the engines' readers have decoded what the block plays,
//   so what a test renders does not depend on the machine's speed. Several engines on one device
//   are summed, as on a sound card.
//
// Several engines on one device share it: the device is opened once and sums them.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sound/OutputDevice.h"

namespace snd {

// Switches the whole process to the manual backend with `deviceCount` devices (at least 1).
// Call before any Init; devices already open keep playing until their engines close.
void useManualBackend(int deviceCount);

class ManualDevice : public OutputDevice {
  public:
    // Test thread (one at a time): renders `frames` frames of every engine on this device (summed,
    // interleaved 16-bit stereo), appends them to captured() and returns them. It may run on
    // another thread than the one calling the engines: that thread is then the mixing thread.
    std::vector<int16_t> render(int frames);
    const std::vector<int16_t>& captured() const { return m_captured; }
    void clearCaptured() { m_captured.clear(); }
    // Whether render() keeps what it rendered (on by default).
    void setCapturing(bool on) { m_capturing = on; }

    bool start() override { return true; }
    void stop() override {}
    double latencyMs() const override { return 0.0; }
    bool drivesClientsDirectly() const override { return true; }

  private:
    std::vector<int16_t> m_captured;
    bool m_capturing = true;
};

// The manual device `index` (0-based). Only meaningful after useManualBackend.
ManualDevice& manualDevice(int index);

// Output latency in milliseconds of the open device `index`: from a frame mixed to the device
// having played it (the engines mix when the device takes a period, so this is the device's own
// latency); 0 when the device is not open.
double deviceLatencyMs(int index);

// The program's exit stops every stream it has, one after another. From this call on, every wait
// of an engine's close (its fade played out, a sound card's stop) ends by one deadline `ms` from
// now, however many streams the closes stop: a sound server that no longer answers holds the exit
// that long in all. A stop that has not come back by then is abandoned as at its own deadline
// (PortAudioDevice.h). It stays for the rest of the run.
void boundStopsFromNow(int ms);
// How long the program's exit waits in all for its streams to stop.
inline constexpr int kExitStopBoundMs = 2000;
// The end of a wait that would end at `own`: the earlier of `own` and the deadline set above.
std::chrono::steady_clock::time_point stopDeadline(std::chrono::steady_clock::time_point own);

// Periods of the open device `index` that were mixed too late to play on time (on a sound card: a
// short silence), since the device was opened; 0 when it is not open.
long deviceUnderruns(int index);

}  // namespace snd
