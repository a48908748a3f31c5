#pragma once
// A device without a sound card: a thread that pulls the mix in real time. Silent, or writing a WAV
// file (the capture folder of DECKMORA_AUDIO_CAPTURE) instead of playing.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound/OutputDevice.h"

typedef struct sf_private_tag SNDFILE;

namespace snd {

class ClockDevice : public OutputDevice {
  public:
    // `wavPath` empty: silent.
    ClockDevice(std::string wavPath, int periodFrames);
    ~ClockDevice() override;

    bool start() override;
    void stop() override;
    double latencyMs() const override;

  private:
    void run();

    std::string m_wavPath;
    int m_period;
    SNDFILE* m_wav = nullptr;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::vector<int16_t> m_buffer;
};

}  // namespace snd
