#pragma once
// What the decks and the mixer may ask of the main window. Decks are named by number (1 or 2). The
// main window implements it (mainwindow/frmMainPort.cpp); the program's start-up hands each window
// the ports of the others (app/WindowWiring.h). User-interface thread only.
#include <string>

namespace tk {
class Control;
}

class MainPort {
  public:
    virtual ~MainPort() = default;

    // The device chosen for deck (its list's index; 0 while none is chosen).
    virtual int deviceIndex(int deck) const = 0;
    // Whether the effects library was found at start-up.
    virtual bool effectsAvailable() const = 0;
    // The monitor mode: no monitoring, or each deck on one side of the monitor.
    virtual bool monitorOff() const = 0;
    virtual bool monitorDual() const = 0;

    // The playlist: its next unplayed track, ticked as played ("" once all are); whether a drag
    // comes from its list; the path of its selected row ("" with none).
    virtual std::string nextTrack() = 0;
    virtual bool isPlaylist(const tk::Control& source) const = 0;
    virtual std::string selectedTrack() = 0;

    // The program's one orderly exit.
    virtual void exitProgram() = 0;
};
