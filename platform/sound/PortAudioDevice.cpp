#include "platform/sound/PortAudioDevice.h"

#include <portaudio.h>

#include <algorithm>

#include "platform/sound/Realtime.h"
#include "platform/sound/SoundConfig.h"

namespace snd {

struct PortAudioCallback {
    static int run(const void*, void* out, unsigned long frames, const PaStreamCallbackTimeInfo*,
                   PaStreamCallbackFlags flags, void* self) {
        auto* dev = static_cast<PortAudioDevice*>(self);
        // The engines mix on this thread: it asks for real-time scheduling once.
        if (!dev->m_askedRealtime) {
            dev->m_askedRealtime = true;
            requestRealtime(kRtDevicePriority);
        }
        if (flags & paOutputUnderflow) dev->countUnderrun();
        dev->mixClients(static_cast<int16_t*>(out), static_cast<int>(frames));
        return paContinue;
    }
};

PortAudioDevice::PortAudioDevice(int paIndex, double latencyMs) : m_paIndex(paIndex), m_wantedMs(latencyMs) {}

PortAudioDevice::~PortAudioDevice() {
    stop();
}

bool PortAudioDevice::start() {
    if (m_stream) return true;
    const PaDeviceInfo* info = Pa_GetDeviceInfo(m_paIndex);
    if (!info || info->maxOutputChannels < 2) return false;
    PaStreamParameters p{};
    p.device = m_paIndex;
    p.channelCount = 2;
    p.sampleFormat = paInt16;
    p.suggestedLatency = std::max(m_wantedMs / 1000.0, info->defaultLowOutputLatency);
    if (Pa_OpenStream(&m_stream, nullptr, &p, kMixRate, paFramesPerBufferUnspecified, paClipOff,
                      &PortAudioCallback::run, this) != paNoError) {
        m_stream = nullptr;
        return false;
    }
    if (Pa_StartStream(m_stream) != paNoError) {
        Pa_CloseStream(m_stream);
        m_stream = nullptr;
        return false;
    }
    return true;
}

void PortAudioDevice::stop() {
    if (!m_stream) return;
    Pa_StopStream(m_stream);
    Pa_CloseStream(m_stream);
    m_stream = nullptr;
}

double PortAudioDevice::latencyMs() const {
    const PaStreamInfo* info = m_stream ? Pa_GetStreamInfo(m_stream) : nullptr;
    return info ? info->outputLatency * 1000.0 : 0.0;
}

}  // namespace snd
