#pragma once
// The four windows that live for the whole program. The windows call each other's public
// procedures and read each other's public state directly, through this set. The program's
// start-up fills it; window tests build the same set with test engines.
class frmMain;
class frmMixer;
class frmPlayer;

struct WindowSet {
    frmMain* main = nullptr;
    frmMixer* mixer = nullptr;
    frmPlayer* player1 = nullptr;
    frmPlayer* player2 = nullptr;
};

WindowSet& windows();

// Shorthands with the names the windows use for each other.
inline frmMain& frmMainWnd() { return *windows().main; }
inline frmMixer& frmMixerWnd() { return *windows().mixer; }
inline frmPlayer& frmPlayer1() { return *windows().player1; }
inline frmPlayer& frmPlayer2() { return *windows().player2; }
