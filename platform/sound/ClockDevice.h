#pragma once
// A device without a sound card: a real-time thread that takes the mix a period at a time, as a
// sound card's clock would. Silent, or writing a WAV file (the capture folder of
// DECKMORA_AUDIO_CAPTURE) instead of playing; the file is written by a thread of its own, so a slow
// disk never holds up the clock. While every engine on it rests the clock stops too; a capture file
// then gains the silence of the rest about once a second.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound/OutputDevice.h"
#include "platform/sound/Semaphore.h"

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
    void clientWoke() noexcept override { m_wake.post(); }

  private:
    using Clock = std::chrono::steady_clock;
    void run();
    // Waits while every client rests; the capture file gets the silence of the time waited.
    // Gives the clock's next period start.
    Clock::time_point rest(Clock::time_point next);
    // Clock thread: hands frames to the file writer (dropped when it is far behind).
    void emit(const int16_t* pcm, long frames) noexcept;
    void writeFile();
    void drainToFile();

    std::string m_wavPath;
    int m_period;
    SNDFILE* m_wav = nullptr;
    std::atomic<bool> m_stop{false};
    Semaphore m_wake;
    std::thread m_thread;
    std::vector<int16_t> m_buffer;
    // What the clock has played, on its way to the file.
    std::vector<int16_t> m_fileRing;
    uint32_t m_fileCapacity = 0;  // frames, a power of two
    std::atomic<uint32_t> m_fileWrite{0}, m_fileRead{0};
    std::atomic<bool> m_writerStop{false};
    std::thread m_writer;
};

}  // namespace snd
