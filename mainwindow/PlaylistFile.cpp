// The playlist file "playlist.dk" (the rows' paths, each followed by "|", in a DesEnvelope) and the
// track information columns: the length from the scan engine and the stored tempo.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_set>

#include "foundation/AppPath.h"
#include "foundation/AtomicFile.h"
#include "foundation/Swallowed.h"
#include "foundation/clsDes.h"
#include "foundation/modHelpers.h"
#include "foundation/modTrackData.h"
#include "mainwindow/PlaylistText.h"
#include "mainwindow/frmMain.h"
#include "platform/sound/Engines.h"
#include "platform/toolkit/DoEvents.h"

namespace {

constexpr int kBPM = 3, kPath = 5, kTime = 6;
// 16-bit, mono, signed: the cheapest open that gives the length.
constexpr unsigned kModeLengthProbe = 0x130;
constexpr const char* kPlaylistFile = "playlist.dk";
// A whole playlist file is copied here before a save that leaves out a path it held.
constexpr const char* kPreviousCopy = "playlist.dk.previous";
// Far beyond any real playlist (some 100 000 paths); a larger file is not read at all.
constexpr std::uintmax_t kMaxPlaylistBytes = 16u << 20;

clsDes& playlistDes() {
    static clsDes cDes;
    return cDes;
}

// How many of the stored paths are not among the rows.
int leftOutOfSave(const std::vector<std::string>& stored, const std::vector<std::string>& rows) {
    if (stored.empty()) return 0;
    const std::unordered_set<std::string> present(rows.begin(), rows.end());
    const std::unordered_set<std::string> held(stored.begin(), stored.end());
    int left = 0;
    for (const std::string& path : held) left += present.count(path) == 0 ? 1 : 0;
    return left;
}

std::string pathCount(int n) {
    return n == 1 ? std::string("1 path") : std::to_string(n) + " paths";
}

// The playlist file as it is on disk now.
struct PlaylistOnDisk {
    enum class State { Absent, Whole, TooLarge, Unreadable, Damaged } state = State::Absent;
    StoredPaths stored;
    std::vector<std::uint8_t> bytes;  // Whole and Damaged: the file's bytes
    std::optional<FileStamp> stamp;
    // Bytes that could not be read whole: moved aside, never written over or copied.
    bool refused() const { return state != State::Absent && state != State::Whole; }
};

PlaylistOnDisk readPlaylistFile(const std::string& file) {
    PlaylistOnDisk disk;
    disk.stamp = fileStamp(file);
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) return disk;
    const std::uintmax_t size =
        std::filesystem::is_regular_file(status) ? std::filesystem::file_size(file, ec) : 0;
    if (!ec && size > kMaxPlaylistBytes) {
        disk.state = PlaylistOnDisk::State::TooLarge;
        return disk;
    }
    auto bytes = ec ? std::nullopt : readFileBytes(file);
    if (!bytes) {
        disk.state = PlaylistOnDisk::State::Unreadable;
        return disk;
    }
    disk.bytes = *bytes;
    // Every piece before the last "|" is a path; what follows the last one is not taken.
    disk.stored = playlistPaths(playlistDes(), std::move(*bytes));
    disk.state = disk.stored.whole ? PlaylistOnDisk::State::Whole : PlaylistOnDisk::State::Damaged;
    return disk;
}

}  // namespace

bool frmMain::saveFileList() {
    m_keptByOther.clear();
    // The stored paths come first if the start-up has not read them yet: they are not lost.
    if (!m_storedRead) readStoredPlaylist();
    std::string text;
    std::vector<std::string> rows;
    for (int i = 1; i <= lvFiles.ItemCount(); ++i) {
        rows.push_back(lvFiles.Item(i).SubItems(kPath));
        text += rows.back() + "|";
    }
    const std::string file = appFile(kPlaylistFile);
    const std::string content = playlistDes().EncryptString(text, kDataFileKey) + "\r\n";
    // The file as it is now, not as this run read it: another copy of the program on the same
    // application folder may have saved its own playlist meanwhile.
    const PlaylistOnDisk disk = readPlaylistFile(file);
    const bool byOther = disk.stamp != m_storedStamp;
    std::string kept;
    if (disk.refused()) {
        const std::string aside = freeDamagedName(file);
        const KeptWrite done =
            aside.empty() ? KeptWrite::NotKept : writeFileAtomicallyKeeping(file, content, aside);
        if (done != KeptWrite::Written) {
            showStatus(done == KeptWrite::NotKept
                           ? "The playlist was not saved: playlist.dk could not be moved aside."
                           : "The playlist could not be saved to playlist.dk.",
                       0);
            return false;
        }
    } else {
        if (const int left = leftOutOfSave(disk.stored.paths, rows); left > 0) {
            // Paths the file held that the new one would not (a garbled path, a file missing at
            // start, rows removed, rows another copy saved): the file as it was stays beside the
            // new one, one generation.
            const std::string_view bytes(reinterpret_cast<const char*>(disk.bytes.data()), disk.bytes.size());
            if (!writeFileAtomically(appFile(kPreviousCopy), bytes)) {
                showStatus(
                    "The playlist was not saved: playlist.dk could not be kept as playlist.dk.previous.", 0);
                return false;
            }
            if (byOther) {
                kept =
                    "Another copy of Deckmora, or another program, saved playlist.dk while this one ran. "
                    "What "
                    "it held is kept as playlist.dk.previous: " +
                    pathCount(left) + " of it " + (left == 1 ? "is" : "are") + " not in the saved playlist.";
            } else {
                kept = "The playlist as it was is kept as playlist.dk.previous: " + pathCount(left) +
                       " it held " + (left == 1 ? "is" : "are") + " not in the saved one.";
            }
        }
        if (!writeFileAtomically(file, content)) {
            showStatus("The playlist could not be saved to playlist.dk.", 0);
            return false;
        }
    }
    m_storedStamp = fileStamp(file);
    if (!kept.empty()) showStatus(kept, 0);
    if (byOther) m_keptByOther = kept;
    return true;
}

void frmMain::loadFileList() {
    lvFiles.Column(1).setText("Filename (loading... please wait)");
    tk::doEvents();
    try {
        readStoredPlaylist();
        loadSettingsInfo();
    } catch (const std::exception&) {
        // The stored list's damage is handled and reported as it is read; a failure beyond that
        // ends the load with the rows read so far, and the list is usable.
        noteSwallowed();
    }
    lvFiles.Column(1).setText("Filename");
}

void frmMain::readStoredPlaylist() {
    m_storedRead = true;
    PlaylistOnDisk disk = readPlaylistFile(appFile(kPlaylistFile));
    m_storedStamp = disk.stamp;
    const std::string kept = " It is kept as playlist.dk.damaged when the playlist is saved.";
    switch (disk.state) {
        case PlaylistOnDisk::State::Absent:
            return;
        case PlaylistOnDisk::State::TooLarge:
            showStatus("playlist.dk was not read: it is larger than 16 MB." + kept, 0);
            return;
        case PlaylistOnDisk::State::Unreadable:
            showStatus("playlist.dk could not be read." + kept, 0);
            return;
        case PlaylistOnDisk::State::Whole:
        case PlaylistOnDisk::State::Damaged:
            break;
    }
    ++m_collectingRefusals;
    for (const std::string& path : disk.stored.paths) addFileToList(path);
    --m_collectingRefusals;
    const int pieces = static_cast<int>(disk.stored.paths.size());
    std::string message;
    if (disk.state == PlaylistOnDisk::State::Damaged)
        message = "playlist.dk is damaged: " + (pieces == 0 ? std::string("no path") : pathCount(pieces)) +
                  " could be read." + kept;
    if (std::string refused = takeRefusals(); !refused.empty())
        message += (message.empty() ? "" : " ") + refused;
    if (!message.empty()) showStatus(message, 0);
}

void frmMain::loadSettingsInfo() {
    m_probeRefusals.clear();
    try {
        for (int i = 1; i <= lvFiles.ItemCount(); ++i) {
            tk::ListItem& row = lvFiles.Item(i);
            const std::string path = row.SubItems(kPath);
            const std::vector<std::string> record = loadTrackData(path);
            row.setSubItems(kTime, formatTime(getTrackLength(path)));
            if (record.size() > 6) row.setSubItems(kBPM, record[TrackData::savedBPM]);
        }
    } catch (const std::exception&) {
        // A row whose track cannot be read ends the pass: the rows stay, those after it without
        // their length and tempo.
        noteSwallowed();
    }
}

float frmMain::getTrackLength(const std::string& cFilename) {
    snd::SoundEngine& scan = snd::engine(snd::EngineId::Scan);
    const int stream = scan.Stream_Open(cFilename, kModeLengthProbe, 0, 0);
    if (stream == 0 && *scan.lastOpenRefusal())
        m_probeRefusals.emplace_back(cFilename, scan.lastOpenRefusal());
    const int ms = scan.Stream_GetLengthMs(stream);
    if (!scan.lengthKnown(stream) &&
        std::find(m_lengthsPending.begin(), m_lengthsPending.end(), cFilename) == m_lengthsPending.end()) {
        m_lengthsPending.push_back(cFilename);
        tmrLengths.setEnabled(true);
    }
    scan.Stream_Close(stream);
    return static_cast<float>(ms) / 1000.0f;
}

void frmMain::tmrLengths_Timer() {
    snd::SoundEngine& scan = snd::engine(snd::EngineId::Scan);
    // A few files a tick, each a short open, so no tick holds the window long.
    constexpr size_t kPerTick = 8;
    for (size_t n = std::min(kPerTick, m_lengthsPending.size()); n > 0; --n) {
        std::string path = std::move(m_lengthsPending.front());
        m_lengthsPending.pop_front();
        const int stream = scan.Stream_Open(path, kModeLengthProbe, 0, 0);
        const bool known = scan.lengthKnown(stream);
        const int ms = scan.Stream_GetLengthMs(stream);
        scan.Stream_Close(stream);
        if (!known) {
            m_lengthsPending.push_back(std::move(path));
            continue;
        }
        // A file that no longer opens keeps the Time it was given.
        if (ms <= 0) continue;
        for (int i = 1; i <= lvFiles.ItemCount(); ++i) {
            tk::ListItem& row = lvFiles.Item(i);
            if (row.SubItems(kPath) == path)
                row.setSubItems(kTime, formatTime(static_cast<float>(ms) / 1000.0f));
        }
    }
    if (m_lengthsPending.empty()) tmrLengths.setEnabled(false);
}
