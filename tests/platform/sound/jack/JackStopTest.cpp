// A device's stop never waits without bound. Against a JACK server of this test's own (dummy
// driver, a name of its own so no other server is touched): twenty starts and stops through the
// engine's release path, each within the stop's deadline; and a stop while the server is frozen
// abandons its stream at the deadline, after which the engine starts and stops again.
#include <fcntl.h>
#include <portaudio.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "gtest/gtest.h"
#include "platform/sound/PortAudioDevice.h"
#include "platform/sound/RealtimeScheduling.h"
#include "platform/sound/SoundEngine.h"
#include "platform/sound/SoundFixtures.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The server, started once for the program and ended by its own process id.
class JackServer : public ::testing::Environment {
  public:
    static pid_t pid() { return s_pid; }
    static const std::string& whyNot() { return s_whyNot; }

    void SetUp() override {
        const std::string name = "deckmora-test-" + std::to_string(::getpid());
        ::setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
        ::setenv("JACK_NO_START_SERVER", "1", 1);
        std::string jackd;
        for (const char* dir : {"/usr/bin", "/usr/local/bin"})
            if (::access((std::string(dir) + "/jackd").c_str(), X_OK) == 0)
                jackd = std::string(dir) + "/jackd";
        if (jackd.empty()) {
            s_whyNot = "jackd is not installed (scripts/install-deps.sh)";
            return;
        }
        // The server ends with this program, however it ends.
        s_pid = ::fork();
        if (s_pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execl(jackd.c_str(), jackd.c_str(), "-n", name.c_str(), "-r", "-d", "dummy", "-r", "44100",
                    "-p", "256", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (s_pid <= 0) {
            s_whyNot = "jackd could not be started";
            return;
        }
        // Up when PortAudio finds its JACK devices.
        for (int i = 0; i < 100 && jackOutput() < 0; ++i) {
            int status = 0;
            if (::waitpid(s_pid, &status, WNOHANG) == s_pid) {
                s_pid = 0;
                s_whyNot = "jackd ended at its start";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (jackOutput() < 0) s_whyNot = "PortAudio found no JACK server";
    }

    void TearDown() override {
        if (s_pid <= 0) return;
        ::kill(s_pid, SIGCONT);
        ::kill(s_pid, SIGTERM);
        for (int i = 0; i < 50; ++i) {
            if (::waitpid(s_pid, nullptr, WNOHANG) == s_pid) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ::kill(s_pid, SIGKILL);
        ::waitpid(s_pid, nullptr, 0);
    }

    // The name of the JACK host's output device, as the engine lists it ("" when there is none).
    static std::string jackDeviceName() {
        if (Pa_Initialize() != paNoError) return {};
        std::string name;
        const PaHostApiIndex host = Pa_HostApiTypeIdToHostApiIndex(paJACK);
        const PaHostApiInfo* info = host >= 0 ? Pa_GetHostApiInfo(host) : nullptr;
        if (info && info->defaultOutputDevice >= 0) name = Pa_GetDeviceInfo(info->defaultOutputDevice)->name;
        Pa_Terminate();
        return name;
    }

  private:
    static int jackOutput() { return jackDeviceName().empty() ? -1 : 0; }
    static inline pid_t s_pid = 0;
    static inline std::string s_whyNot;
};

[[maybe_unused]] const auto* const kServer = ::testing::AddGlobalTestEnvironment(new JackServer);

class JackStopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!JackServer::whyNot().empty()) GTEST_SKIP() << JackServer::whyNot();
        const std::string name = JackServer::jackDeviceName();
        for (int i = 0; i < e.GetNumDrivers(); ++i)
            if (e.GetDriverName(i) == name) driver = i;
        if (driver < 0) GTEST_SKIP() << "the engine lists no device " << name;
        tone = soundtest::writeTone(dir.file("tone.wav"), {.seconds = 5.0, .amplitude = 0.1});
    }
    // Starts the device through the engine and plays the tone a little: the callback mixes.
    void startAndPlay() {
        e.SetBufferSize(20);
        e.SetDriver(driver);
        ASSERT_TRUE(e.Init(44100, 32, 10));
        const int s = e.Stream_Open(tone, 0x1A0050, -1, 0);
        ASSERT_NE(s, 0);
        e.SetPaused(e.Stream_PlayEx(-1, s, 0, true), false);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    soundtest::TempDir dir;
    std::string tone;
    snd::SoundEngine e;
    int driver = -1;
};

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

// The engine's close waits for the fade (a quarter of a second at most) and then the stop.
constexpr double kCloseBoundMs = snd::PortAudioDevice::kStopDeadlineMs + 250 + 100 + 500;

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
