#pragma once
// The four windows that live for the whole program. A window reaches the others only from its
// peers file (deck/frmPlayerPeers.cpp, mixer/frmMixerPeers.cpp, mainwindow/frmMainPeers.cpp),
// through this set. The program's start-up fills it; window tests build the same set with test
// engines.
class frmMain;
class frmMixer;
class frmPlayer;

struct WindowSet {
    frmMain* main = nullptr;
    frmMixer* mixer = nullptr;
    frmPlayer* player1 = nullptr;
    frmPlayer* player2 = nullptr;

    // Deck n (1 or 2), or nullptr when there is no such deck yet.
    frmPlayer* deck(int n) const { return n == 1 ? player1 : n == 2 ? player2 : nullptr; }
    // The deck across from deck n.
    frmPlayer* otherDeck(int n) const { return n == 1 ? player2 : player1; }
};

WindowSet& windows();

// Shorthands with the names the windows use for each other.
inline frmMain& frmMainWnd() { return *windows().main; }
inline frmMixer& frmMixerWnd() { return *windows().mixer; }
inline frmPlayer& frmPlayer1() { return *windows().player1; }
inline frmPlayer& frmPlayer2() { return *windows().player2; }
