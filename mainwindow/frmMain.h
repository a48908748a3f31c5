#pragma once
// The main window, the program's start-up window. Its load sequence is the program's start-up
// (screen check, splash, DirectX check, engines and device lists, skins, placing the four windows);
// butExit_Click is the one orderly exit that every way of closing the program runs. It owns the
// monitor and scan engines, the output-device choices, the monitor mode and the playlist.
// Everything here runs on the user-interface thread.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "controls/ctrl_Panel.h"
#include "controls/ctrl_SkinableForm.h"
#include "foundation/AtomicFile.h"
#include "mainwindow/frmMainPort.h"
#include "platform/sound/LengthProbe.h"
#include "platform/toolkit/CheckBox.h"
#include "platform/toolkit/ComboBox.h"
#include "platform/toolkit/DirListBox.h"
#include "platform/toolkit/DriveListBox.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Line.h"
#include "platform/toolkit/ListView.h"
#include "platform/toolkit/OptionButton.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/PopupMenu.h"
#include "platform/toolkit/Timer.h"

class DeckPort;
class MixerPort;
class frmLoading;
class frmSearch;
class frmSettings;

class frmMain : public tk::Form {
  public:
    frmMain();
    ~frmMain() override;

    // What the other windows may ask of the main window (mainwindow/MainPort.h), and the ports of
    // the decks and the mixer it asks, handed to it at start-up: a window not handed over (yet)
    // is not asked.
    MainPort& port() { return m_port; }
    void connectPeers(DeckPort* deck1, DeckPort* deck2, MixerPort* mixer);

    // True when DirectX 9 or later was found at start-up; read by the decks.
    bool bDXOK = false;

    // The orderly exit: saves each loaded deck's track data, closes the engines, writes the
    // playlist and ends the program, with status 0; when a save failed, a message box first says
    // what was not saved and the status is 1. Runs once: a second call does nothing. Does not come
    // back (except to a test's end handler, or in a sanitizer build, where the event loop ends).
    void butExit_Click();

    // Engines and devices.
    void initXXSound();
    void initMonSound();
    void populateDriverLists();
    void prepareNonDXMode();

    // The playlist: one row per file (Filename, Artist, Genre, BPM, Notes, Path, Time; the check
    // box marks a row played or assigned). getNextTrack ticks and gives the first unticked row.
    std::string getNextTrack();
    // The Path column of the playlist's selected row ("" with none).
    std::string selectedPlaylistPath();
    void addFileToList(const std::string& cFilename);
    // The search dialog's import: addFileToList for each path in order, then the Time and BPM of
    // every row as loadSettingsInfo gives them, turning the event loop every few milliseconds so
    // that the windows go on answering however many rows come in. Refused files are said once,
    // at the end.
    void importFiles(const std::vector<std::string>& paths);
    void loadFileList();
    // Writes playlist.dk. False when the playlist could not be saved (said on the status line).
    bool saveFileList();
    // What the last saveFileList said of a playlist file another copy of the program (or another
    // program) had saved, kept as playlist.dk.previous; empty when there was none.
    std::string m_keptByOther;

    // The device list of deck n (1 or 2; any other number is deck 2).
    tk::ComboBox& deviceList(int deck);

    // Playlist operations (rows count from 1; the selected row is the list view's).
    bool duplicateExists(const std::string& cFilename);
    static std::string getFileExt(const std::string& strPath);
    void loadInFree();
    void loadTrackToPlayer1();
    void loadTrackToPlayer2();
    void assignNextInPlayList();
    void shiftUp();
    void shiftDown();
    void removeItem();
    void clearPlaylist();
    void removeInvalidTracks();
    // Fills the Time and BPM columns of every row from the scan engine's probe and the track data.
    // The lengths are probed on threads of their own while the event loop turns; it comes back
    // once every row has a length. An MP3's may be its headers' at first: the true one follows,
    // set by tmrLengths, on the row of that path wherever it stands by then.
    void loadSettingsInfo();
    // Turns the event loop until every length asked for, the true ones too, is in its row (for a
    // caller that needs them all).
    void finishTrackInfo();
    // Seconds, from the scan engine; 0 when the file cannot be opened.
    float getTrackLength(const std::string& cFilename);
    // True while a folder scan runs; column clicks are ignored meanwhile.
    bool isLoading = false;
    // The track menu (the popup of the row under a right click).
    tk::PopupMenu mnuTrack;

    // The splash window, shown during start-up and hidden (still loaded) afterwards.
    frmLoading& splash();
    // The file search dialog (SEARCH shows it) and the settings dialog, made at their first use.
    frmSearch& searchDialog();
    frmSettings& settingsDialog();

    // Start-up pauses go through here; tests put a recorder in place of the real wait.
    static std::function<void(int ms)>& pauseHook();

    // Controls, from the back to the front. The frame and the main panel lie behind the rest;
    // the playlist panel lies in front of the devices panel.
    ::ctrl_SkinableForm ctrl_SkinableForm{this};
    ctrl_Panel ctrl_PanelMain{this};
    tk::PictureBox butExit{this};
    tk::PictureBox picSearch{this};
    tk::Image butImgSearch{&picSearch};
    tk::PictureBox picDevices{this};
    tk::Image butImgDevices{&picDevices};
    tk::PictureBox picFiles{this};
    tk::Image butImgFiles{&picFiles};
    tk::PictureBox picText{this};
    tk::Label lblText{&picText};

    // Devices panel.
    tk::PictureBox pDevices{this};
    tk::Line lnDevicesLeft{&pDevices};
    tk::Line lnDevicesRight{&pDevices};
    tk::Label lblPlayer1Title{&pDevices};
    tk::Label lblPlayer2Title{&pDevices};
    tk::Label lblMonitorTitle{&pDevices};
    tk::ComboBox cboPlayer1Device{&pDevices};
    tk::ComboBox cboPlayer2Device{&pDevices};
    tk::ComboBox cboMonitorDevice{&pDevices};
    tk::OptionButton optNoMon{&pDevices};
    tk::Label lblSingleCard{&pDevices};
    tk::OptionButton optMonDual{&pDevices};
    tk::Label lblMultiCard{&pDevices};
    tk::OptionButton optMonStereo{&pDevices};
    tk::Label lblMultiSoundCardHelp{&pDevices};
    tk::Label lblDeckWarning{&pDevices};
    tk::Label lblMonitorWarning{&pDevices};

    // Playlist panel.
    tk::PictureBox pFileList{this};
    tk::DriveListBox drvCombo{&pFileList};
    tk::DirListBox dirFiles{&pFileList};
    tk::ListView lvFiles{&pFileList};
    tk::Image butImgShiftUp{&pFileList};
    tk::Image butImgShiftDown{&pFileList};
    tk::Label lblSettings{&pFileList};
    tk::Label lblRip{&pFileList};
    tk::Label lblHelp{&pFileList};

    tk::Timer tmrLoad{50, false};
    // Sets the lengths that come in after loadSettingsInfo came back (the true ones of MP3 files).
    tk::Timer tmrLengths{100, false};

  protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

  private:
    friend struct frmMainTestAccess;

    void buildWindow();
    void buildDevicesPanel();
    void buildPlaylistPanel();
    void connectEvents();

    // One start-up step's splash text, a yield and the pause.
    void splashStep(const std::string& text);
    void placeWindows();
    void tmrLoad_Timer();
    void tmrLengths_Timer();
    void butImgFiles_Click();
    void butImgDevices_Click();
    void butImgSearch_Click();
    void cboPlayer1Device_Click();
    void cboPlayer2Device_Click();
    void cboMonitorDevice_Click();
    void optNoMon_Click();
    void optMonDual_Click();
    void optMonStereo_Click();
    // The folder scan of the playlist's folder list.
    void dirFiles_Change();

    // Playlist events.
    void connectPlaylistEvents();
    void drvCombo_Change();
    void pFileList_OLEDragDrop(const std::vector<std::string>& Files, int Effect);
    void lvFiles_ColumnClick(tk::ColumnHeader& ColumnHeader);
    void lvFiles_MouseMove(int Button);
    void lvFiles_MouseUp(int Button, float X, float Y);
    // The link labels beside the playlist.
    void lblRip_Click();
    void lblHelp_Click();
    void lblSettings_Click();
    void setFileHeader(bool loading);
    // addFileToList for a path known not to be listed yet.
    void addNewFile(const std::string& cFilename);
    // addFileToList for each path in order; with `turns`, the event loop gets a turn every
    // m_importSlice (a drop, a removal or a scan may come in between).
    void addFiles(const std::vector<std::string>& paths, bool turns);
    // The longest the import works before the event loop gets a turn.
    std::chrono::milliseconds m_importSlice{10};

    // The row of each path (a path is in one row at most), so that a row is found by its path
    // without a walk over the rows. Every change of the rows goes through these.
    std::unordered_map<std::string, tk::ListItem*> m_rowOfPath;
    tk::ListItem* rowOfPath(const std::string& path);
    // A copy of row (texts and check mark) at index (as AddItem's), the row itself removed;
    // `at` is the row's own index. Gives the copy.
    tk::ListItem& moveRow(int at, int index);
    void removeRow(int index);

    // The lengths' probes and what came of them, applied a slice at a time.
    snd::LengthProber& prober();
    std::unique_ptr<snd::LengthProber> m_prober;
    std::deque<snd::LengthProber::Result> m_probed;
    // The paths each running loadSettingsInfo waits for (the first length of its rows).
    std::vector<std::unordered_set<std::string>*> m_passes;
    // Sets what came in, for up to `budget`.
    void applyTrackInfo(std::chrono::milliseconds budget);
    void applyLength(const std::string& path, const snd::ProbedLength& length);

    // What the main window asks of the decks and the mixer, through their ports
    // (frmMainPeers.cpp). The skin of those windows is laid there too (skinAllWindows).
    friend void skinAllWindows();
    frmMainPort m_port{*this};
    DeckPort* m_deck1 = nullptr;
    DeckPort* m_deck2 = nullptr;
    MixerPort* m_mixer = nullptr;
    DeckPort* deckPort(int n) const;
    void showDecksAndMixer();
    // The exit: the decks' timers stop for good; the file names of the loaded tracks whose data
    // could not be saved.
    void stopDecks();
    std::vector<std::string> saveDecks();
    void closeDeckEngines();
    // Loads the deck and sets up its engines again on its device.
    void reopenDeck(int deck);
    void mixerAdjustMixMode();
    std::string deckTempoLibraryFile(int deck) const;
    bool deckLoaded(int deck) const;
    bool deckPlaying(int deck) const;
    void loadToDeck(int deck, const std::string& path);

    std::unique_ptr<frmLoading> m_splash;
    // The exit has begun: a second request (a signal while its message is up) is not run again.
    bool m_exiting = false;

    // Files left out of the playlist, each with a short reason: said on the status line, at the
    // end of a folder scan, a drop or a playlist-file load (m_collectingRefusals > 0), else at once.
    void refuseFile(const std::string& cFilename, const std::string& reason);
    void showRefusals();
    std::string takeRefusals();
    std::vector<std::pair<std::string, std::string>> m_refusals;
    int m_collectingRefusals = 0;
    // The scan engine's reason for each file the last pass over the rows' lengths could not open,
    // for the status line when the invalid tracks are taken out.
    std::vector<std::pair<std::string, std::string>> m_probeRefusals;

    // Whether this run has read the stored playlist file, and the file it read or last saved:
    // a save finding another one there knows that another copy of the program saved it.
    bool m_storedRead = false;
    std::optional<FileStamp> m_storedStamp;
    // Appends the stored paths; a status line says what could not be read.
    // With `turns`, the event loop gets its turns while the rows go in.
    void readStoredPlaylist(bool turns);

    std::unique_ptr<frmSearch> m_search;
    std::unique_ptr<frmSettings> m_settings;
};
