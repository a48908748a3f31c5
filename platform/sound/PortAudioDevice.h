#pragma once
// A sound card through PortAudio.
//
// A stop never waits without bound: some sound servers can keep PortAudio's stop waiting for ever
// (a server that stalls or is gone). The stop and close of the stream run on a thread of their
// own; when they have not ended by the deadline, the stream is abandoned: its callback no longer
// reaches the device, which can then go, the stop goes on without it, and the stream is never
// closed (should its stop come back late). A device on the same host interface (JACK, ALSA, ...)
// then no longer starts in this run: the host's state after its server went astray is unsound.
#include <atomic>

#include "platform/sound/OutputDevice.h"

typedef void PaStream;

namespace snd {

struct PortAudioLink;

class PortAudioDevice : public OutputDevice {
  public:
    // How long a stop may take before its stream is abandoned; less once the exit has begun
    // (boundStopsFromNow, Devices.h).
    static constexpr int kStopDeadlineMs = 2000;
    // How long a start waits for the stream's first callback, to give its thread real-time
    // scheduling.
    static constexpr int kFirstCallbackWaitMs = 500;

    // `paIndex`: PortAudio's device number; `latencyMs`: the latency asked for.
    PortAudioDevice(int paIndex, double latencyMs);
    ~PortAudioDevice() override;

    bool start() override;
    void stop() override;
    double latencyMs() const override;

    // Streams abandoned by stops that passed their deadline, in this process. Once one was,
    // PortAudio is not shut down (its shut-down would wait on that stream, or fail on its server).
    static int abandonedStreams();

  private:
    friend struct PortAudioCallback;

    // UI thread, as the stream starts: real-time scheduling for the thread its callback runs on.
    void scheduleCallbackThread();

    int m_paIndex;
    double m_wantedMs;
    PaStream* m_stream = nullptr;
    // What the stream's callback reaches this device through (outlives the device when abandoned).
    PortAudioLink* m_link = nullptr;
};

}  // namespace snd
