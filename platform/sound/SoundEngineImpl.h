#pragma once
// Inside of SoundEngine, shared by its source files. User-interface thread only.
#include <memory>
#include <vector>

#include "platform/sound/DeviceManager.h"
#include "platform/sound/EngineMix.h"
#include "platform/sound/FftAnalyzer.h"
#include "platform/sound/Handles.h"
#include "platform/sound/SoundEngine.h"
#include "platform/sound/StreamReader.h"
#include "platform/sound/StreamSource.h"

namespace snd {

// An open stream; alive while its handle or a channel (perhaps still on the mixing thread) uses it.
struct StreamRec {
    std::unique_ptr<StreamSource> source;
    MixChannel* channel = nullptr;  // the live channel, if any
    int refs = 1;
};

struct SoundEngine::Impl {
    int bufferMs = 50;
    int driver = 0;
    bool initialised = false;
    int tag = 0;
    int maxChannels = 0;
    int liveChannels = 0;
    OpenRefusal lastRefusal = OpenRefusal::None;
    bool lightResampler = false;  // see useLightResampler

    HandleTable<StreamRec> streams{HandleKind::Stream};
    HandleTable<MixChannel> channels{HandleKind::Channel};
    HandleTable<DspUnit> units{HandleKind::Unit};
    HandleTable<FxSlot> effects{HandleKind::Effect};

    std::unique_ptr<StreamReader> reader;
    std::unique_ptr<EngineMix> mixer;
    std::unique_ptr<DeviceClient> output;
    OutputDevice* device = nullptr;
    int fftHandle = 0, clipHandle = 0;

    Spectrum spectrum;
    std::vector<float> fftInput = std::vector<float>(Spectrum::kSize, 0.0f);
    std::vector<float> silentSpectrum = std::vector<float>(Spectrum::kBins, 0.0f);

    // Frees what the mixing thread handed back.
    void collect();
    void freeNode(MixCommand* c);
    void releaseStream(StreamRec* rec);
    // Queues a structural change and wakes the mixing if it sleeps.
    void post(MixCommand* c) {
        mixer->post(c);
        output->wake();
    }
    // Takes a live channel (and its effects) off the tables and sends it to be unlinked.
    void removeChannel(MixChannel* ch);
    void fadeOutBeforeClose();
    void shutdown();
};

}  // namespace snd
