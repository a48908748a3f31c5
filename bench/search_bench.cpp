// Search dialog figures:
// - Walk/10000: one search of a tree of 1,000 folders holding 10 matching files each, from the
//   command to the sorted list and "filelist.txt", yielding to the event loop at every folder and
//   file as the dialog does ("files_per_s").
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "foundation/AppPath.h"
#include "mainwindow/frmSearch.h"
#include "platform/toolkit/AppFolder.h"

namespace fs = std::filesystem;

namespace {

std::string makeTree(const std::string& root) {
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j <= 99; ++j) {
            const std::string dir = root + "/d" + std::to_string(i) + (j > 0 ? "/s" + std::to_string(j) : "");
            fs::create_directories(dir);
            for (int k = 0; k < 10; ++k) std::ofstream(dir + "/t" + std::to_string(k) + ".mp3") << "x";
        }
    return root;
}

void Walk(benchmark::State& state) {
    QTemporaryDir app;
    setAppPath(app.path().toStdString());
    tk::setAppFolder(app.path().toStdString());
    const std::string root = makeTree(app.path().toStdString() + "/tree");
    frmSearch dlg;
    dlg.Show();
    dlg.lblStartdir.Caption(root);
    int found = 0;
    for (auto _ : state) {
        dlg.cmdSearch.Click();
        found = dlg.lvGrid.ListCount();
    }
    state.counters["files"] = found;
    state.counters["files_per_s"] = benchmark::Counter(
        static_cast<double>(found) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    setAppPath("");
    tk::setAppFolder("");
}
BENCHMARK(Walk)->Name("Walk/10000")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
