// The playlist file "playlist.dk" (the rows' paths, each followed by "|", in a DesEnvelope) and the
// track information columns: the length from the scan engine and the stored tempo.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <future>
#include <iterator>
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
#include "platform/sound/SoundEngine.h"
#include "platform/toolkit/DoEvents.h"

namespace {

constexpr int kBPM = 3, kPath = 5, kTime = 6;
// 16-bit, mono, signed: the cheapest open that gives the length.
constexpr unsigned kModeLengthProbe = 0x130;
constexpr const char* kPlaylistFile = "playlist.dk";
// Threads that probe the rows' lengths: two walks at a time leave the rest of the machine free.
constexpr int kProbeThreads = 2;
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

// With `turns`, the windows go on answering while the file is deciphered.
PlaylistOnDisk readPlaylistFile(const std::string& file, bool turns = false) {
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
    if (turns) {
        // A library's file takes tens of ms to decipher: on a thread of its own, with a cipher of
        // its own, while the windows go on answering.
        auto opening = std::async(std::launch::async, [b = std::move(*bytes)]() mutable {
            clsDes des;
            return playlistPaths(des, std::move(b));
        });
        while (opening.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready) tk::doEvents();
        disk.stored = opening.get();
    } else {
        disk.stored = playlistPaths(playlistDes(), std::move(*bytes));
    }
    disk.state = disk.stored.whole ? PlaylistOnDisk::State::Whole : PlaylistOnDisk::State::Damaged;
    return disk;
}

}  // namespace

bool frmMain::saveFileList() {
    m_keptByOther.clear();
    // The stored paths come first if the start-up has not read them yet: they are not lost.
    if (!m_storedRead) readStoredPlaylist(false);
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
        readStoredPlaylist(true);
        loadSettingsInfo();
    } catch (const std::exception&) {
        // The stored list's damage is handled and reported as it is read; a failure beyond that
        // ends the load with the rows read so far, and the list is usable.
        noteSwallowed();
    }
    lvFiles.Column(1).setText("Filename");
}

void frmMain::readStoredPlaylist(bool turns) {
    // Until the read ends the file counts as not read: a save during its turns (an exit while the
    // start-up lists a library) reads the file whole itself and keeps every path it holds.
    m_storedRead = false;
    PlaylistOnDisk disk = readPlaylistFile(appFile(kPlaylistFile), turns);
    m_storedStamp = disk.stamp;
    const std::string kept = " It is kept as playlist.dk.damaged when the playlist is saved.";
    switch (disk.state) {
        case PlaylistOnDisk::State::Absent:
            m_storedRead = true;
            return;
        case PlaylistOnDisk::State::TooLarge:
            m_storedRead = true;
            showStatus("playlist.dk was not read: it is larger than 16 MB." + kept, 0);
            return;
        case PlaylistOnDisk::State::Unreadable:
            m_storedRead = true;
            showStatus("playlist.dk could not be read." + kept, 0);
            return;
        case PlaylistOnDisk::State::Whole:
        case PlaylistOnDisk::State::Damaged:
            break;
    }
    ++m_collectingRefusals;
    // The start-up's read gives the windows their turns; a save's read runs as the save does.
    addFiles(disk.stored.paths, turns);
    --m_collectingRefusals;
    m_storedRead = true;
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
    using Clock = std::chrono::steady_clock;
    m_probeRefusals.clear();
    std::unordered_set<std::string> waiting;
    m_passes.push_back(&waiting);
    struct Pass {
        frmMain& main;
        ~Pass() { main.m_passes.pop_back(); }
    } pass{*this};
    if (!snd::engine(snd::EngineId::Scan).isInitialised()) {
        // An engine not set up opens nothing: every length is one that cannot be read.
        try {
            for (int i = 1; i <= lvFiles.ItemCount(); ++i) {
                const std::string path = lvFiles.Item(i).SubItems(kPath);
                waiting.insert(path);
                applyLength(path, {});
            }
        } catch (const std::exception&) {
            noteSwallowed();
        }
        return;
    }
    tmrLengths.setEnabled(true);
    // The rows are asked for a few hundred at a time, with turns of the event loop in between.
    auto sliceStart = Clock::now();
    std::vector<std::string> chunk;
    for (int i = 1; i <= lvFiles.ItemCount(); ++i) {
        std::string path = lvFiles.Item(i).SubItems(kPath);
        waiting.insert(path);
        chunk.push_back(std::move(path));
        if (chunk.size() < 256 && i < lvFiles.ItemCount()) continue;
        prober().request(chunk);
        const std::string last = chunk.back();
        chunk.clear();
        if (Clock::now() - sliceStart < m_importSlice) continue;
        tk::doEvents();
        sliceStart = Clock::now();
        // Rows may have moved meanwhile: go on after the row just asked for, or where it stood.
        if (i > lvFiles.ItemCount() || lvFiles.Item(i).SubItems(kPath) != last) {
            const tk::ListItem* row = rowOfPath(last);
            i = row ? row->Index() : std::min(i - 1, lvFiles.ItemCount());
        }
    }
    // The window answers meanwhile; this comes back once every row has its first length.
    while (!waiting.empty() && !m_exiting) {
        applyTrackInfo(m_importSlice);
        if (waiting.empty()) break;
        if (Clock::now() - sliceStart >= m_importSlice || m_probed.empty()) {
            tk::doEvents();
            sliceStart = Clock::now();
        }
        if (m_probed.empty()) m_prober->waitForResult(5);
    }
}

void frmMain::finishTrackInfo() {
    while (m_prober && (m_prober->outstanding() > 0 || !m_probed.empty()) && !m_exiting) {
        applyTrackInfo(m_importSlice);
        tk::doEvents();
        if (m_probed.empty()) m_prober->waitForResult(5);
    }
    tmrLengths_Timer();
}

snd::LengthProber& frmMain::prober() {
    if (!m_prober) m_prober = std::make_unique<snd::LengthProber>(kProbeThreads);
    return *m_prober;
}

void frmMain::applyTrackInfo(std::chrono::milliseconds budget) {
    using Clock = std::chrono::steady_clock;
    if (!m_prober) return;
    std::vector<snd::LengthProber::Result> taken;
    m_prober->take(taken);
    std::move(taken.begin(), taken.end(), std::back_inserter(m_probed));
    const auto until = Clock::now() + budget;
    for (int n = 0; !m_probed.empty(); ++n) {
        if (n % 32 == 31 && Clock::now() >= until) break;
        const snd::LengthProber::Result r = std::move(m_probed.front());
        m_probed.pop_front();
        try {
            applyLength(r.path, r.length);
        } catch (const std::exception&) {
            // As loadSettingsInfo: a row that cannot be read keeps its texts.
            noteSwallowed();
        }
    }
}

void frmMain::applyLength(const std::string& path, const snd::ProbedLength& length) {
    bool first = false;
    for (std::unordered_set<std::string>* pass : m_passes) first = pass->erase(path) > 0 || first;
    // A row removed meanwhile has no row to show it; one moved is found where it stands.
    tk::ListItem* row = rowOfPath(path);
    if (!row) return;
    const std::string time = formatTime(static_cast<float>(length.ms) / 1000.0f);
    if (!first) {
        // A later, truer length (mostly the one shown: the view hears of nothing then); a file
        // that no longer opens keeps the Time it was given.
        if (length.ms > 0 && row->SubItems(kTime) != time) row->setSubItems(kTime, time);
        return;
    }
    if (length.ms == 0 && length.refusal != snd::OpenRefusal::None)
        m_probeRefusals.emplace_back(path, snd::refusalText(length.refusal));
    const std::vector<std::string> record = loadTrackData(path);
    row->setSubItems(kTime, time);
    if (record.size() > 6) row->setSubItems(kBPM, record[TrackData::savedBPM]);
}

float frmMain::getTrackLength(const std::string& cFilename) {
    snd::SoundEngine& scan = snd::engine(snd::EngineId::Scan);
    const int stream = scan.Stream_Open(cFilename, kModeLengthProbe, 0, 0);
    const int ms = scan.Stream_GetLengthMs(stream);
    scan.Stream_Close(stream);
    return static_cast<float>(ms) / 1000.0f;
}

void frmMain::tmrLengths_Timer() {
    applyTrackInfo(m_importSlice);
    if (!m_prober || (m_prober->outstanding() == 0 && m_probed.empty())) tmrLengths.setEnabled(false);
}
