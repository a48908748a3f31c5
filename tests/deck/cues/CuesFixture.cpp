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
    for (frmPlayer* d : {player1.get(), player2.get()})
        for (tk::Timer* t : {&d->tmrCueOut, &d->tmrWaveForm, &d->tmrWaveUpdate, &d->tmrScan, &d->tmrSyncChan})
            t->onTimer = nullptr;
}

void CuesTest::buildWave(frmPlayer& d, int limit) {
    // 441 frames are 10 ms of the device, 35 ms of the scan: well inside the 100 ms step.
    for (int i = 0; i < limit && d.tmrWaveForm.Enabled(); ++i) {
        snd::manualDevice(0).render(441);
        Access::waveTick(d);
    }
}
