// The search dialog's layout in twips, its design values and its events.
#include <algorithm>

#include "foundation/Swallowed.h"
#include "mainwindow/frmSearch.h"
#include "platform/toolkit/Screen.h"
#include "platform/toolkit/WindowStyle.h"

namespace {

constexpr tk::Color kBlue = 0xFF0000;
constexpr tk::Color kDarkRed = 0x0000C0;
constexpr tk::Color kText = 0x000000;

const tk::Font kDialogFont{"Arial", 7.5, true, false, false};
const tk::Font kLinkFont{"Arial", 8.25, false, false, true};

// Narrower than this, the dialog widens itself again.
constexpr double kMinWidth = 5500;
// The list ends this far above the buttons even when the window system adds no frame.
constexpr double kListGap = 60;

// Every check box gets the same 2895 by 255 twip box and the dialog font; only its caption and
// corner differ.
void placeCheck(tk::CheckBox& c, const std::string& caption, double x, double y) {
    c.Move(x, y, 2895, 255);
    c.Caption(caption);
    c.setFont(kDialogFont);
}

// Buttons share the 375-twip height and the dialog font; the width is set per button, and
// Form_Resize later moves all their tops together.
void placeButton(tk::CommandButton& b, const std::string& caption, double x, double y, double w) {
    b.Move(x, y, w, 375);
    b.Caption(caption);
    b.setFont(kDialogFont);
}

}  // namespace

// The three menu references are bound in the initializer list to items that mnuBar creates; mnuBar
// is declared before them, so it exists first, and mnuExit needs mnuFile already made.
frmSearch::frmSearch()
    : mnuFile(mnuBar.AddMenu("&File")),
      mnuExit(mnuBar.AddItem(mnuFile, "E&xit")),
      mnuSearch(mnuBar.AddCommand("&Search")) {
    buildWindow();
    connectEvents();
    // designValues runs last so it can fill the captions buildWindow left empty, such as the
    // search button's.
    designValues();
}

void frmSearch::buildWindow() {
    Move(0, 0, 6090, 5595);
    Caption("Search for Files");
    tk::setBorderStyle(*this, tk::vbSizable, true);
    mnuBar.setFont(kDialogFont);
    picClient.Move(0, mnuBar.Height(), Width(), Height() - mnuBar.Height());

    tk::place(Label1, "Start Search @", 90, 30, 1155, 255, kBlue, kLinkFont);
    tk::setHandPointer(Label1);
    tk::place(lblStartdir, "", 1290, 30, 4680, 255, kDarkRed, kDialogFont);
    lblStartdir.setWordWrap(false);
    placeCheck(chkMP3, "Find MP3's (*.mp3)", 240, 360);
    placeCheck(chkOGG, "Find Ogg Vorbis (*.ogg)", 240, 600);
    placeCheck(chkWAV, "Find Wave's (*.wav)", 240, 840);
    tk::place(lblSearching, "Searching:", 120, 1245, 840, 255, kText, kDialogFont);
    tk::place(lblSearch, "", 960, 1245, 4960, 255, kBlue, kDialogFont);
    lblSearch.setWordWrap(false);
    tk::place(lblSearched, "Folders Searched:", 120, 1485, 1395, 255, kText, kDialogFont);
    tk::place(lbldirCount, "", 1560, 1485, 555, 255, kDarkRed, kDialogFont);
    tk::place(lblfound, "Files Found:", 2160, 1485, 915, 255, kText, kDialogFont);
    tk::place(lblfoundCount, "", 3120, 1485, 2850, 255, kDarkRed, kDialogFont);
    lblfoundCount.setWordWrap(false);
    lvGrid.Move(120, 1800, 5895, 3270);
    lvGrid.setFont(kDialogFont);
    // Sorted, so found paths show alphabetically rather than in walk order; the no-files notice
    // begins with a space, which sorts before the letter M, so it stays above its Matching line.
    lvGrid.setSorted(true);
    lvGrid.setMultiSelect(tk::vbMultiSelectExtended);
    placeButton(cmdSearch, "", 120, 5160, 1215);
    placeButton(cmdImport, "Import Selected", 1440, 5160, 1455);
    placeButton(cmdClose, "Close", 5040, 5160, 830);

    // These carry the search and stay hidden, so sharing one spot does not matter.
    dirlist.Move(3360, 360, 2535, 1035);
    lstFiles.Move(3360, 360, 2535, 1035);
    lstFiles.setHidden(true);  // hidden and system files are searched too
    txtPattern.Move(3360, 360, 1335, 285);
    DateScroll.Move(3360, 960, 2535, 255);
    // The slider counts days back from today: DateScroll_Change adds its value to today's date, so
    // the minimum reaches 32767 days back, about 89.7 years, and a page step moves 30 days.
    DateScroll.setMin(-32767);
    DateScroll.setMax(0);
    DateScroll.setLargeChange(30);
    tk::place(lblNewer, "Newer than:", 3360, 360, 975, 255, kText, kDialogFont);
    tk::place(lblDate, "", 4440, 360, 1215, 255, kDarkRed, kDialogFont);
    tk::place(lblSlide, "(Use Slide to Change Date)", 3360, 720, 2535, 255, kText, kDialogFont);
    for (tk::Control* c : std::initializer_list<tk::Control*>{&dirlist, &lstFiles, &txtPattern, &DateScroll,
                                                              &lblNewer, &lblDate, &lblSlide})
        c->setVisible(false);
}

// Puts the flags, captions, type check boxes and result list back to their design state; it runs
// at construction, at each load and at unload, so a reopened dialog starts from these values.
void frmSearch::designValues() {
    StopRequested = false;
    QuitConfirmed = false;
    TotalBytes = 0;
    mnuSearch.Caption("&Search");
    cmdSearch.Caption("Start Search");
    chkMP3.setValue(tk::vbChecked);
    chkOGG.setValue(tk::vbChecked);
    chkWAV.setValue(tk::vbUnchecked);
    lblSearch.Caption("Junky");
    lbldirCount.Caption("0");
    lblfoundCount.Caption("0");
    lvGrid.Clear();
    m_noticesListed = false;
}

void frmSearch::connectEvents() {
    // The menu command and the button both run mnuSearch_Click, so its caption test stops a
    // running walk from either; Exit and Close both unload.
    onResize = [this] { Form_Resize(); };
    mnuExit.onClick = [this] { Unload(); };
    mnuSearch.onClick = [this] { mnuSearch_Click(); };
    cmdSearch.onClick = [this] { mnuSearch_Click(); };
    cmdImport.onClick = [this] { cmdImport_Click(); };
    cmdClose.onClick = [this] { Unload(); };
    Label1.onClick = [this] { promptDir(); };
    DateScroll.onChange = [this] { DateScroll_Change(); };
    DateScroll.onScroll = [this] { DateScroll_Change(); };
    dirlist.onChange = [this] { dirlist_Change(); };
    lstFiles.onPathChange = [this] { lstFiles_PathChange(); };
    // The key code is passed on as KeyAscii, so Enter, code 13, starts a search.
    txtPattern.onKeyDown = [this](int& KeyCode, int) { txtPattern_KeyPress(KeyCode); };
}

void frmSearch::centre() {
    Move((tk::Screen::Width() - tk::outerWidth(*this)) / 2,
         (tk::Screen::Height() - tk::outerHeight(*this)) / 2);
}

// The window system may add a frame; the rules count the window's outer size.
void frmSearch::Form_Resize() {
    try {
        // Example: an outer width of 5400 with a 120-twip frame sets the inner width to 5380,
        // making the outer width 5500; the resize event then runs again and passes this test.
        const double frameWidth = tk::outerWidth(*this) - Width();
        if (tk::outerWidth(*this) < kMinWidth) {
            setWidth(kMinWidth - frameWidth);  // the resize runs again
            return;
        }
        picClient.Move(0, mnuBar.Height(), Width(), std::max(0.0, Height() - mnuBar.Height()));
        const double W = tk::outerWidth(*this), H = tk::outerHeight(*this);
        // Example: an outer height of 6000 puts the buttons at 4755 and the list's bottom no lower
        // than 4695.
        const double buttonsTop = H - 1245;
        lvGrid.setWidth(std::max(0.0, W - 2 * lvGrid.Left() - 120));
        const double listBottom = std::min(picClient.Height() - 400, buttonsTop - kListGap);
        lvGrid.setHeight(std::max(0.0, listBottom - lvGrid.Top()));
        lblSearch.setWidth(std::max(0.0, W - lblSearch.Left() - 170));
        lblStartdir.setWidth(std::max(0.0, W - lblStartdir.Left() - 170));
        for (tk::CommandButton* b : {&cmdSearch, &cmdImport, &cmdClose}) b->setTop(buttonsTop);
        // The Close button stays right-aligned, its right edge 220 twips in from the outer width.
        cmdClose.setLeft(W - (cmdClose.Width() + 220));
    } catch (...) {
        // A failure while resizing leaves the layout as it is.
        noteSwallowed();
    }
}
