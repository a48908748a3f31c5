#pragma once
// "Search for Files": finds audio files anywhere below a chosen folder and imports the selected
// ones into the playlist. An ordinary window of the desktop (not skinned) with a menu bar; the
// main window's SEARCH button shows it. The walk runs on the user-interface thread and yields to
// the event loop at every folder and file, so the same command can stop it. Every search writes
// the paths it finds, one a line, to "filelist.txt" in the application folder.
#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <utility>

#include "platform/toolkit/CheckBox.h"
#include "platform/toolkit/CommandButton.h"
#include "platform/toolkit/DirListBox.h"
#include "platform/toolkit/FileListBox.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/ListBox.h"
#include "platform/toolkit/MenuBar.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/ScrollBar.h"
#include "platform/toolkit/TextBox.h"

class frmSearch : public tk::Form {
  public:
    frmSearch();

    // Asks for the start folder (retrying on request) and shows the dialog.
    void promptDir();
    // The desktop's folder picker: true when a folder was chosen; it is then in Folder.
    bool BrowseForFolder(std::string& Folder, const std::string& Title = {}, int Flags = 0);
    // Walks NewPath: its sub-folders last first, each to the bottom, then its own matching files.
    // On entry dirlist shows NewPath; Backup is the folder to go back to (empty at the top).
    // DirCount is handed on unchanged.
    void FindTheFiles(const std::string& NewPath, std::int16_t& DirCount, const std::string& Backup);

    bool StopRequested = false;
    bool QuitConfirmed = false;
    // Sum of the found files' sizes.
    std::uint64_t TotalBytes = 0;

    tk::MenuBar mnuBar{this};
    tk::MenuBar::Item& mnuFile;
    tk::MenuBar::Item& mnuExit;
    tk::MenuBar::Item& mnuSearch;

    // The client area below the menu bar; every control lies on it, placed in its twips.
    tk::PictureBox picClient{this};
    tk::Label Label1{&picClient};
    tk::Label lblStartdir{&picClient};
    tk::CheckBox chkMP3{&picClient};
    tk::CheckBox chkOGG{&picClient};
    tk::CheckBox chkWAV{&picClient};
    tk::Label lblSearching{&picClient};
    tk::Label lblSearch{&picClient};
    tk::Label lblSearched{&picClient};
    tk::Label lbldirCount{&picClient};
    tk::Label lblfound{&picClient};
    tk::Label lblfoundCount{&picClient};
    tk::ListBox lvGrid{&picClient};
    tk::CommandButton cmdSearch{&picClient};
    tk::CommandButton cmdImport{&picClient};
    tk::CommandButton cmdClose{&picClient};

    // Hidden: they carry the search.
    tk::DirListBox dirlist{&picClient};
    tk::FileListBox lstFiles{&picClient};
    tk::TextBox txtPattern{&picClient};
    tk::HScrollBar DateScroll{&picClient};
    tk::Label lblDate{&picClient};
    tk::Label lblNewer{&picClient};
    tk::Label lblSlide{&picClient};

  protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

  private:
    void buildWindow();
    void connectEvents();
    // The controls' texts and values as the window is designed.
    void designValues();

    void Form_Resize();
    // The search command of the menu item and the button: starts a walk, or stops the running one.
    void mnuSearch_Click();
    void cmdImport_Click();
    void DateScroll_Change();
    void dirlist_Change();
    void lstFiles_PathChange();
    void txtPattern_KeyPress(int& KeyAscii);
    void centre();

    // The walk: ended when the dialog was closed or a newer search started.
    bool walkEnded(std::uint64_t walk) const { return walk != m_searchSerial || walk <= m_closedSerial; }
    // Sub-folders the walk leaves out: already walked (a link back up the tree) or not readable.
    enum class Entry { Enter, Walked, Unreadable };
    Entry mayEnter(const std::string& folder);
    // A folder the walk could not read: counted, the first one kept for the closing note.
    void unreadable(const std::string& folder);
    void addFound(const std::string& path, std::uint64_t size);

    std::uint64_t m_searchSerial = 0;
    std::uint64_t m_closedSerial = 0;
    std::uint64_t m_walk = 0;                                    // the walk FindTheFiles is part of
    std::set<std::pair<std::uint64_t, std::uint64_t>> m_walked;  // device and inode
    std::ofstream* m_fileList = nullptr;
    // The result list holds the two notices of a search that found nothing, not paths.
    bool m_noticesListed = false;
    bool m_importing = false;
    std::uint64_t m_unloads = 0;
    int m_unreadableCount = 0;
    std::string m_firstUnreadable;
};
