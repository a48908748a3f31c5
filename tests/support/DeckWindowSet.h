#pragma once
// What every deck window test program shares: the manual sound backend with two devices, a
// temporary application folder (the built skin and button pictures linked in, an empty trackdata/,
// an audio/ folder for generated tracks), generated WAV files, and the four windows built offscreen.
#include <functional>
#include <memory>
#include <string>

#include "deck/frmPlayer.h"
#include "mainwindow/frmMain.h"
#include "mixer/frmMixer.h"

// The temporary application folder of this test program.
const std::string& testAppFolder();

// A 16-bit stereo WAV in the folder's audio/; both sides take sample(frame), limited to -1..1.
std::string writeStereoWav(const std::string& name, long frames, int rate,
                           const std::function<double(long)>& sample);

// The main window, the mixer and both decks, set as the program's windows. The main window's own
// start-up is not run: only the monitor engine it owns is set up (and the scan engine if asked).
struct DeckWindowSet {
    void open(bool withScanEngine = false);
    void close();

    std::unique_ptr<frmMain> main;
    std::unique_ptr<frmMixer> mixer;
    std::unique_ptr<frmPlayer> player1;
    std::unique_ptr<frmPlayer> player2;

  private:
    bool scan_ = false;
};
