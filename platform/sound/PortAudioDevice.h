#pragma once
// A sound card through PortAudio.
#include "platform/sound/OutputDevice.h"

typedef void PaStream;

namespace snd {

class PortAudioDevice : public OutputDevice {
  public:
    // `paIndex`: PortAudio's device number; `latencyMs`: the latency asked for.
    PortAudioDevice(int paIndex, double latencyMs);
    ~PortAudioDevice() override;

    bool start() override;
    void stop() override;
    double latencyMs() const override;

  private:
    friend struct PortAudioCallback;

    int m_paIndex;
    double m_wantedMs;
    PaStream* m_stream = nullptr;
    bool m_askedRealtime = false;  // callback thread only
};

}  // namespace snd
