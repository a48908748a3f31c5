#pragma once
// The main window's start-up under test: a 1024 x 768 screen at 15 twips per pixel and recorders
// in place of the start-up's pauses, the message boxes and the program's end. For the window sets
// that run the main window's start-up (support/WindowSet.h, support/MainWindowSet.h).
#include <memory>
#include <string>
#include <vector>

#include "mainwindow/frmMain.h"
#include "platform/toolkit/Dialogs.h"

namespace testwin {

// Something the start-up did, in order: "pause <ms> <splash text>", "box <title>", "end".
struct Journal {
    std::vector<std::string> events;
    std::vector<tk::DialogRequest> boxes;
    int ends = 0;
    int endCode = -1;  // the status of the last end asked for
    bool has(const std::string& e) const;
    int indexOf(const std::string& e) const;
};

// Puts the screen and the recorders in place: pauses are written with main's splash text, message
// boxes answered OK, or yesNoAnswer where they have Yes and No buttons.
void installStartupRecorders(Journal& journal, const int& yesNoAnswer, const std::unique_ptr<frmMain>& main);
void removeStartupRecorders();

}  // namespace testwin
