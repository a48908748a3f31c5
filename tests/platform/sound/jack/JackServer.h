#pragma once
// A JACK server of the test program's own (dummy driver, a name of its own so no other server is
// touched), started once for the program and ended by its own process id, and a fixture that
// plays a tone through the engine on its output device. Each program that includes this has its
// own server: a stream abandoned on a frozen server leaves JACK unusable for the rest of the run.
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
#include "platform/sound/SoundEngine.h"
#include "platform/sound/SoundFixtures.h"

namespace jacktest {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point t) {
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

inline const auto* const kServer = ::testing::AddGlobalTestEnvironment(new JackServer);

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
    void startAndPlay() { startAndPlay(e); }
    void startAndPlay(snd::SoundEngine& engine) {
        engine.SetBufferSize(20);
        engine.SetDriver(driver);
        ASSERT_TRUE(engine.Init(44100, 32, 10));
        const int s = engine.Stream_Open(tone, 0x1A0050, -1, 0);
        ASSERT_NE(s, 0);
        engine.SetPaused(engine.Stream_PlayEx(-1, s, 0, true), false);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    soundtest::TempDir dir;
    std::string tone;
    snd::SoundEngine e;
    int driver = -1;
};

// The engine's close waits for the fade (a quarter of a second at most) and then the stop.
constexpr double kCloseBoundMs = snd::PortAudioDevice::kStopDeadlineMs + 250 + 100 + 500;

}  // namespace jacktest
