#include "platform/sound/Engines.h"

#include <array>

#include "platform/sound/DeviceManager.h"

namespace snd {

SoundEngine& engine(EngineId id) {
    // The device list must outlive the engines that play on it: make it first, so it goes last.
    static DeviceManager& devices = DeviceManager::instance();
    static std::array<SoundEngine, 6> engines;
    (void)devices;
    return engines[static_cast<size_t>(id)];
}

}  // namespace snd
