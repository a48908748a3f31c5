// How long the window stops answering while the search dialog's Import Selected adds its results
// to the playlist: 2,000 and 20,000 found WAV files (100 to a folder), all selected, imported into
// an empty playlist. A 1 ms timer stands for the rest of the user interface; the figure is the
// longest gap between two of its ticks from the click until the import has ended, with the whole
// import's time and the rows it gave. The target is a longest gap under 100 ms. The main window is
// built offscreen on a temporary application folder with the scan engine on the manual backend,
// so the Time column is read from the files as in the program.
//   search_import [count ...]      (default: 2000 20000)
#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchAppFolder.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmSearch.h"
#include "platform/sound/Devices.h"
#include "platform/sound/Engines.h"
#include "platform/sound/SoundFixtures.h"

namespace fs = std::filesystem;

namespace {

// count WAV files of 0.1 s, 100 to a folder; the first is written once and copied.
std::string makeTree(const std::string& root, int count) {
    fs::create_directories(root);
    const std::string first = root + "/first.wav";
    soundtest::writeTone(first, {.seconds = 0.1, .hz = 440});
    for (int i = 0; i < count; ++i) {
        const std::string dir = root + "/f" + std::to_string(i / 100);
        fs::create_directories(dir);
        fs::copy_file(first, dir + "/t" + std::to_string(i % 100) + ".wav");
    }
    fs::remove(first);
    return root;
}

struct Figures {
    double importMs = 0;
    double longestGapMs = 0;
    int ticks = 0;
    int rows = 0;
    bool inOrder = true;
    std::string firstTime;
};

Figures importAll(frmMain& main, frmSearch& dlg) {
    main.clearPlaylist();
    // Every entry at once, as a shift-click from the first to the last selects them.
    static_cast<QListWidget*>(dlg.lvGrid.widget())->selectAll();
    // The selection is on the screen before the user clicks Import.
    QCoreApplication::processEvents();
    Figures f;
    QElapsedTimer clock;
    bool done = false;
    qint64 last = 0;
    QTimer ui;
    ui.setInterval(1);
    QObject::connect(&ui, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        f.longestGapMs = std::max(f.longestGapMs, static_cast<double>(now - last) / 1e6);
        last = now;
        ++f.ticks;
    });
    QTimer::singleShot(0, [&] {
        clock.start();
        last = 0;
        ui.start();
        dlg.cmdImport.Click();
        f.importMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // The gap that the import's end closes counts too: one more tick after it.
    const int ticksAtEnd = f.ticks;
    while (f.ticks == ticksAtEnd)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    ui.stop();
    f.rows = main.lvFiles.ItemCount();
    for (int i = 1; i <= f.rows && f.inOrder; ++i)
        f.inOrder = main.lvFiles.Item(i).SubItems(5) == dlg.lvGrid.List(i - 1);
    if (f.rows > 0) f.firstTime = main.lvFiles.Item(1).SubItems(6);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    snd::useManualBackend(1);
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    fs::create_directories(folder + "/trackdata");
    useBenchAppFolder(folder);

    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
    if (counts.empty()) counts = {2000, 20000};

    frmMain main;
    // On the screen, so that the rows are drawn as they come in (the window's widget alone: its
    // load would run the program's start-up).
    main.widget()->show();
    main.initXXSound();
    frmSearch& dlg = main.searchDialog();
    dlg.Load();
    dlg.chkWAV.setValue(tk::vbChecked);
    std::printf("%8s %10s %14s %7s %7s %9s\n", "rows", "import", "longest gap", "ticks", "order", "time");
    for (int count : counts) {
        const std::string root = makeTree(folder + "/tree" + std::to_string(count), count);
        dlg.lblStartdir.Caption(root);
        dlg.cmdSearch.Click();
        if (!dlg.Visible()) dlg.Show();
        const Figures f = importAll(main, dlg);
        std::printf("%8d %8.0fms %12.1fms %7d %7s %9s\n", f.rows, f.importMs, f.longestGapMs, f.ticks,
                    f.inOrder ? "kept" : "CHANGED", f.firstTime.c_str());
        std::fflush(stdout);
        main.clearPlaylist();
        fs::remove_all(root);
    }
    snd::engine(snd::EngineId::Scan).Close();
    return 0;
}
