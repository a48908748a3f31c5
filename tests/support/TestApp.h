#pragma once
// What every window test stands on, whichever windows it builds: the sound engine's manual backend
// with three devices (deck 1, deck 2 and the monitor can each have their own) and a temporary
// application folder (the built skin and button pictures copied in, an empty trackdata/, a music/
// folder for generated tracks), per test or for the whole program.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testwin {

inline constexpr int kManualDevices = 3;

enum class Folder {
    PerTest,     // made before each test, removed after it
    PerProgram,  // made before the program's first test, removed after its last; trackdata/ is
                 // emptied before each test, the rest stays
};

struct WindowSetOptions {
    Folder folder = Folder::PerTest;
    // The screen and the recorders of the start-up (support/StartupRecorders.h).
    bool startUp = true;
};

// The deck tests' sets: one folder for the whole program (the tempo modules keep the path they
// were made with), no start-up.
inline constexpr WindowSetOptions kDeckWindows{Folder::PerProgram, /*startUp=*/false};

class TestApp {
  public:
    explicit TestApp(Folder folder) : m_folder(folder) {}

    // Before each test: the backend, the folder, the application paths, an empty registry and no
    // injected presses.
    void setUp();
    // After it: every engine closed, the registry emptied, the paths cleared and a per-test folder
    // removed.
    void tearDown();

    std::string appDir() const;

  private:
    Folder m_folder;
    std::unique_ptr<QTemporaryDir> m_dir;  // a folder per test
};

// The scan engine opened as a deck's waveform build needs it (the program opens it at start-up),
// on the manual backend's first device.
void openScanEngine();

// A tone written into the application folder's "music" folder: a sine of freq Hz, amplitude amp
// (0..1), seconds long, 44 100 Hz stereo 16-bit.
std::string writeToneFile(const std::string& name, double freq, double seconds, double amp);

// A fixture over a window set: its setUp and tearDown around each test.
template <class Windows>
class WindowTestOn : public ::testing::Test, protected Windows {
  protected:
    void SetUp() override { this->setUp(); }
    void TearDown() override { this->tearDown(); }

    // A tone written into the application folder's "music" folder: a sine of freq Hz, amplitude
    // amp (0..1), seconds long, 44 100 Hz stereo 16-bit. (The deck tests have writers of their own
    // with other arguments, so this one is not the set's.)
    std::string writeTone(const std::string& name, double freq, double seconds, double amp = 0.5) {
        return writeToneFile(name, freq, seconds, amp);
    }
};

// Amplitude of the freq Hz component of one channel (0 left, 1 right) of interleaved 16-bit
// stereo, 0..1 of full scale.
double toneAmplitude(const std::vector<int16_t>& stereo, int channel, double freq, double rate = 44100);

}  // namespace testwin

// The application folder of the running test.
const std::string& testAppFolder();

// A 16-bit stereo WAV in the folder's music/; both sides take sample(frame), limited to -1..1.
std::string writeStereoWav(const std::string& name, long frames, int rate,
                           const std::function<double(long)>& sample);
