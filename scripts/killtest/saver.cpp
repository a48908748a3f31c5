// The program's save path in a loop, for scripts/killtest.sh: the playlist file as the main window
// writes it at exit (the rows' paths in a DesEnvelope, replaced atomically) and a track's data
// record through the track-data store. Every round writes a different, recognisable content.
//   saver <folder>          saves round after round until killed; prints "ready" after the first
//   saver --check <folder>  exit 0 when both files open whole and hold one round's content
// And the check after a kill of the real program during its exit:
//   saver --check-exit <app folder> <damaged playlist copy> <track> <track>
//     exit 0 when the damaged playlist's bytes are still whole in playlist.dk or a playlist.dk.*
//     beside it, playlist.dk is either those bytes or a whole playlist, and each track's data
//     record is there and whole; prints what it found.
// And the timing of those kills, to the tenth of a millisecond (a shell's own sleeps are coarser):
//   saver --time-exit <sign file> <pid>             waits for the sign (the exit begins), prints the
//                                                   microseconds until the process has ended
//   saver --kill-in-exit <sign file> <pid> <us>     waits for the sign, then kills the process with
//                                                   SIGKILL at a random moment up to <us> later;
//                                                   prints "inside" when it was still running then
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/AtomicFile.h"
#include "foundation/clsDes.h"
#include "foundation/modTrackData.h"
#include "mainwindow/PlaylistText.h"

namespace {

constexpr int kRowsCycle = 40;

std::string rowPath(long round, int row) {
    return "/home/dj/Music/round " + std::to_string(round) + " track " + std::to_string(row) + ".mp3";
}

std::string trackPath() {
    return appFile("track.mp3");
}

int check() {
    clsDes des;
    const auto bytes = readFileBytes(appFile("playlist.dk"));
    if (!bytes) return std::puts("playlist.dk missing"), 1;
    const StoredPaths stored = playlistPaths(des, *bytes);
    if (!stored.whole) return std::puts("playlist.dk damaged"), 1;
    const std::vector<std::string>* paths = &stored.paths;
    if (!paths->empty()) {
        const std::string& first = paths->front();
        const long round = std::stol(first.substr(first.find("round ") + 6));
        if (static_cast<int>(paths->size()) != round % kRowsCycle)
            return std::puts("playlist.dk rows cut"), 1;
        for (int r = 0; r < static_cast<int>(paths->size()); ++r)
            if ((*paths)[r] != rowPath(round, r)) return std::puts("playlist.dk rows mixed"), 1;
    }
    const auto record = loadTrackData(trackPath());
    if (record.size() != TrackData::kFieldCount) return std::puts("track data damaged"), 1;
    for (std::size_t i = 1; i < record.size(); ++i)
        if (i != TrackData::applyEQ && i != TrackData::lockBPM && record[i] != record[0])
            return std::puts("track data mixed"), 1;
    return 0;
}

// After a kill during the real program's exit.
int checkExit(const std::string& app, const std::string& damagedCopy, const std::string& t1,
              const std::string& t2) {
    namespace fs = std::filesystem;
    setAppPath(app);
    const auto damaged = readFileBytes(damagedCopy);
    if (!damaged) return std::puts("the damaged playlist's copy is missing"), 2;
    bool kept = false;
    std::string listState = "no playlist.dk";
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(app, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("playlist.dk", 0) != 0) continue;
        const auto bytes = readFileBytes(e.path().string());
        if (bytes && *bytes == *damaged) kept = true;
        if (name != "playlist.dk") continue;
        if (bytes && *bytes == *damaged) {
            listState = "playlist.dk still the damaged one";
            continue;
        }
        clsDes des;
        if (!bytes || !playlistPaths(des, *bytes).whole)
            return std::puts("playlist.dk neither damaged copy nor whole"), 1;
        listState = "playlist.dk whole";
    }
    if (!kept) return std::puts("the damaged playlist's bytes are lost"), 1;
    std::string records;
    for (const std::string& track : {t1, t2}) {
        const auto file = trackDataFilePath(track);
        if (!file || !fs::exists(*file)) return std::puts("a track-data record is lost"), 1;
        const auto bytes = readFileBytes(*file);
        if (!bytes || readTrackDataRecord(*bytes).size() != TrackData::kFieldCount)
            return std::puts("a track-data record is not whole"), 1;
        records += " whole";
    }
    std::printf("%s; track records:%s\n", listState.c_str(), records.c_str());
    return 0;
}

// Running, not yet ended (a process that ended stays a zombie until its parent waits for it).
bool running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z' &&
           text[close + 2] != 'X';
}

bool waitForSign(const std::string& sign, pid_t pid) {
    while (!std::filesystem::exists(sign)) {
        if (!running(pid)) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

int timeExit(const std::string& sign, pid_t pid) {
    if (!waitForSign(sign, pid)) return std::puts("no exit"), 1;
    const auto t0 = std::chrono::steady_clock::now();
    while (running(pid)) std::this_thread::sleep_for(std::chrono::microseconds(100));
    std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                                     std::chrono::steady_clock::now() - t0)
                                                     .count()));
    return 0;
}

int killInExit(const std::string& sign, pid_t pid, long maxUs) {
    if (!waitForSign(sign, pid)) return std::puts("no exit"), 1;
    std::mt19937_64 random(std::random_device{}());
    std::this_thread::sleep_for(std::chrono::microseconds(random() % static_cast<unsigned long>(maxUs + 1)));
    const bool inside = running(pid);
    ::kill(pid, SIGKILL);
    std::puts(inside ? "inside" : "after");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--time-exit") == 0) return timeExit(argv[2], std::atoi(argv[3]));
    if (argc == 5 && std::strcmp(argv[1], "--kill-in-exit") == 0)
        return killInExit(argv[2], std::atoi(argv[3]), std::atol(argv[4]));
    if (argc == 6 && std::strcmp(argv[1], "--check-exit") == 0)
        return checkExit(argv[2], argv[3], argv[4], argv[5]);
    const bool checking = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !checking) return 2;
    setAppPath(argv[argc - 1]);
    if (checking) return check();
    std::ofstream(trackPath()) << "not really audio";
    clsDes des;
    for (long round = 1;; ++round) {
        std::string text;
        for (int r = 0; r < round % kRowsCycle; ++r) text += rowPath(round, r) + "|";
        writeFileAtomically(appFile("playlist.dk"), des.EncryptString(text, kDataFileKey) + "\r\n");
        TrackData rec;
        for (auto& f : rec.fields) f = std::to_string(round);
        rec.fields[TrackData::applyEQ] = std::to_string(round % 2);
        rec.fields[TrackData::lockBPM] = "0";
        saveTrackData(trackPath(), rec);
        if (round == 1) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}
