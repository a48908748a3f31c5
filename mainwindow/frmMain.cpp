#include "mainwindow/frmMain.h"

#include "foundation/AppPath.h"
#include "foundation/AtomicFile.h"
#include "foundation/modHelpers.h"
#include "mainwindow/DXMod.h"
#include "mainwindow/GUIMod.h"
#include "mainwindow/ScreenMod.h"
#include "mainwindow/Windows.h"
#include "mainwindow/frmLoading.h"
#include "mainwindow/frmSearch.h"
#include "mainwindow/frmSettings.h"
#include "platform/sound/Devices.h"
#include "platform/sound/Engines.h"
#include "platform/system/Program.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/DoEvents.h"
#include "platform/toolkit/Error.h"
#include "platform/toolkit/Screen.h"

namespace {

snd::SoundEngine& scanEngine() {
    return snd::engine(snd::EngineId::Scan);
}
snd::SoundEngine& monitorEngine() {
    return snd::engine(snd::EngineId::Monitor);
}

}  // namespace

frmMain::frmMain() {
    mainWindow() = this;
    buildWindow();
    connectEvents();
    connectPlaylistEvents();
    // The status line of every window is this window's label.
    setStatusLabel({[this](const std::string& text) { lblText.Caption(text); },
                    [this](std::uint32_t colour) { lblText.setForeColor(colour); }});
}

frmMain::~frmMain() {
    if (mainWindow() == this) mainWindow() = nullptr;
    setStatusLabel({});
}

std::function<void(int)>& frmMain::pauseHook() {
    static std::function<void(int)> hook;
    return hook;
}

frmLoading& frmMain::splash() {
    if (!m_splash) m_splash = std::make_unique<frmLoading>();
    return *m_splash;
}

void frmMain::splashStep(const std::string& text) {
    splash().lblMessage.Caption(text);
    tk::doEvents();
    // The event loop runs on through the pause: the splash paints, the window system gets answers.
    if (pauseHook())
        pauseHook()(500);
    else
        tk::pauseWithEvents(500);
}

void frmMain::Form_Load() {
    bDXOK = false;

    const int screenHeightPx = tk::Screen::Height() / tk::Screen::TwipsPerPixelX();
    if (screenHeightPx < 768) {
        const int answer = tk::MsgBox(
            "Your screen resolution must be set to 1024 x 768.\r\n\r\n"
            "Do you want Deckmora to automatically set the resolution?\r\n"
            "(Warning: If your unsure that your video card can handle 1024 x 768,\r\n"
            "then you should manually change the settings from the Control Panel.)",
            tk::vbYesNo, "Resolution Settings?");
        if (answer == tk::vbYes) {
            setDisplayMode(1024, 768, 16);
        } else {
            sys::endProgram(0);
            return;
        }
    }

    // Saves that a crash or a kill interrupted left their temporary files behind.
    removeStaleSaveFiles(appPath());
    removeStaleSaveFiles(appFile("trackdata"));

    splash().Show();
    splashStep("Please wait... checking DirectX version.");
    if (hasDirectX9()) {
        bDXOK = true;
    } else {
        bDXOK = false;
        tk::MsgBox(
            "Deckmora could not detect DirectX version 9 or later.\r\n\r\n"
            "Deckmora will disable effects functions.\r\n"
            "Please download the latest version of DirectX from Microsoft.",
            tk::vbExclamation | tk::vbOKOnly, "DirectX 9.0 Missing");
    }

    splashStep("Please wait... initialising audio drivers.");
    initXXSound();

    splashStep("Please wait... initialising monitor driver.");
    initMonSound();
    populateDriverLists();

    splashStep("Please wait... loading GUI.");
    try {
        skinMainWindow();
    } catch (const tk::Error&) {
        // skinAllWindows lays this frame again and reports the file.
    }
    try {
        skinAllWindows();
    } catch (const tk::Error& e) {
        tk::MsgBox("Deckmora could not read a file of its skin folder " + skinFolder() + ".\r\n\r\n" +
                       e.Description(),
                   tk::vbExclamation | tk::vbOKOnly, "Skin Missing");
    }

    showDecksAndMixer();
    placeWindows();

    dirFiles_Change();
    splash().Hide();
    if (!bDXOK) prepareNonDXMode();
    tmrLoad.setEnabled(true);
}

void frmMain::tmrLoad_Timer() {
    const std::string before = lblText.Caption();
    loadFileList();
    tmrLoad.setEnabled(false);
    // A deck without its copy of the tempo library shows no tempo: said with what the playlist
    // load said, if anything.
    std::vector<int> decks;
    std::vector<std::string> files;
    for (int deck : {1, 2}) {
        const std::string file = deckTempoLibraryFile(deck);  // "" without the deck
        if (file.empty() || fileExists(appFile(file))) continue;
        decks.push_back(deck);
        files.push_back(file);
    }
    if (decks.empty()) return;
    const std::string said = lblText.Caption() != before ? lblText.Caption() + " " : std::string();
    showStatus(said + (decks.size() == 1 ? "Player " + std::to_string(decks[0]) +
                                               " cannot estimate tempo: " + files[0] + " is missing."
                                         : "Players 1 and 2 cannot estimate tempo: " + files[0] + " and " +
                                               files[1] + " are missing."),
               0);
}

void frmMain::butExit_Click() {
    if (m_exiting) return;
    m_exiting = true;
    // Nothing of the decks or of this window's own timers (the playlist's first read, the lengths
    // still to come) runs from here on, also not inside the message box below.
    stopDecks();
    tmrLoad.setEnabled(false);
    tmrLengths.setEnabled(false);
    const std::vector<std::string> tracksLost = saveDecks();
    // A sound server that stopped answering holds every stop below: they wait for it together.
    snd::boundStopsFromNow(snd::kExitStopBoundMs);
    scanEngine().Close();
    monitorEngine().Close();
    closeDeckEngines();
    const bool playlistSaved = saveFileList();
    if (tracksLost.empty() && playlistSaved) {
        // Rows that another copy saved are kept, not in the playlist: said while it still can be.
        if (!m_keptByOther.empty())
            tk::MsgBox(m_keptByOther, tk::vbInformation | tk::vbOKOnly, "Playlist Kept");
        sys::endProgram(0);
        return;
    }
    // The music has stopped: the one moment a box can ask for the user's attention. The files
    // saved before are as they were (a save replaces a file whole or not at all).
    std::string lost;
    if (!playlistSaved) lost += "    the playlist (playlist.dk)\r\n";
    for (const std::string& track : tracksLost)
        lost += "    the cue points, tempo and EQ of " + track + "\r\n";
    tk::MsgBox("Deckmora could not save:\r\n" + lost + "\r\n" + "The folder " + appPath() +
                   " may be read-only or full. What was saved there before is unchanged.",
               tk::vbExclamation | tk::vbOKOnly, "Not Saved");
    sys::endProgram(1);
}

// Closing the main window through its frame is the same exit.
void frmMain::Form_Unload(int& /*Cancel*/) {
    butExit_Click();
}

void frmMain::butImgFiles_Click() {
    pFileList.setVisible(true);
    pDevices.setVisible(false);
}

void frmMain::butImgDevices_Click() {
    pDevices.setVisible(true);
    pFileList.setVisible(false);
}

// Engines and devices.

void frmMain::initXXSound() {
    snd::SoundEngine& e = scanEngine();
    e.Close();
    e.SetBufferSize(1);
    e.Init(44100, 20, 10);
    e.DSP_SetActive(e.DSP_GetFFTUnit(), true);
}

void frmMain::initMonSound() {
    snd::SoundEngine& e = monitorEngine();
    e.Close();
    e.SetBufferSize(1);
    e.SetDriver(cboMonitorDevice.ListIndex());
    e.Init(44100, 20, 10);
}

void frmMain::populateDriverLists() {
    snd::SoundEngine& e = scanEngine();
    const int n = e.GetNumDrivers();
    for (int i = 0; i < n; ++i) {
        std::string name = e.GetDriverName(i);
        if (const auto nul = name.find('\0'); nul != std::string::npos) name.resize(nul);
        if (name.size() > 255) name.resize(255);
        if (name.find_first_not_of(" \t\r\n") == std::string::npos) continue;
        cboPlayer1Device.AddItem(name);
        cboPlayer2Device.AddItem(name);
        cboMonitorDevice.AddItem(name);
    }
    // Each selection raises its list's change handler, which sets up that list's engines.
    for (tk::ComboBox* list : {&cboPlayer1Device, &cboPlayer2Device, &cboMonitorDevice})
        if (list->ListCount() > 0) list->setListIndex(0);
}

void frmMain::cboPlayer1Device_Click() {
    reopenDeck(1);
}

void frmMain::cboPlayer2Device_Click() {
    reopenDeck(2);
}

tk::ComboBox& frmMain::deviceList(int deck) {
    return deck == 1 ? cboPlayer1Device : cboPlayer2Device;
}

void frmMain::cboMonitorDevice_Click() {
    initMonSound();
    initXXSound();
}

void frmMain::optNoMon_Click() {
    mixerAdjustMixMode();
}

void frmMain::optMonDual_Click() {
    mixerAdjustMixMode();
}

void frmMain::optMonStereo_Click() {
    mixerAdjustMixMode();
}

frmSearch& frmMain::searchDialog() {
    if (!m_search) m_search = std::make_unique<frmSearch>();
    return *m_search;
}

frmSettings& frmMain::settingsDialog() {
    if (!m_settings) m_settings = std::make_unique<frmSettings>();
    return *m_settings;
}

void frmMain::butImgSearch_Click() {
    searchDialog().Show();
}

void frmMain::lblSettings_Click() {
    settingsDialog().Show(true);
}
