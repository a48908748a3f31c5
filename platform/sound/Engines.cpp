#include "platform/sound/Engines.h"

#include <array>

#include "platform/sound/DeviceManager.h"

namespace snd {

namespace {

std::array<SoundEngine, 6>& makeEngines() {
    static std::array<SoundEngine, 6> engines;
    // The analysis engines are never heard: their sound feeds the tempo detector, the meters and
    // the spectrum, which the fastest converter serves as well (bench/sound_bench.cpp, Meters).
    engines[static_cast<size_t>(EngineId::Deck1Analysis)].useLightResampler(true);
    engines[static_cast<size_t>(EngineId::Deck2Analysis)].useLightResampler(true);
    return engines;
}

}  // namespace

SoundEngine& engine(EngineId id) {
    // The device list must outlive the engines that play on it: make it first, so it goes last.
    static DeviceManager& devices = DeviceManager::instance();
    static std::array<SoundEngine, 6>& engines = makeEngines();
    (void)devices;
    return engines[static_cast<size_t>(id)];
}

}  // namespace snd
