#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "DrumLoop.h"
#include "beatgauge/BeatgaugeLoader.h"

namespace {
std::string appFile(const char* name) {
    const char* dir = std::getenv("DECKMORA_APP_DIR");
    return std::string(dir != nullptr ? dir : ".") + "/" + name;
}
}  // namespace

// Two decks, each feeding its own copy on its own thread, while a third thread polls both the
// way the tempo display does. The published values must always be whole and in range.
TEST(BeatgaugeThreads, FeedingThreadsAndAReadingThread) {
    BeatgaugeLoader copies[2] = {BeatgaugeLoader(appFile("beatgauge_1a.so")),
                                 BeatgaugeLoader(appFile("beatgauge_2a.so"))};
    const std::vector<float> music[2] = {drumloop::makeMusic(128.0, 12.0),
                                         drumloop::makeMusic(140.0, 12.0, 3)};
    intptr_t handles[2];
    for (int d = 0; d < 2; ++d) {
        handles[d] = copies[d].BPM_Create();  // on this thread, before any feed starts
        ASSERT_NE(handles[d], 0) << copies[d].errorText();
    }

    std::atomic<int> feeding{2};
    std::atomic<bool> reading{false};  // the feeds wait for the reader, however the threads start
    std::vector<std::thread> feeders;
    for (int d = 0; d < 2; ++d)
        feeders.emplace_back([&, d] {
            while (!reading.load()) std::this_thread::yield();
            for (float s : music[d]) copies[d].BPM_AddSample(handles[d], s);
            feeding.fetch_sub(1);
        });

    long reads = 0, beats = 0;
    bool bBad = false;
    std::thread reader([&] {
        reading = true;
        do {
            for (int d = 0; d < 2; ++d) {
                const double tempo = copies[d].BPM_getParameter(handles[d], 0);
                const double confidence = copies[d].BPM_getParameter(handles[d], 1);
                const double counter = copies[d].BPM_getParameter(handles[d], 2);
                const double stepTime = copies[d].BPM_getParameter(handles[d], 3);
                bBad = bBad || tempo < 0.0 || confidence > 99.0 || counter < 0.0 || counter > 4.0 ||
                       counter != static_cast<int>(counter) || stepTime < 0.0;
                beats += counter > 0.0;
                ++reads;
            }
            std::this_thread::yield();
        } while (feeding.load() > 0);
    });
    for (auto& f : feeders) f.join();
    reader.join();

    EXPECT_FALSE(bBad);
    EXPECT_GT(reads, 0);
    for (int d = 0; d < 2; ++d) {
        EXPECT_GT(copies[d].BPM_getParameter(handles[d], 0), 0.0) << "deck " << d + 1;
        copies[d].BPM_Destroy(handles[d]);  // after its feed stopped
    }
}
