// The program's exit closes its engines one after another. With the sound server frozen, their
// closes wait for it together, within the exit's one bound, not a fade and a stop each. A program
// of its own: the frozen server's stream leaves JACK unusable for the rest of the run.
#include "platform/sound/Devices.h"
#include "platform/sound/jack/JackServer.h"

namespace {

using jacktest::Clock;
using jacktest::JackServer;
using jacktest::JackStopTest;
using jacktest::msSince;

TEST_F(JackStopTest, TheExitsClosesWaitForAFrozenServerTogether) {
    // The exit closes six engines; four play here, on the one device the server offers.
    snd::SoundEngine engines[4];
    for (snd::SoundEngine& engine : engines) startAndPlay(engine);
    ASSERT_EQ(0, ::kill(JackServer::pid(), SIGSTOP));
    const auto t = Clock::now();
    snd::boundStopsFromNow(snd::kExitStopBoundMs);
    for (snd::SoundEngine& engine : engines) engine.Close();
    const double took = msSince(t);
    ::kill(JackServer::pid(), SIGCONT);
    std::printf("four closes with the server frozen: %.0f ms\n", took);
    EXPECT_LT(took, snd::kExitStopBoundMs + 250);
    EXPECT_EQ(1, snd::PortAudioDevice::abandonedStreams());
}

}  // namespace
