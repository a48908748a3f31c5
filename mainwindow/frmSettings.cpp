/*
 * Builds a small fixed tool window for the audio buffer length and waveform zoom, laid out in
 * twips by the constructor. Loading fills the buffer list and centres the window by its outer
 * size; OK and Cancel both only hide it.
 */
#include "mainwindow/frmSettings.h"

#include <string>

#include "platform/toolkit/Screen.h"
#include "platform/toolkit/WindowStyle.h"

namespace {

const tk::Font kFont{"MS Sans Serif", 8.25, false, false, false};

}  // namespace

frmSettings::frmSettings() {
    Move(0, 0, 3375, 1485);
    Caption("Deckmora Settings");
    tk::place(lblBuffer, "Audio Buffer (ms)", 240, 200, 1455, 255, 0x000000, kFont);
    cboBuffer.Move(1800, 120, 1455, 315);
    cboBuffer.setFont(kFont);
    chkUseWaveFormZoom.Move(240, 600, 2895, 255);
    chkUseWaveFormZoom.Caption("Zoom in on waveform");
    chkUseWaveFormZoom.setFont(kFont);
    cmdCancel.Move(1320, 960, 855, 315);
    cmdCancel.Caption("Cancel");
    cmdCancel.setFont(kFont);
    cmdOK.Move(2280, 960, 855, 315);
    cmdOK.Caption("OK");
    cmdOK.setFont(kFont);
    cmdCancel.onClick = [this] { Hide(); };
    cmdOK.onClick = [this] { Hide(); };
    tk::setBorderStyle(*this, tk::vbFixedToolWindow, false);
}

void frmSettings::Form_Load() {
    // Entries run from 0 to 100, 101 in all, and index 0 selects the entry 0.
    for (int i = 0; i <= 100; ++i) cboBuffer.AddItem(std::to_string(i));
    cboBuffer.setListIndex(0);
    Move((tk::Screen::Width() - tk::outerWidth(*this)) / 2,
         (tk::Screen::Height() - tk::outerHeight(*this)) / 2);
}
