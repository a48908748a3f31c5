// The program's save path in a loop, for scripts/killtest.sh: the playlist file as the main window
// writes it at exit (the rows' paths in a DesEnvelope, replaced atomically) and a track's data
// record through the track-data store. Every round writes a different, recognisable content.
//   saver <folder>          saves round after round until killed; prints "ready" after the first
//   saver --check <folder>  exit 0 when both files open whole and hold one round's content
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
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

}  // namespace

int main(int argc, char** argv) {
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
