// The deck's tempo feed on the engine's real mixing thread, with the capture backend in place of a
// sound card: the user-interface thread starts and stops it while the mix runs, as play, pause and
// every pitch change do. The ThreadSanitizer pass runs this program; the allocation probe ends it
// if the feed allocates or locks on the mixing thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "deck/BPMMod.h"
#include "foundation/Realtime.h"
#include "platform/sound/SoundEngine.h"
#include "platform/sound/SoundFixtures.h"

using namespace soundtest;
using namespace std::chrono_literals;

namespace {

// Blocks mixed after the feed (a unit of a later priority on the same engine).
std::atomic<long> gBlocks{0};
void* countBlock(void*, void* processed, int, void*) {
    gBlocks.fetch_add(1, std::memory_order_relaxed);
    return processed;
}

// Waits until the engine has mixed `n` more blocks; false after a minute (a hung engine).
bool mixed(long n) {
    const long until = gBlocks.load() + n;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (gBlocks.load() < until)
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        else
            std::this_thread::sleep_for(1ms);
    return true;
}

}  // namespace

TEST(TempoFeedRealtime, StartsAndStopsWhileTheMixRuns) {
    TempDir dir;
    setenv("DECKMORA_AUDIO_CAPTURE", dir.file("").c_str(), 1);
    const char* app = std::getenv("DECKMORA_APP_DIR");
    ASSERT_NE(app, nullptr);
    BPMMod feed(std::string(app) + "/" + tempoLibraryFile(1));

    snd::SoundEngine analysis;
    analysis.SetBufferSize(1);
    ASSERT_TRUE(analysis.Init(44100, 20, 10));
    analysis.DSP_SetActive(analysis.DSP_GetClipAndCopyUnit(), false);
    const int s =
        analysis.Stream_Open(writeTone(dir.file("tone.wav"), {.seconds = 30.0, .hz = 440}), 0x20130, -1, 0);
    analysis.SetPaused(analysis.Stream_PlayEx(-1, s, 0, true), false);
    const int counter = analysis.DSP_Create(countBlock, BPMMod::kFeedPriority + 1, nullptr);
    analysis.DSP_SetActive(counter, true);
    ASSERT_TRUE(mixed(4));

    const long breaches = rt::breachCount();
    for (int i = 0; i < 25; ++i) {
        feed.setBpmDsp(analysis);
        ASSERT_NE(feed.nBPMHandle(), 0);
        ASSERT_NE(feed.nBPMDsp(), 0);
        ASSERT_TRUE(mixed(1 + i % 3)) << i;
        (void)feed.getParameter(0);  // read while the feed runs
        feed.stopBpmDsp(analysis);
        EXPECT_EQ(feed.nBPMHandle(), 0);
        EXPECT_EQ(feed.nBPMDsp(), 0);
    }
    // A feed left running when its engine closes is dropped with it; the stop then only forgets it.
    feed.setBpmDsp(analysis);
    ASSERT_TRUE(mixed(2));
    analysis.Close();
    feed.stopBpmDsp(analysis);
    EXPECT_EQ(feed.nBPMHandle(), 0);
    EXPECT_EQ(rt::breachCount(), breaches);
    unsetenv("DECKMORA_AUDIO_CAPTURE");
}
