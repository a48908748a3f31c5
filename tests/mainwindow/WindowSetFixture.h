#pragma once
// The program's four windows built for a test: the manual sound backend (three devices: deck 1,
// deck 2 and the monitor can each have their own), a temporary application folder with the skin
// and button pictures of the built one, a 1024 x 768 screen at 15 twips per pixel, and recorders in
// place of the start-up pauses, the message boxes and the program's end.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "deck/frmPlayer.h"
#include "mainwindow/frmMain.h"
#include "mixer/frmMixer.h"
#include "platform/toolkit/Dialogs.h"

namespace testwin {

inline constexpr int kManualDevices = 3;

// Something the start-up did, in order: "pause <ms> <splash text>", "box <title>", "end".
struct Journal {
    std::vector<std::string> events;
    std::vector<tk::DialogRequest> boxes;
    int ends = 0;
    bool has(const std::string& e) const;
    int indexOf(const std::string& e) const;
};

class WindowSetTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the windows (their constructors only; nothing is loaded).
    void buildWindows();
    // Runs the main window's load sequence, as the program's start does.
    void startUp();

    // Answer for message boxes with Yes and No buttons.
    int yesNoAnswer = tk::vbYes;

    std::string appDir() const { return m_dir->path().toStdString(); }
    // A tone written into the application folder's "music" folder: a sine of freq Hz, amplitude
    // amp (0..1), seconds long, 44 100 Hz stereo 16-bit.
    std::string writeTone(const std::string& name, double freq, double seconds, double amp = 0.5);

    std::unique_ptr<frmMain> main;
    std::unique_ptr<frmMixer> mixer;
    std::unique_ptr<frmPlayer> player1;
    std::unique_ptr<frmPlayer> player2;
    Journal journal;

  private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Amplitude of the freq Hz component of one channel (0 left, 1 right) of interleaved 16-bit
// stereo, 0..1 of full scale.
double toneAmplitude(const std::vector<int16_t>& stereo, int channel, double freq, double rate = 44100);

}  // namespace testwin
