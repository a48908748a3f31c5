#pragma once
// The one place that knows all four windows: it hands each window the ports of the others
// (deck/DeckPort.h, mixer/MixerPort.h, mainwindow/MainPort.h). The program's start-up, the window
// tests of several windows and the benchmarks wire through it.
class frmMain;
class frmMixer;
class frmPlayer;

struct ProgramWindows {
    frmMain* main = nullptr;
    frmMixer* mixer = nullptr;
    frmPlayer* deck1 = nullptr;
    frmPlayer* deck2 = nullptr;
};

// Each window present is handed the ports of the others present; one that is absent is not handed
// to anyone (its peers stop asking it), so a window can be taken out before it is destroyed.
void wireWindows(const ProgramWindows& w);
