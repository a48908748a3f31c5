#include "CuesFixture.h"

#include <cmath>

#include "platform/sound/Devices.h"

std::string writeSections(const std::string& name, const std::vector<std::pair<double, double>>& sections,
                          int rate) {
    // Each section's amplitude, by the frame where it ends.
    std::vector<std::pair<long, double>> ends;
    long total = 0;
    for (auto [seconds, amp] : sections) ends.emplace_back(total += std::lround(seconds * rate), amp);
    return writeStereoWav(name, total, rate, [&](long n) {
        double amp = 0;
        for (auto [end, a] : ends)
            if (n < end) {
                amp = a;
                break;
            }
        return amp * std::sin(2 * M_PI * 440 * double(n) / rate);
    });
}

void CuesTest::SetUp() {
    ASSERT_NO_FATAL_FAILURE(DeckTest::SetUp());
    // The tests tick the timers themselves.
    for (DeckView d : {deck1(), deck2()})
        for (tk::Timer* t : {&d.ui().tmrCueOut, &d.ui().tmrWaveForm, &d.ui().tmrWaveUpdate, &d.ui().tmrScan,
                             &d.ui().tmrSyncChan})
            t->onTimer = nullptr;
}

void CuesTest::buildWave(DeckView d, int limit) {
    // 441 frames are 10 ms of the device, 35 ms of the scan: well inside the 100 ms step.
    for (int i = 0; i < limit && d.ui().tmrWaveForm.Enabled(); ++i) {
        snd::manualDevice(0).render(441);
        d.waveTick();
    }
}
