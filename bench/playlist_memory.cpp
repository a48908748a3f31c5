// Memory and time of reading playlist.dk at start-up when the file is hostile: random bytes of 20 MB
// (over the 16 MB limit: not read at all) and of 15 MB (under it: read, deciphered and found
// damaged). The main window is built offscreen on a temporary application folder and its playlist
// load runs once per file. Prints the peak resident size after each load; the target is that it
// stays under 200 MB and that no load blocks for long.
#include <QApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/BenchAppFolder.h"
#include "bench/ProcStatus.h"
#include "mainwindow/frmMain.h"
#include "platform/sound/Devices.h"

namespace {
using bench::statusKb;

void writeRandom(const std::string& path, std::size_t bytes) {
    std::mt19937 gen(7);
    std::string data(bytes, '\0');
    for (char& c : data) c = static_cast<char>(gen());
    std::ofstream(path, std::ios::binary) << data;
}
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    snd::useManualBackend(1);
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    useBenchAppFolder(folder);
    frmMain main;
    std::printf("window built: %ld kB resident, peak %ld kB\n", statusKb("VmRSS"), statusKb("VmHWM"));

    for (const std::size_t mb : {20u, 15u}) {
        writeRandom(folder + "/playlist.dk", mb << 20);
        const auto start = std::chrono::steady_clock::now();
        main.loadFileList();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("random %zu MB playlist.dk: load %.0f ms, %d rows, peak %ld kB resident\n  status: %s\n",
                    mb, ms, main.lvFiles.ItemCount(), statusKb("VmHWM"), main.lblText.Caption().c_str());
    }
    return 0;
}
