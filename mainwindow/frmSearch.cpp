// The search dialog's commands: the start folder, the walk, the result file and the import.
#include "mainwindow/frmSearch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/AtomicFile.h"
#include "foundation/NumberText.h"
#include "foundation/modHelpers.h"
#include "mainwindow/Windows.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/DoEvents.h"
#include "platform/toolkit/Error.h"

namespace {

using Days = std::chrono::sys_days;

Days localDay(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return Days{std::chrono::year{tm.tm_year + 1900} /
                std::chrono::month(static_cast<unsigned>(tm.tm_mon + 1)) /
                std::chrono::day(static_cast<unsigned>(tm.tm_mday))};
}

std::string dateText(Days d) {
    const std::chrono::year_month_day ymd{d};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02u-%02u-%04d", static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()));
    return buf;
}

// "mm-dd-yyyy" back to a day; the epoch's day when the text is not a date.
Days dateValue(const std::string& text) {
    unsigned m = 0, d = 0;
    int y = 0;
    if (std::sscanf(text.c_str(), "%u-%u-%d", &m, &d, &y) == 3) {
        const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{m},
                                              std::chrono::day{d}};
        if (ymd.ok()) return Days{ymd};
    }
    return Days{};
}

// A byte count as "###,###": digits in groups of three with the locale's grouping character;
// zero gives no digits at all.
std::string groupedBytes(std::uint64_t n) {
    if (n == 0) return {};
    const std::string digits = std::to_string(n);
    const char sep = NumberFormat::current().grouping;
    if (sep == '\0') return digits;
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += sep;
        out += digits[i];
    }
    return out;
}

// The permission bits say the folder may be listed and entered, tested for the owner, group or
// others class the process falls in. Root is tested the same way, so a folder closed to everyone
// is left out for every user.
bool permitsReading(const struct stat& st) {
    const uid_t uid = geteuid();
    mode_t need;
    if (st.st_uid == uid) {
        need = S_IRUSR | S_IXUSR;
    } else {
        bool member = st.st_gid == getegid();
        if (!member) {
            std::vector<gid_t> groups(static_cast<std::size_t>(std::max(0, getgroups(0, nullptr))));
            const int n = getgroups(static_cast<int>(groups.size()), groups.data());
            for (int i = 0; i < n && !member; ++i) member = groups[static_cast<std::size_t>(i)] == st.st_gid;
        }
        need = member ? (S_IRGRP | S_IXGRP) : (S_IROTH | S_IXOTH);
    }
    return (st.st_mode & need) == need;
}

}  // namespace

void frmSearch::Form_Load() {
    designValues();
    lvGrid.setWidth(Width() - 2 * lvGrid.Left());
    // The folder list starts at the user's home folder.
    const char* home = std::getenv("HOME");
    try {
        dirlist.setPath(home && *home ? home : "/");
    } catch (const tk::Error&) {
        // No home folder: the list stays where it is.
    }
    lblStartdir.Caption(dirlist.Path());
    lbldirCount.Caption("0");
    DateScroll.setValue(DateScroll.Min());
    DateScroll_Change();
    centre();
    Form_Resize();
}

void frmSearch::Form_Unload(int& /*Cancel*/) {
    // A walk still running ends at its next yield; the results go with the window.
    m_closedSerial = m_searchSerial;
    ++m_unloads;
    designValues();
}

bool frmSearch::BrowseForFolder(std::string& Folder, const std::string& Title, int Flags) {
    std::string chosen;
    if (!tk::BrowseForFolder(chosen, Title, Flags)) chosen.clear();
    const auto first = chosen.find_first_not_of(' ');
    const auto last = chosen.find_last_not_of(' ');
    Folder = first == std::string::npos ? std::string() : chosen.substr(first, last - first + 1);
    return !Folder.empty();
}

void frmSearch::promptDir() {
    Load();
    DateScroll.setValue(DateScroll.Min());
    DateScroll_Change();
    txtPattern.setText("*.*");
    centre();
    for (;;) {
        std::string folder;
        if (!BrowseForFolder(folder, "Choose a 'Drive and Folder' to search", 1)) {
            const int answer = tk::MsgBox("You did Not choose a 'Folder/Directory' \nDo you wish to retry ?",
                                          tk::vbYesNo | tk::vbQuestion, "Retry...");
            if (answer == tk::vbYes) continue;
            return;
        }
        try {
            dirlist.setPath(folder);
        } catch (const tk::Error& e) {
            tk::MsgBox(e.Description(), tk::vbExclamation, "Browse for Folder");
            continue;
        }
        lblStartdir.Caption(folder);
        lbldirCount.Caption("0");
        Show();
        return;
    }
}

void frmSearch::mnuSearch_Click() {
    std::string pattern;
    if (chkMP3.Value() == tk::vbChecked) pattern += "*.mp3";
    if (chkOGG.Value() == tk::vbChecked) pattern += ";*.ogg";
    if (chkWAV.Value() == tk::vbChecked) pattern += ";*.wav";
    txtPattern.setText(pattern);
    lvGrid.Clear();
    m_noticesListed = false;
    QuitConfirmed = false;
    TotalBytes = 0;
    if (mnuSearch.Caption() == "&Stop") {
        // The running walk notices this at its next file.
        StopRequested = true;
        return;
    }

    const std::uint64_t walk = ++m_searchSerial;
    m_walk = walk;
    m_walked.clear();
    m_unreadableCount = 0;
    m_firstUnreadable.clear();
    const std::string target = appFile("filelist.txt");
    // Named for this process and walk: another copy of the program on the same application folder
    // writes a list of its own, and its start-up leaves this one alone while it is held.
    const std::string part = target + "." + std::to_string(::getpid()) + "." + std::to_string(walk) + ".part";
    std::ofstream out;
    struct Hold {
        int fd = -1;
        ~Hold() {
            if (fd >= 0) ::close(fd);
        }
    } hold;
    bool failed = false;
    try {
        lblfoundCount.Caption("0 (Bytes) 0");
        lbldirCount.Caption("0");
        StopRequested = false;
        lstFiles.setPattern(txtPattern.Text());
        mnuSearch.Caption("&Stop");
        cmdSearch.Caption("Stop Search");
        dirlist.setPath(lblStartdir.Caption());

        out.open(part, std::ios::binary | std::ios::trunc);
        if (!out) throw tk::Error(75, "Path/File access error");
        hold.fd = holdWhileWriting(part);
        m_fileList = &out;
        std::int16_t dirCount = static_cast<std::int16_t>(dirlist.ListCount());
        FindTheFiles(dirlist.Path(), dirCount, "");
    } catch (const std::exception& e) {
        failed = true;
        if (!walkEnded(walk)) tk::MsgBox(e.what(), tk::vbOKOnly);
    }
    if (m_walk == walk) m_fileList = nullptr;
    // The file takes the place of the old one once complete; a walk that a newer search replaced
    // leaves no file.
    out.close();
    std::error_code ec;
    if (walk == m_searchSerial && out.good()) std::filesystem::rename(part, target, ec);
    std::filesystem::remove(part, ec);

    if (walk != m_searchSerial) return;
    if (!failed && walk > m_closedSerial && lvGrid.ListCount() == 0) {
        lvGrid.AddItem(" NO FILES FOUND");
        lvGrid.AddItem("Matching: '" + txtPattern.Text() + "' and Dated earlier than: '" + lblDate.Caption() +
                       "'");
        m_noticesListed = true;
    }
    // Folders closed to the user were passed over; the walk went on without them.
    if (walk > m_closedSerial && m_unreadableCount > 0)
        showStatus(m_unreadableCount == 1 ? "The search could not read the folder " + m_firstUnreadable + "."
                                          : "The search could not read " + std::to_string(m_unreadableCount) +
                                                " folders, the first " + m_firstUnreadable + ".",
                   0);
    mnuSearch.Caption("&Search");
    cmdSearch.Caption("Start Search");
}

frmSearch::Entry frmSearch::mayEnter(const std::string& folder) {
    struct stat st {};
    // A folder whose path is longer than the system takes cannot be entered: passed over as one
    // that may not be read. Any other that cannot even be looked at is left to setPath, which
    // fails on it.
    if (stat(folder.c_str(), &st) != 0) return errno == ENAMETOOLONG ? Entry::Unreadable : Entry::Enter;
    if (!m_walked.insert({static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)})
             .second)
        return Entry::Walked;
    if (!permitsReading(st) || access(folder.c_str(), R_OK | X_OK) != 0) return Entry::Unreadable;
    return Entry::Enter;
}

void frmSearch::unreadable(const std::string& folder) {
    if (m_unreadableCount++ == 0) m_firstUnreadable = folder;
}

void frmSearch::FindTheFiles(const std::string& NewPath, std::int16_t& DirCount, const std::string& Backup) {
    const std::uint64_t walk = m_walk;
    tk::doEvents();
    if (walkEnded(walk)) return;
    const std::string F = NewPath;
    if (Backup.empty()) mayEnter(F);  // the start folder counts as walked
    int n = dirlist.ListCount();
    while (n > 0 && !StopRequested) {
        dirlist.setPath(F);
        if (dirlist.ListCount() > 0) {
            const std::string sub = dirlist.List(n - 1);
            const Entry entry = sub.empty() ? Entry::Walked : mayEnter(sub);
            if (entry == Entry::Unreadable) unreadable(sub);
            if (entry == Entry::Enter) {
                dirlist.setPath(sub);
                FindTheFiles(dirlist.Path(), DirCount, F);
                if (walkEnded(walk)) return;
            }
        }
        n = n - 1;
    }

    const Days filterDay = dateValue(lblDate.Caption());
    for (int i = 0; i < lstFiles.ListCount(); ++i) {
        tk::doEvents();
        if (walkEnded(walk)) return;
        if (QuitConfirmed && StopRequested) return;
        if (StopRequested) {
            const int answer = tk::MsgBox("Search interrupted by operator...\nQuit searching now?",
                                          tk::vbYesNo | tk::vbQuestion, "Search Interrupted");
            if (walkEnded(walk)) return;
            if (answer != tk::vbNo) {
                QuitConfirmed = true;
                return;
            }
            StopRequested = false;
        }
        const std::string path = F + (F.back() == '/' ? "" : "/") + lstFiles.List(i);
        struct stat st {};
        if (stat(path.c_str(), &st) != 0) {
            // Past the path limit at the bottom of a deep chain: no program could open it.
            if (errno == ENAMETOOLONG) continue;
            throw tk::Error(tk::kErrFileNotFound, "File not found: " + path);
        }
        if (!(localDay(st.st_mtime) > filterDay)) continue;
        addFound(path, static_cast<std::uint64_t>(st.st_size));
    }
    if (!Backup.empty()) dirlist.setPath(Backup);
}

void frmSearch::addFound(const std::string& path, std::uint64_t size) {
    lvGrid.AddItem(path);
    if (m_fileList) *m_fileList << path << "\r\n";
    TotalBytes += size;
    // The count is the number of paths listed.
    lblfoundCount.Caption(std::to_string(lvGrid.ListCount()) + " - (" + groupedBytes(TotalBytes) + " Bytes)");
}

void frmSearch::cmdImport_Click() {
    // The import turns the event loop while its rows go in: a second click meanwhile is passed over.
    if (m_importing) return;
    std::vector<std::string> paths;
    // The notices of a search that found nothing are no files: passed over without a word.
    if (!m_noticesListed)
        for (int i : lvGrid.SelectedIndexes()) paths.push_back(lvGrid.List(i));
    struct Importing {
        bool& flag;
        explicit Importing(bool& f) : flag(f) { flag = true; }
        ~Importing() { flag = false; }
    } importing{m_importing};
    const std::uint64_t unloads = m_unloads;
    frmMainWnd().importFiles(paths);
    // A dialog closed during the import stays closed.
    if (unloads == m_unloads) Hide();
}

void frmSearch::DateScroll_Change() {
    lblDate.Caption(dateText(localDay(std::time(nullptr)) + std::chrono::days{DateScroll.Value()}));
}

void frmSearch::dirlist_Change() {
    lstFiles.setPath(dirlist.Path());
}

void frmSearch::lstFiles_PathChange() {
    lbldirCount.Caption(std::to_string(std::atoi(lbldirCount.Caption().c_str()) + 1));
    lblSearch.Caption(lstFiles.Path());
}

void frmSearch::txtPattern_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    mnuSearch_Click();
}
