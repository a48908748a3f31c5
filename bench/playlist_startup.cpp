// A DJ's whole library in the playlist: the start-up's read of a stored playlist.dk and a folder
// scan, at 200, 2,000 and 20,000 rows of WAV and of MP3 files. For each it gives:
// - listed: ms from the start of the read (or of the scan) until every row is in the list with its
//   path and title, at a turn of the event loop (what the user can see);
// - shown: ms until every row shows a length (an MP3's may come from its header first);
// - exact: ms until every row shows its true length, and the stored tempo of the rows that have one;
// - settled: ms until, besides, nothing more is being probed (every walk of an MP3 has ended);
// - gap: the longest wait between two turns of the event loop (a 1 ms timer stands for the user),
//   and when it ended (ms from the start);
// - peak: the process's peak resident memory, with the rows' order checked at the end.
// The targets: listed within 2,000 ms, gap under 100 ms, the cost growing linearly with the rows.
//
// Each case runs in a process of its own (so that the peak is its own). The audio: 16 files of each
// kind, distinct (16 inodes): WAV of 10 s, MP3 of 3.5 minutes (half constant 320 kbit/s, half
// variable with an info frame), written once into a material folder and kept there; the rows are
// hard links to them, in folders of 100 (the stored playlist) or all in one folder (the scan).
// Every tenth row has stored track data with a tempo. Warm page cache, as at a second start.
//   playlist_startup                          every case
//   playlist_startup <stored|scan> <wav|mp3> <rows> [...]   the cases named, one triple each
// DECKMORA_BENCH_MATERIAL names the material folder (default: the temporary folder's
// deckmora-bench-material). The figures before and after the playlist's probes left the window's
// thread are in bench/playlist_startup.md.
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchAppFolder.h"
#include "bench/ProcStatus.h"
#include "foundation/AtomicFile.h"
#include "foundation/clsDes.h"
#include "foundation/modHelpers.h"
#include "foundation/modTrackData.h"
#include "mainwindow/frmMain.h"
#include "platform/sound/Devices.h"
#include "platform/sound/Engines.h"
#include "platform/sound/SoundEngine.h"
#include "platform/sound/SoundFixtures.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSources = 16;
constexpr int kPerFolder = 100;
constexpr double kGiveUpMs = 900000;

std::string materialFolder() {
    const char* env = std::getenv("DECKMORA_BENCH_MATERIAL");
    return env ? env : (fs::temp_directory_path() / "deckmora-bench-material").string();
}

// Music-like sound: a few tones and some noise, so that a variable-rate encoder works for it.
soundtest::FloatFrame music(unsigned seed) {
    auto gen = std::make_shared<std::mt19937>(seed);
    return [gen, seed](long frame, float* s) {
        std::uniform_real_distribution<float> noise(-0.15f, 0.15f);
        const double t = static_cast<double>(frame) / 44100.0;
        const double tone = 0.3 * std::sin(2 * M_PI * (110 + seed) * t) + 0.2 * std::sin(2 * M_PI * 440 * t);
        s[0] = static_cast<float>(tone) + noise(*gen);
        s[1] = static_cast<float>(tone) + noise(*gen);
    };
}

// The 16 distinct files of a kind, made once.
std::vector<std::string> sources(const std::string& kind) {
    const std::string dir = materialFolder() + "/" + kind;
    fs::create_directories(dir);
    std::vector<std::string> out;
    for (int i = 0; i < kSources; ++i) out.push_back(dir + "/s" + std::to_string(i) + "." + kind);
    if (fs::exists(out.back())) return out;
    // Two encodings, each copied (a copy is another file to the program: another inode).
    const bool mp3 = kind == "mp3";
    const long frames = static_cast<long>(44100 * (mp3 ? 210 : 10));
    for (int variant = 0; variant < 2; ++variant) {
        soundtest::SoundFormat f;
        if (mp3) {
            f.sndfile = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
            f.mp3At320 = variant == 0;
        }
        const std::string first = dir + "/v" + std::to_string(variant) + ".tmp";
        if (!soundtest::writeSound(first, f, frames, music(static_cast<unsigned>(variant + 1)))) {
            std::fprintf(stderr, "cannot write %s\n", first.c_str());
            std::exit(2);
        }
        for (int i = variant; i < kSources; i += 2) fs::copy_file(first, out[static_cast<size_t>(i)]);
        fs::remove(first);
    }
    return out;
}

struct Case {
    std::string mode, kind;
    int rows = 0;
};

struct Figures {
    double listedMs = -1, shownMs = -1, exactMs = -1, settledMs = -1, gapMs = 0, gapAtMs = 0;
    long peakKb = 0;
    bool inOrder = false;
    int rows = 0;
};

// The rows' files: hard links to the sources, row i to source i % 16.
std::vector<std::string> makeRows(const Case& c, const std::string& root,
                                  const std::vector<std::string>& src) {
    std::vector<std::string> paths;
    paths.reserve(static_cast<size_t>(c.rows));
    for (int i = 0; i < c.rows; ++i) {
        const std::string dir =
            c.mode == "scan" ? root + "/scan" : root + "/lib/f" + std::to_string(i / kPerFolder);
        if (i % kPerFolder == 0 || c.mode != "scan") fs::create_directories(dir);
        paths.push_back(dir + "/t" + std::to_string(i) + "." + c.kind);
        fs::create_hard_link(src[static_cast<size_t>(i % kSources)], paths.back());
    }
    return paths;
}

Figures run(const Case& c) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    fs::create_directories(folder + "/trackdata");
    useBenchAppFolder(folder);
    const std::vector<std::string> src = sources(c.kind);
    std::vector<std::string> paths = makeRows(c, folder, src);

    frmMain main;
    main.widget()->show();
    main.initXXSound();

    // What every row must come to show: each source's true length, probed in a process of its own
    // so that no walk of it is kept for the measured run.
    std::vector<std::string> times;
    {
        const std::string command = fs::read_symlink("/proc/self/exe").string() + " --times " + c.kind;
        FILE* p = popen(command.c_str(), "r");
        char line[64];
        while (p && std::fgets(line, sizeof line, p)) times.emplace_back(line, std::strcspn(line, "\n"));
        if (p) pclose(p);
        if (times.size() != kSources) {
            std::fprintf(stderr, "the sources' lengths could not be read\n");
            std::exit(2);
        }
    }
    // Every tenth row has a stored tempo.
    std::vector<std::string> tempo(paths.size(), "--.--");
    for (size_t i = 0; i < paths.size(); i += 10) {
        TrackData rec;
        rec.fields.fill("0");
        tempo[i] = rec.fields[TrackData::savedBPM] = std::to_string(100 + i % 50) + ".25";
        saveTrackData(paths[i], rec);
    }
    if (c.mode == "stored") {
        std::string text;
        for (const std::string& p : paths) text += p + "|";
        writeFileAtomically(folder + "/playlist.dk", clsDes().EncryptString(text) + "\r\n");
    }
    // The folder scan lists files in the file system's order.
    std::vector<std::string> order = paths;
    if (c.mode == "scan") {
        order.clear();
        for (const auto& e : fs::directory_iterator(folder + "/scan")) order.push_back(e.path().string());
    }
    auto expectedTime = [&](const std::string& p) {
        const std::string name = fs::path(p).stem().string();
        return times[static_cast<size_t>(std::stoi(name.substr(1)) % kSources)];
    };
    auto expectedTempo = [&](const std::string& p) {
        const std::string name = fs::path(p).stem().string();
        return tempo[static_cast<size_t>(std::stoi(name.substr(1)))];
    };
    QCoreApplication::processEvents();

    Figures f;
    QElapsedTimer clock;
    qint64 last = 0;
    bool started = false;
    int shownUpTo = 1, exactUpTo = 1;  // the first row not yet checked
    const int n = c.rows;
    auto ms = [&] { return static_cast<double>(clock.nsecsElapsed()) / 1e6; };
    QTimer ui;
    ui.setInterval(1);
    QObject::connect(&ui, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (static_cast<double>(now - last) / 1e6 > f.gapMs) {
            f.gapMs = static_cast<double>(now - last) / 1e6;
            f.gapAtMs = static_cast<double>(now) / 1e6;
        }
        last = now;
    });
    // The rows are looked at every 20 ms, each row until it shows what it must.
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!started) return;
        tk::ListView& lv = main.lvFiles;
        if (f.listedMs < 0) {
            if (lv.ItemCount() < n) return;
            f.listedMs = ms();
        }
        // A few ms of looking a tick, so that the looking does not make the gaps it measures.
        const double until = ms() + 2;
        for (; f.shownMs < 0 && shownUpTo <= n && ms() < until; ++shownUpTo) {
            const std::string t = lv.Item(shownUpTo).SubItems(6);
            if (t == "--:--") break;
        }
        if (f.shownMs < 0 && shownUpTo > n) f.shownMs = ms();
        for (; f.shownMs >= 0 && f.exactMs < 0 && exactUpTo <= n && ms() < until; ++exactUpTo) {
            tk::ListItem& row = lv.Item(exactUpTo);
            const std::string p = row.SubItems(5);
            if (row.SubItems(6) != expectedTime(p) || row.SubItems(3) != expectedTempo(p)) break;
        }
        if (f.exactMs < 0 && exactUpTo > n) f.exactMs = ms();
        // Settled: every length shown is the true one and nothing is left to come in.
        if (f.exactMs >= 0 && f.settledMs < 0 && !main.tmrLengths.Enabled() &&
            main.lvFiles.Column(1).Text() == "Filename")
            f.settledMs = ms();
    });
    bool done = false;
    QTimer::singleShot(0, [&] {
        clock.start();
        last = 0;
        ui.start();
        look.start();
        started = true;
        if (c.mode == "stored")
            main.loadFileList();
        else
            main.dirFiles.setPath(folder + "/scan");
    });
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        done = f.settledMs >= 0 || (started && ms() > kGiveUpMs);
    }
    ui.stop();
    look.stop();
    f.rows = main.lvFiles.ItemCount();
    f.inOrder = f.rows == n;
    for (int i = 1; i <= f.rows && f.inOrder; ++i)
        f.inOrder = main.lvFiles.Item(i).SubItems(5) == order[static_cast<size_t>(i - 1)];
    f.peakKb = bench::statusKb("VmHWM");
    snd::engine(snd::EngineId::Scan).Close();
    return f;
}

int child(const Case& c) {
    const Figures f = run(c);
    std::printf("%-7s %-4s %6d %10.0f %10.0f %10.0f %10.0f %10.1f %8.0f %8.0f %7s\n", c.mode.c_str(),
                c.kind.c_str(), f.rows, f.listedMs, f.shownMs, f.exactMs, f.settledMs, f.gapMs, f.gapAtMs,
                static_cast<double>(f.peakKb) / 1024.0, f.inOrder ? "kept" : "CHANGED");
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::string(argv[1]) == "--times") {
        QApplication app(argc, argv);
        snd::useManualBackend(1);
        snd::SoundEngine& scan = snd::engine(snd::EngineId::Scan);
        scan.SetBufferSize(1);
        scan.Init(44100, 20, 10);
        for (const std::string& s : sources(argv[2])) {
            const int stream = scan.Stream_Open(s, 0x130, 0, 0);
            std::printf("%s\n",
                        formatTime(static_cast<float>(scan.Stream_GetLengthMs(stream)) / 1000.0f).c_str());
            scan.Stream_Close(stream);
        }
        scan.Close();
        return 0;
    }
    if (argc == 5 && std::string(argv[1]) == "--case") {
        QApplication app(argc, argv);
        snd::useManualBackend(1);
        return child({argv[2], argv[3], std::atoi(argv[4])});
    }
    std::vector<Case> cases;
    for (int i = 1; i + 2 < argc; i += 3) cases.push_back({argv[i], argv[i + 1], std::atoi(argv[i + 2])});
    if (cases.empty())
        for (const char* mode : {"stored", "scan"})
            for (const char* kind : {"wav", "mp3"})
                for (int rows : {200, 2000, 20000}) cases.push_back({mode, kind, rows});
    std::printf("%-7s %-4s %6s %10s %10s %10s %10s %10s %8s %8s %7s\n", "start", "kind", "rows", "listed ms",
                "shown ms", "exact ms", "settled ms", "gap ms", "gap at", "peak MB", "order");
    std::fflush(stdout);
    for (const Case& c : cases) {
        const pid_t pid = fork();
        if (pid == 0) {
            const std::string rows = std::to_string(c.rows);
            execl("/proc/self/exe", argv[0], "--case", c.mode.c_str(), c.kind.c_str(), rows.c_str(),
                  static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        waitpid(pid, nullptr, 0);
    }
    return 0;
}
