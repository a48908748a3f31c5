#pragma once
// The program's four windows built for a test, offscreen: the sound engine's manual backend with
// three devices (deck 1, deck 2 and the monitor can each have their own), a temporary application
// folder (the built skin and button pictures copied in, an empty trackdata/, a music/ folder for
// generated tracks) and, where the test runs the main window's start-up, a 1024 x 768 screen at
// 15 twips per pixel and recorders in place of the start-up's pauses, the message boxes and the
// program's end.
//
// Two ways to use it, by their options:
// - the main-window tests (WindowSetTest): a folder per test and the start-up's conditions; they
//   build the windows and run the start-up themselves (buildWindows, startUp);
// - the deck tests: one folder for the whole program (the tempo modules keep the path they were
//   made with), no recorders (a message box would stay open and the program's end would end the
//   test program, so a deck test that reaches either fails), and the windows loaded without the
//   main window's start-up (loadWindows).
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "deck/frmPlayer.h"
#include "mainwindow/frmMain.h"
#include "mixer/frmMixer.h"
#include "platform/toolkit/Dialogs.h"

namespace testwin {

inline constexpr int kManualDevices = 3;

enum class Folder {
    PerTest,     // made before each test, removed after it
    PerProgram,  // made before the program's first test, removed after its last; trackdata/ is
                 // emptied before each test, the rest stays
};

struct WindowSetOptions {
    Folder folder = Folder::PerTest;
    // The screen and the recorders of the start-up (Journal, yesNoAnswer).
    bool startUp = true;
};

// The deck tests' set.
inline constexpr WindowSetOptions kDeckWindows{Folder::PerProgram, /*startUp=*/false};

// Something the start-up did, in order: "pause <ms> <splash text>", "box <title>", "end".
struct Journal {
    std::vector<std::string> events;
    std::vector<tk::DialogRequest> boxes;
    int ends = 0;
    int endCode = -1;  // the status of the last end asked for
    bool has(const std::string& e) const;
    int indexOf(const std::string& e) const;
};

class TestWindowSet {
  public:
    explicit TestWindowSet(WindowSetOptions options = {}) : m_options(options) {}

    // Before and after each test: the folder, the devices, the screen and the recorders; after
    // it also the windows and every engine.
    void setUp();
    void tearDown();

    // Builds the windows (their constructors only; nothing is loaded).
    void buildWindows();
    // Runs the main window's load sequence, as the program's start does.
    void startUp();
    // Builds the windows and loads the decks and the mixer without the main window's start-up:
    // only the monitor engine it owns is set up (and the scan engine if asked).
    void loadWindows(bool withScanEngine = false);

    std::string appDir() const;

    // Answer for message boxes with Yes and No buttons.
    int yesNoAnswer = tk::vbYes;

    std::unique_ptr<frmMain> main;
    std::unique_ptr<frmMixer> mixer;
    std::unique_ptr<frmPlayer> player1;
    std::unique_ptr<frmPlayer> player2;
    Journal journal;

  private:
    WindowSetOptions m_options;
    std::unique_ptr<QTemporaryDir> m_dir;  // a folder per test
};

// The main-window tests' fixture: a folder per test, the start-up's conditions.
class WindowSetTest : public ::testing::Test, protected TestWindowSet {
  protected:
    void SetUp() override { setUp(); }
    void TearDown() override { tearDown(); }

    // A tone written into the application folder's "music" folder: a sine of freq Hz, amplitude
    // amp (0..1), seconds long, 44 100 Hz stereo 16-bit. (The deck tests have writers of their own
    // with other arguments, so this one is not the set's.)
    std::string writeTone(const std::string& name, double freq, double seconds, double amp = 0.5);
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
