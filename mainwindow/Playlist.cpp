// The playlist: rows from folder scans, desktop drops, the playlist file and the search dialog;
// loading rows into the decks; the next unplayed track; moving, removing and sorting rows.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "assets/Resources.h"
#include "controls/PictureButton.h"
#include "foundation/Swallowed.h"
#include "foundation/modHelpers.h"
#include "foundation/modTrackData.h"
#include "mainwindow/ID3.h"
#include "mainwindow/Windows.h"
#include "mainwindow/frmMain.h"
#include "platform/system/Shell.h"
#include "platform/toolkit/AppFolder.h"
#include "platform/toolkit/DoEvents.h"
#include "platform/toolkit/Error.h"
#include "platform/toolkit/InputInjection.h"
#include "platform/toolkit/Picture.h"
#include "platform/toolkit/Round.h"
#include "platform/toolkit/WindowStyle.h"

namespace {

// Columns after the row text (sub-items).
constexpr int kArtist = 1, kGenre = 2, kBPM = 3, kNotes = 4, kPath = 5, kTime = 6;
// Number of sub-item columns, equal to the highest index kTime; copyRow copies indexes 1 to
// kSubItems, so a new column must raise it.
constexpr int kSubItems = 6;

// The first column's header while no folder scan runs; setFileHeader switches between this and
// kHeaderLoading.
constexpr const char* kHeader = "Filename";

// The help page's address: a page with the path /help/ on the product's site.
constexpr const char* kHelpPageAddress = "https://deckmora.example/help/";
// Shown in the first column's header while dirFiles_Change scans a folder, so the user sees why
// the list is still filling.
constexpr const char* kHeaderLoading = "Filename (loading... please wait)";

// Appends (index 0) or inserts a copy of row: text, sub-items and check mark.
tk::ListItem& copyRow(tk::ListView& lv, const tk::ListItem& row, int index) {
    // Every value is taken from the source row before AddItem changes the list, so the copy never
    // reads the row after the insertion.
    std::string texts[kSubItems + 1];
    texts[0] = row.Text();
    for (int i = 1; i <= kSubItems; ++i) texts[i] = row.SubItems(i);
    const bool checked = row.Checked();
    // Index 0 appends; any other index puts the copy there and moves the rows from that place down
    // by one. For example, inserting at 3 makes the old row 3 row 4. The callers rely on this when
    // they work out which index to remove.
    tk::ListItem& copy = lv.AddItem(texts[0], index);
    for (int i = 1; i <= kSubItems; ++i) copy.setSubItems(i, texts[i]);
    copy.setChecked(checked);
    return copy;
}

}  // namespace

// Wires the playlist controls, the track menu and the link labels to their handlers. Each lambda
// only forwards to a member function and drops the arguments the handler does not use.
void frmMain::connectPlaylistEvents() {
    lvFiles.setDragIcon(tk::LoadPicture(deckmora::resources::kAppIcon));
    dirFiles.onChange = [this] { dirFiles_Change(); };
    drvCombo.onChange = [this] { drvCombo_Change(); };
    pFileList.setOLEDropMode(tk::vbOLEDropManual);
    // Only the dropped paths and the effect reach the handler; the drop position and key state are
    // ignored.
    pFileList.onOLEDragDrop = [this](const std::vector<std::string>& Files, int& Effect, int, int, float,
                                     float) { pFileList_OLEDragDrop(Files, Effect); };
    lvFiles.onColumnClick = [this](tk::ColumnHeader& c) { lvFiles_ColumnClick(c); };
    lvFiles.onMouseMove = [this](int Button, int, float, float) { lvFiles_MouseMove(Button); };
    lvFiles.onMouseUp = [this](int Button, int, float X, float Y) { lvFiles_MouseUp(Button, X, Y); };
    // A double-click does the same as "Load In Free Player".
    lvFiles.onDblClick = [this] { loadInFree(); };

    mnuTrack.AddItem("Load In Player 1").onClick = [this] { loadTrackToPlayer1(); };
    mnuTrack.AddItem("Load In Player 2").onClick = [this] { loadTrackToPlayer2(); };
    mnuTrack.AddItem("Load In Free Player").onClick = [this] { loadInFree(); };
    mnuTrack.AddItem("-");
    mnuTrack.AddItem("Assign Next In Playlist").onClick = [this] { assignNextInPlayList(); };
    mnuTrack.AddItem("Shift Up").onClick = [this] { shiftUp(); };
    mnuTrack.AddItem("Shift Down").onClick = [this] { shiftDown(); };
    mnuTrack.AddItem("-");
    mnuTrack.AddItem("Remove Selected From Playlist").onClick = [this] { removeItem(); };
    mnuTrack.AddItem("Clear All").onClick = [this] { clearPlaylist(); };

    // Link labels: underlined blue text; "settings" stays hidden.
    const tk::Font link{"Tahoma", 8.25, false, false, true};
    for (tk::Label* l : {&lblSettings, &lblRip, &lblHelp}) {
        l->setFont(link);
        l->setForeColor(0xFF0000);
        l->setAlignment(tk::vbCenter);
        tk::setHandPointer(*l);
    }
    lblRip.onClick = [this] { lblRip_Click(); };
    lblHelp.onClick = [this] { lblHelp_Click(); };
    lblSettings.onClick = [this] { lblSettings_Click(); };

    // Temporary PictureButton wrappers give both shift images their idle look; each mouse handler
    // below builds a fresh wrapper for the state it shows.
    PictureButton(butImgShiftUp, pictures::kShiftUp).showNormal();
    PictureButton(butImgShiftDown, pictures::kShiftDown).showNormal();
    // A press shows the pressed image and shifts the selected row once, then injects a left button
    // down at the same point, rounded by tk::R.
    butImgShiftUp.onMouseDown = [this](int, int, float X, float Y) {
        PictureButton(butImgShiftUp, pictures::kShiftUp).showPressed();
        shiftUp();
        tk::injectLeftButtonDown(tk::R(X), tk::R(Y));
    };
    butImgShiftUp.onMouseUp = [this](int, int, float, float) {
        PictureButton(butImgShiftUp, pictures::kShiftUp).showNormal();
    };
    butImgShiftDown.onMouseDown = [this](int, int, float X, float Y) {
        PictureButton(butImgShiftDown, pictures::kShiftDown).showPressed();
        shiftDown();
        tk::injectLeftButtonDown(tk::R(X), tk::R(Y));
    };
    butImgShiftDown.onMouseUp = [this](int, int, float, float) {
        PictureButton(butImgShiftDown, pictures::kShiftDown).showNormal();
    };
}

void frmMain::setFileHeader(bool loading) {
    lvFiles.Column(1).setText(loading ? kHeaderLoading : kHeader);
}

// Takes the text after the last dot and lowercases it. "Track.MP3" gives "mp3". A path without a
// dot comes back whole, lowercased, so it matches no audio extension.
std::string frmMain::getFileExt(const std::string& strPath) {
    const auto dot = strPath.rfind('.');
    std::string ext = dot == std::string::npos ? strPath : strPath.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// Compares the Path column of every row with an exact, case-sensitive match. The cost grows with
// the row count, which is why importFiles keeps a set instead.
bool frmMain::duplicateExists(const std::string& cFilename) {
    for (int i = 1; i <= lvFiles.ItemCount(); ++i)
        if (lvFiles.Item(i).SubItems(kPath) == cFilename) return true;
    return false;
}

// A path already listed is skipped without a refusal, so dropping or scanning the same file twice
// says nothing.
void frmMain::addFileToList(const std::string& cFilename) {
    if (duplicateExists(cFilename)) return;
    addNewFile(cFilename);
}

void frmMain::addNewFile(const std::string& cFilename) {
    // Paths are stored joined with "|": one holding it would come back as two missing files.
    if (cFilename.find('|') != std::string::npos) {
        refuseFile(cFilename, "the playlist file cannot hold \"|\"");
        return;
    }
    // The error_code overloads keep a missing or unreachable path from throwing. A path that does
    // not exist passes this test and is reported by file_size below.
    std::error_code ec;
    const auto status = std::filesystem::status(cFilename, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        refuseFile(cFilename, "not a regular file");  // a folder or a pipe named like a track
        return;
    }
    const auto size = std::filesystem::file_size(cFilename, ec);
    if (ec) {
        // Only a missing file reads "not found"; any other failure, such as a permission error,
        // reads "cannot be read".
        refuseFile(cFilename, ec == std::errc::no_such_file_or_directory ? "not found" : "cannot be read");
        return;
    }
    if (size == 0) {
        refuseFile(cFilename, "empty file");
        return;
    }

    // Non-mp3 files and files without a usable tag keep "-" in Artist, Genre and Notes.
    std::string artist = "-", genre = "-", notes = "-";
    if (getFileExt(cFilename) == "mp3" && readID3Tag(cFilename)) {
        const ID3v1Tag& tag = currentID3Tag();
        // A tag without a genre is taken as no tag at all.
        if (tag.genre != 0) {
            genre = genreName(tag.genre);
            artist = id3Text(tag.artist);
            notes = id3Text(tag.comment);
        }
    }
    // The row shows the file name, and BPM and Time hold placeholders until readTrackInfo or
    // applyLength fill them.
    tk::ListItem& row = lvFiles.AddItem(getFileName(cFilename));
    row.setSubItems(kArtist, artist);
    row.setSubItems(kGenre, genre);
    row.setSubItems(kBPM, "--.--");
    row.setSubItems(kNotes, notes);
    row.setSubItems(kPath, cFilename);
    row.setSubItems(kTime, "--:--");
}

// Adds the given paths in the order given, then reads the length and stored tempo for every row,
// old ones included. It gives the event loop a turn whenever m_importSlice has passed.
void frmMain::importFiles(const std::vector<std::string>& paths) {
    using Clock = std::chrono::steady_clock;
    // While the counter is above zero, refusals are only gathered. Collecting's destructor lowers
    // it and shows them on any way out of this function, an exception included.
    ++m_collectingRefusals;
    struct Collecting {
        frmMain& main;
        ~Collecting() {
            --main.m_collectingRefusals;
            main.showRefusals();
        }
    } collecting{*this};

    // The listed paths in a set, so that each new path is tested at once rather than against
    // every row; read again when a turn of the event loop has added or removed rows (a drop, a
    // folder scan, a removal).
    std::unordered_set<std::string> listed;
    // The row count the set last matched; a difference after a turn means the event loop changed
    // the list.
    int rows = 0;
    auto readListed = [&] {
        listed.clear();
        rows = lvFiles.ItemCount();
        for (int i = 1; i <= rows; ++i) listed.insert(lvFiles.Item(i).SubItems(kPath));
    };
    auto sliceStart = Clock::now();
    auto turnIfDue = [&] {
        // Returns true only when it actually ran the event loop, so callers re-check the list only
        // then.
        if (Clock::now() - sliceStart < m_importSlice) return false;
        tk::doEvents();
        sliceStart = Clock::now();
        return true;
    };

    readListed();
    for (const std::string& path : paths) {
        // insert returns false for a path already listed or repeated within paths, so each path is
        // tried once. A refused path stays in the set and is not tried again in this call.
        if (listed.insert(path).second) {
            addNewFile(path);
            // Taken after this function's own addition, so only changes made during a turn force a
            // new read of the set.
            rows = lvFiles.ItemCount();
        }
        if (turnIfDue() && lvFiles.ItemCount() != rows) readListed();
    }

    // Emptied so that only refusals from this pass stay recorded.
    m_probeRefusals.clear();
    try {
        int i = 1;
        // The count is read again on every step, because a turn can remove rows.
        while (i <= lvFiles.ItemCount()) {
            tk::ListItem& row = lvFiles.Item(i);
            const std::string path = row.SubItems(kPath);
            readTrackInfo(row);
            ++i;
            if (!turnIfDue()) continue;
            // Rows may have moved meanwhile: go on after the row just read, or where it stood.
            if (i - 1 <= lvFiles.ItemCount() && lvFiles.Item(i - 1).SubItems(kPath) == path) continue;
            int found = 0;
            for (int k = 1; k <= lvFiles.ItemCount() && found == 0; ++k)
                if (lvFiles.Item(k).SubItems(kPath) == path) found = k;
            // Example: row 5 was read and row 3 was removed during the turn, so the path now
            // stands at 4 and i becomes 5. If the row itself was removed, i-1 is where the next
            // row slid to.
            i = found > 0 ? found + 1 : i - 1;
        }
    } catch (const std::exception&) {
        // As loadSettingsInfo: a row that cannot be read ends the pass, the rows stay.
        noteSwallowed();
    }
}

// Reads the length synchronously through getTrackLength. BPM is set only when the stored record
// has more than six fields; otherwise "--.--" stays.
void frmMain::readTrackInfo(tk::ListItem& row) {
    const std::string path = row.SubItems(kPath);
    const std::vector<std::string> record = loadTrackData(path);
    row.setSubItems(kTime, formatTime(getTrackLength(path)));
    if (record.size() > 6) row.setSubItems(kBPM, record[TrackData::savedBPM]);
}

// Lists only the folder's own entries, not subfolders, and adds files ending in wav, mp3 or ogg.
void frmMain::dirFiles_Change() {
    ++m_collectingRefusals;
    isLoading = true;
    setFileHeader(true);
    // Lets the loading header paint before the scan holds the thread.
    tk::doEvents();
    int count = 0;
    const std::string folder = dirFiles.Path();
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    // increment with an error code ends the loop on a failing entry instead of throwing.
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Names starting with a dot are skipped.
        if (name.empty() || name[0] == '.') continue;
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const std::string path = folder + "/" + name;
        const std::string ext = getFileExt(path);
        if (ext == "wav" || ext == "mp3" || ext == "ogg") {
            addFileToList(path);
            // Counts every matching file, including duplicates and refused ones, so one match is
            // enough to run the pass below.
            ++count;
        }
    }
    // The order matters: loadSettingsInfo sets every row's Time and records probe refusals, and
    // removeInvalidTracks then drops rows reading "00:00.00" with those reasons.
    if (count >= 1) {
        loadSettingsInfo();
        removeInvalidTracks();
    }
    setFileHeader(false);
    isLoading = false;
    --m_collectingRefusals;
    showRefusals();
}

void frmMain::drvCombo_Change() {
    try {
        dirFiles.setPath(drvCombo.Drive());
    } catch (const tk::Error&) {
        // A drive that cannot be opened is reported in the status line instead of escaping the
        // handler.
        showStatus("Cannot open " + drvCombo.Drive() + ".", 0);
    }
}

void frmMain::pFileList_OLEDragDrop(const std::vector<std::string>& Files, int Effect) {
    // Only a drop offering copy, move and link together is taken; any other effect value adds
    // nothing.
    if (Effect != (tk::vbDropEffectCopy | tk::vbDropEffectMove | tk::vbDropEffectLink)) return;
    ++m_collectingRefusals;
    for (const std::string& file : Files) {
        const std::string ext = getFileExt(file);
        // Unlike a folder scan, a drop also accepts mp2.
        if (ext == "wav" || ext == "mp3" || ext == "mp2" || ext == "ogg")
            addFileToList(file);
        else
            refuseFile(file, "not a .wav, .mp3, .mp2 or .ogg file");
    }
    --m_collectingRefusals;
    showRefusals();
}

// Refused files. During a folder scan, a drop or a playlist-file load they are gathered and said
// in one status line at the end; otherwise each is said at once.

void frmMain::refuseFile(const std::string& cFilename, const std::string& reason) {
    m_refusals.push_back({cFilename, reason});
    // Outside a collecting operation, the refusal is said at once.
    if (m_collectingRefusals == 0) showRefusals();
}

// Example: five refusals name the first three, then " and 2 more.". A path whose file name is
// empty is shown whole. The list is emptied, so each refusal is said once.
std::string frmMain::takeRefusals() {
    constexpr std::size_t kNamesShown = 3;
    if (m_refusals.empty()) return {};
    std::string text = "Left out of the playlist: ";
    for (std::size_t i = 0; i < m_refusals.size() && i < kNamesShown; ++i) {
        if (i) text += ", ";
        const std::string name = getFileName(m_refusals[i].first);
        text += (name.empty() ? m_refusals[i].first : name) + " (" + m_refusals[i].second + ")";
    }
    if (m_refusals.size() > kNamesShown)
        text += " and " + std::to_string(m_refusals.size() - kNamesShown) + " more";
    text += ".";
    m_refusals.clear();
    return text;
}

void frmMain::showRefusals() {
    // Nested operations each raise the counter, so only the outermost one's end shows the line.
    if (m_collectingRefusals > 0) return;
    if (std::string text = takeRefusals(); !text.empty()) showStatus(text, 0);
}

// The first unchecked row is checked, marking it played, and its path returned. The result is
// empty when every row is checked or the list is empty.
std::string frmMain::getNextTrack() {
    for (int i = 1; i <= lvFiles.ItemCount(); ++i) {
        tk::ListItem& row = lvFiles.Item(i);
        if (!row.Checked()) {
            row.setChecked(true);
            return row.SubItems(kPath);
        }
    }
    return {};
}

std::string frmMain::selectedPlaylistPath() {
    tk::ListItem* row = lvFiles.SelectedItem();
    return row ? row->SubItems(kPath) : std::string();
}

// Checking the row keeps getNextTrack from handing it out again.
void frmMain::loadTrackToPlayer1() {
    tk::ListItem* row = lvFiles.SelectedItem();
    if (!row) return;
    row->setChecked(true);
    loadToDeck(1, row->SubItems(kPath));
}

void frmMain::loadTrackToPlayer2() {
    tk::ListItem* row = lvFiles.SelectedItem();
    if (!row) return;
    row->setChecked(true);
    loadToDeck(2, row->SubItems(kPath));
}

void frmMain::loadInFree() {
    try {
        tk::ListItem* row = lvFiles.SelectedItem();
        if (!row) return;
        const std::string path = row->SubItems(kPath);
        // An unloaded deck is preferred, 1 before 2, then a loaded one that is not playing.
        if (!deckLoaded(1))
            loadToDeck(1, path);
        else if (!deckLoaded(2))
            loadToDeck(2, path);
        else if (!deckPlaying(1))
            loadToDeck(1, path);
        else if (!deckPlaying(2))
            loadToDeck(2, path);
        else
            showStatus("No free players to load track into.", 0);
    } catch (...) {
        // A failed load leaves the decks as the load left them; nothing more to say here.
        noteSwallowed();
    }
}

// Moves the selected row to the place of the first unchecked row. Example: selected 7, first
// unchecked 3: the copy goes in at 3, the original slides to 8, and 8 is removed.
void frmMain::assignNextInPlayList() {
    tk::ListItem* row = lvFiles.SelectedItem();
    if (!row) return;
    int next = 0;
    for (int i = 1; i <= lvFiles.ItemCount() && next == 0; ++i)
        if (!lvFiles.Item(i).Checked()) next = i;
    // Every row is checked, so there is no place to move to.
    if (next == 0) return;
    int selected = row->Index();
    tk::ListItem& copy = copyRow(lvFiles, *row, next);
    if (selected >= next) ++selected;
    lvFiles.RemoveItem(selected);
    copy.setSelected(true);
}

// Example: row 4 selected: the copy goes in at 3, the original moves to 5, and 5 is removed.
void frmMain::shiftUp() {
    tk::ListItem* row = lvFiles.SelectedItem();
    if (!row || row->Index() == 1) return;
    const int selected = row->Index();
    tk::ListItem& copy = copyRow(lvFiles, *row, selected - 1);
    lvFiles.RemoveItem(selected + 1);
    copy.setSelected(true);
}

// Example: row 4 selected: the copy goes in at 6, after the old row 5; removing 4 leaves the copy
// at 5.
void frmMain::shiftDown() {
    tk::ListItem* row = lvFiles.SelectedItem();
    if (!row || row->Index() == lvFiles.ItemCount()) return;
    const int selected = row->Index();
    tk::ListItem& copy = copyRow(lvFiles, *row, selected + 2);
    lvFiles.RemoveItem(selected);
    copy.setSelected(true);
}

void frmMain::removeItem() {
    if (tk::ListItem* row = lvFiles.SelectedItem()) lvFiles.RemoveItem(row->Index());
}

void frmMain::clearPlaylist() {
    lvFiles.Clear();
}

// Indexes are gathered first and removed afterwards. Each reason is the latest matching entry in
// m_probeRefusals, searched from the back, else "cannot be opened". Rows still showing "--:--" are
// not removed.
void frmMain::removeInvalidTracks() {
    try {
        std::vector<int> invalid;
        for (int i = 1; i <= lvFiles.ItemCount(); ++i)
            if (lvFiles.Item(i).SubItems(kTime) == "00:00.00") invalid.push_back(i);
        for (int i : invalid) {
            const std::string path = lvFiles.Item(i).SubItems(kPath);
            auto said = std::find_if(m_probeRefusals.rbegin(), m_probeRefusals.rend(),
                                     [&](const auto& r) { return r.first == path; });
            refuseFile(path, said != m_probeRefusals.rend() ? said->second : "cannot be opened");
        }
        // From the bottom up, so the numbers above stay valid.
        for (auto i = invalid.rbegin(); i != invalid.rend(); ++i) lvFiles.RemoveItem(*i);
    } catch (const tk::Error&) {
        // A row the list no longer has ends the sweep: the rows not yet removed stay in the list.
        noteSwallowed();
    }
    // Emptied even after a failed sweep, so reasons never carry into a later scan.
    m_probeRefusals.clear();
}

void frmMain::lvFiles_ColumnClick(tk::ColumnHeader& ColumnHeader) {
    // Sorting is refused while a folder scan adds rows.
    if (isLoading) return;
    // One sort; rows added later go to the end again.
    lvFiles.setSortKey(ColumnHeader.Index() - 1);
    lvFiles.setSortOrder(tk::lvwAscending);
    lvFiles.setSorted(true);
    lvFiles.setSorted(false);
    lvFiles.setSortKey(0);
}

// Holding the left button while moving starts a drag of the list.
void frmMain::lvFiles_MouseMove(int Button) {
    if ((Button & tk::vbLeftButton) != 0) lvFiles.Drag(tk::vbBeginDrag);
}

// A right-click on a row selects it and opens the track menu; a click on empty space does nothing.
void frmMain::lvFiles_MouseUp(int Button, float X, float Y) {
    if (Button != tk::vbRightButton) return;
    tk::ListItem* row = lvFiles.HitTest(X, Y);
    if (!row) return;
    row->setSelected(true);
    mnuTrack.Popup();
}

// Each click starts the companion program again; a missing one fails quietly.
void frmMain::lblRip_Click() {
    // The program is looked for in the application folder.
    sys::shellOpenProgram(tk::appFolder() + "/DeckmoraGrab.exe");
}

void frmMain::lblHelp_Click() {
    sys::openWebPage(kHelpPageAddress);
}
