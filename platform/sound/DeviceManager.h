#pragma once
// The process-wide list of output devices and the devices now open (UI thread; one mutex).
#include <memory>
#include <string>
#include <vector>

#include "foundation/Realtime.h"
#include "platform/sound/Devices.h"

namespace snd {

class DeviceManager {
  public:
    static DeviceManager& instance();
    ~DeviceManager();

    void useManual(int count);
    int count();
    std::string name(int index);
    // Opens device `index` (or shares it when open); an index out of range means device 0.
    // Never null: a device that cannot start is replaced by a silent one.
    OutputDevice* acquire(int index, int bufferMs);
    void release(OutputDevice* dev);
    ManualDevice& manual(int index);
    double latencyMs(int index);
    long underruns(int index);

  private:
    DeviceManager();
    void enumerateLocked();

    struct Open {
        int index;
        std::unique_ptr<OutputDevice> device;
        int refs;
        bool keep;  // capture files run until the program ends
    };

    rt::Mutex m_mutex;
    bool m_enumerated = false;
    bool m_manual = false;
    bool m_paReady = false;
    std::string m_captureDir;
    std::vector<std::string> m_names;
    std::vector<int> m_paIndex;  // -1: the silent device
    std::vector<Open> m_open;
    std::vector<std::unique_ptr<ManualDevice>> m_manualDevices;
};

}  // namespace snd
