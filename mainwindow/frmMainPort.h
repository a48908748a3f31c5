/*
 * Adapts the main window to the MainPort interface: every override forwards to the frmMain held by
 * reference, which the port does not own and which must outlive it.
 */
#pragma once
// The main window's port (mainwindow/MainPort.h), answered by the main window.
#include "mainwindow/MainPort.h"

class frmMain;

class frmMainPort final : public MainPort {
  public:
    explicit frmMainPort(frmMain& main) : m(main) {}

    int deviceIndex(int deck) const override;
    bool effectsAvailable() const override;
    bool monitorOff() const override;
    bool monitorDual() const override;
    std::string nextTrack() override;
    bool isPlaylist(const tk::Control& source) const override;
    std::string selectedTrack() override;
    void exitProgram() override;

  private:
    frmMain& m;
};
