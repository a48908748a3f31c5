// The main window's port: what the decks and the mixer ask of it, done with the main window's own
// controls and procedures.
#include "mainwindow/frmMainPort.h"

#include "mainwindow/frmMain.h"

int frmMainPort::deviceIndex(int deck) const {
    const tk::ComboBox& list = m.deviceList(deck);
    return list.ListIndex() < 0 ? 0 : list.ListIndex();
}

bool frmMainPort::effectsAvailable() const {
    return m.bDXOK;
}

bool frmMainPort::monitorOff() const {
    return m.optNoMon.Value();
}

bool frmMainPort::monitorDual() const {
    return m.optMonDual.Value();
}

std::string frmMainPort::nextTrack() {
    return m.getNextTrack();
}

bool frmMainPort::isPlaylist(const tk::Control& source) const {
    return &source == &m.lvFiles;
}

std::string frmMainPort::selectedTrack() {
    return m.selectedPlaylistPath();
}

void frmMainPort::exitProgram() {
    m.butExit_Click();
}
