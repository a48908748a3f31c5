// A device's stop never waits without bound. Against a JACK server of this test's own (dummy
// driver, a name of its own so no other server is touched): twenty starts and stops through the
// engine's release path, each within the stop's deadline; and a stop while the server is frozen
// abandons its stream at the deadline, after which the engine starts and stops again.
#include "platform/sound/RealtimeScheduling.h"
#include "platform/sound/jack/JackServer.h"

namespace {

using jacktest::Clock;
using jacktest::JackServer;
using jacktest::JackStopTest;
using jacktest::kCloseBoundMs;
using jacktest::msSince;

// The stream's callback thread gets its scheduling from the start, outside the callback: the
// start has asked for it by the time it returns. (A callback that asked for itself would break the
// mixing thread's contract, which stops this program.)
TEST_F(JackStopTest, TheStartAsksForTheCallbackThreadsScheduling) {
    const int asked = snd::realtimeCounts().asked;
    e.SetBufferSize(20);
    e.SetDriver(driver);
    ASSERT_TRUE(e.Init(44100, 32, 10));
    EXPECT_EQ(snd::realtimeCounts().asked, asked + 1);
    e.Close();
}

TEST_F(JackStopTest, TwentyStartsAndStopsEachEndWithinTheDeadline) {
    double longest = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        startAndPlay();
        const auto t = Clock::now();
        e.Close();
        longest = std::max(longest, msSince(t));
        EXPECT_LT(msSince(t), kCloseBoundMs);
    }
    RecordProperty("longest_close_ms", static_cast<int>(longest));
    std::printf("longest close of 20: %.0f ms; streams abandoned: %d\n", longest,
                snd::PortAudioDevice::abandonedStreams());
}

TEST_F(JackStopTest, StopWhileTheServerIsFrozenAbandonsTheStreamAndGoesOn) {
    startAndPlay();
    ASSERT_EQ(0, ::kill(JackServer::pid(), SIGSTOP));
    const auto t = Clock::now();
    e.Close();
    const double took = msSince(t);
    const int abandoned = snd::PortAudioDevice::abandonedStreams();
    ::kill(JackServer::pid(), SIGCONT);
    EXPECT_LT(took, kCloseBoundMs);
    EXPECT_GE(took, snd::PortAudioDevice::kStopDeadlineMs - 50)
        << "the stop ended without waiting for its deadline";
    EXPECT_EQ(1, abandoned);
    // The program goes on: the engine starts and stops again (on the server if it takes the
    // stream, else on the silent device that stands in for a device that cannot start).
    startAndPlay();
    const auto again = Clock::now();
    e.Close();
    EXPECT_LT(msSince(again), kCloseBoundMs);
}

}  // namespace
