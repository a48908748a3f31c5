// How long the user interface waits on a track: the open of one stream, the playlist's length
// probe and a whole deck load, for ordinary long tracks and for hostile files; the bound is that no
// step holds the user interface for more than 100 ms. The windows are built offscreen on a
// temporary application folder and the engines play into capture files, so no sound card is used.
// For each file: the first load on deck 1 of the file never opened before, the time from its start
// until the deck's length is known ("walk": a long MP3's frames are counted in the background; -1
// when that took over 2 s) and the longest pass of the event loop in the 2 s after it; then one
// stream's open and close (the best of 5), the probe (the best of 5), the load on deck 1 (the best
// of 3 and the worst), and the longest single pass of the event loop in the 2 s after a load, while
// the waveform is being built. The machine's load shows in the
// worst figures: repeat a run before reading much into them.
//   deck_load [folder with your own .mp3/.ogg/.wav files to time as well]
#include <sndfile.h>

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/WindowWiring.h"
#include "bench/BenchAppFolder.h"
#include "deck/frmPlayer.h"
#include "mainwindow/frmMain.h"
#include "mixer/frmMixer.h"
#include "platform/sound/Engines.h"
#include "platform/sound/SoundEngine.h"
#include "platform/sound/SoundFixtures.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Pink-ish noise under a tone, as loud as music, in any libsndfile format; MP3 at 320 kbit/s.
std::string writeMusic(const std::string& path, int format, double seconds) {
    std::mt19937 gen(1);
    std::uniform_real_distribution<float> noise(-0.2f, 0.2f);
    float low = 0;
    const soundtest::SoundFormat layout{.sndfile = format,
                                        .mp3At320 = (format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG};
    if (!soundtest::writeSound(path, layout, std::lround(seconds * 44100), [&](long f, float* s) {
            low = 0.97f * low + noise(gen);
            s[0] = 0.3f * low + 0.3f * static_cast<float>(std::sin(0.0627 * f));
            s[1] = -s[0];
        })) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
        std::exit(1);
    }
    return path;
}

// The bytes of the MPEG frame at `at` (MPEG-1 layer III), 0 when there is none.
size_t mpegFrameBytes(const std::string& b, size_t at) {
    static const int kbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int rates[] = {44100, 48000, 32000, 0};
    if (at + 4 > b.size() || static_cast<unsigned char>(b[at]) != 0xFF ||
        (static_cast<unsigned char>(b[at + 1]) & 0xFE) != 0xFA)
        return 0;
    const unsigned char h = static_cast<unsigned char>(b[at + 2]);
    const int rate = rates[(h >> 2) & 3];
    if (rate == 0 || kbps[h >> 4] == 0) return 0;
    return static_cast<size_t>(144000 * kbps[h >> 4] / rate + ((h >> 1) & 1));
}

uint32_t bigEndian32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

void putBigEndian32(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

// The MP3 `copies` times as long: its audio frames repeated after its tag and info frame, whose
// frame and byte counts are made the new file's, as an encoder would write them.
std::string repeatMp3(const std::string& mp3, int copies) {
    size_t first = 0;
    if (mp3.compare(0, 3, "ID3") == 0)
        first = 10 + ((mp3[6] & 0x7F) << 21 | (mp3[7] & 0x7F) << 14 | (mp3[8] & 0x7F) << 7 | (mp3[9] & 0x7F));
    const size_t audio = first + mpegFrameBytes(mp3, first);
    std::string out = mp3;
    for (int i = 1; i < copies; ++i) out.append(mp3, audio, std::string::npos);
    const size_t info = std::min(out.find("Xing", first), out.find("Info", first));
    if (info < audio && (bigEndian32(out, info + 4) & 3) == 3) {
        const uint32_t frames = bigEndian32(out, info + 8);
        putBigEndian32(out, info + 8, frames * static_cast<uint32_t>(copies));
        putBigEndian32(out, info + 12, static_cast<uint32_t>(out.size() - first));
    }
    return out;
}

std::string firstOggPage(const std::string& ogg) {
    const size_t segments = static_cast<unsigned char>(ogg.at(26));
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += static_cast<unsigned char>(ogg.at(27 + i));
    return ogg.substr(0, 27 + segments + body);
}

struct Row {
    std::string name;
    double firstLoadMs = 0, walkMs = 0, firstLoopMs = 0, openMs = 1e9, probeMs = 1e9, loadBestMs = 1e9,
           loadWorstMs = 0, loopMs = 0;
    int lengthMs = 0;
    std::string status;
};

// The longest pass of the event loop over `seconds`; `known` (if given) is set to the time from
// `start` at which the deck's length first counted as known.
double longestLoopPass(frmPlayer& deck, double seconds, Clock::time_point start, double* known = nullptr) {
    double longest = 0;
    const auto until = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (Clock::now() < until) {
        const auto p = Clock::now();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        longest = std::max(longest, msSince(p));
        if (known && *known < 0 &&
            snd::engine(snd::EngineId::Deck1Out).lengthKnown(deck.streams().outStream()))
            *known = msSince(start);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return longest;
}

Row measure(frmMain& main, frmPlayer& deck, const std::string& path) {
    Row r;
    r.name = fs::path(path).filename().string();
    snd::SoundEngine& scan = snd::engine(snd::EngineId::Scan);
    // The first load of a file never opened: a long MP3 is walked meanwhile, and the deck takes its
    // true length when the walk ends.
    {
        const auto t = Clock::now();
        deck.port().loadTrack(path);
        r.firstLoadMs = msSince(t);
        r.walkMs = -1;
        r.firstLoopMs = longestLoopPass(deck, 2, t, &r.walkMs);
    }
    for (int i = 0; i < 5; ++i) {
        const auto t = Clock::now();
        const int s = scan.Stream_Open(path, 0x20000, -1, 0);
        if (s) r.lengthMs = scan.Stream_GetLengthMs(s);
        scan.Stream_Close(s);
        r.openMs = std::min(r.openMs, msSince(t));
    }
    for (int i = 0; i < 5; ++i) {
        const auto t = Clock::now();
        main.getTrackLength(path);
        r.probeMs = std::min(r.probeMs, msSince(t));
    }
    for (int i = 0; i < 3; ++i) {
        const auto t = Clock::now();
        deck.port().loadTrack(path);
        const double ms = msSince(t);
        r.loadBestMs = std::min(r.loadBestMs, ms);
        r.loadWorstMs = std::max(r.loadWorstMs, ms);
        r.status = main.lblText.Caption();
        // The waveform is built by the deck's timer: the longest pass of the loop meanwhile.
        r.loopMs = std::max(r.loopMs, longestLoopPass(deck, 2, t));
    }
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    fs::create_directories(folder + "/capture");
    fs::create_directories(folder + "/trackdata");
    fs::create_directories(folder + "/audio");
    setenv("DECKMORA_AUDIO_CAPTURE", (folder + "/capture").c_str(), 1);
    QApplication app(argc, argv);
    useBenchAppFolder(folder);

    const std::string a = folder + "/audio/";
    std::printf("writing the tracks ...\n");
    std::fflush(stdout);
    const std::string mp3 = writeMusic(a + "ten minutes.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 600);
    const std::string ogg = writeMusic(a + "ten minutes.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 600);
    const std::string wav = writeMusic(a + "ten minutes.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 600);
    const std::string mp3Bytes = readAll(mp3), oggBytes = readAll(ogg);
    std::string claims =
        readAll(writeMusic(a + "one second.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 1));
    if (const size_t xing = std::min(claims.find("Xing"), claims.find("Info")); xing != std::string::npos)
        for (int i = 0; i < 4; ++i) claims[xing + 8 + i] = static_cast<char>(16000000u >> (24 - 8 * i));
    std::vector<std::string> files = {
        mp3,
        writeBytes(a + "one hour.mp3", repeatMp3(mp3Bytes, 6)),
        writeBytes(a + "two hours.mp3", repeatMp3(mp3Bytes, 12)),
        ogg,
        wav,
        writeBytes(a + "claims 16 million frames.mp3", claims),
        writeBytes(a + "first 60 KB.mp3", mp3Bytes.substr(0, 60 * 1024)),
        writeBytes(a + "cut in the middle.mp3", mp3Bytes.substr(0, mp3Bytes.size() / 2)),
        writeBytes(a + "cut in the middle.ogg", oggBytes.substr(0, oggBytes.size() / 2)),
        writeBytes(a + "chain with a cut link.ogg", oggBytes + firstOggPage(oggBytes)),
        writeBytes(a + "aiff named.wav", "FORM" + std::string(4, '\0') + "AIFF" + std::string(4000, '\x11')),
        writeBytes(a + "text.wav", "just some words"),
    };
    if (argc > 1)
        for (const auto& e : fs::directory_iterator(argv[1])) files.push_back(e.path().string());

    frmMain main;
    frmMixer mixer;
    frmPlayer player1(1), player2(2);
    wireWindows({&main, &mixer, &player1, &player2});
    main.initMonSound();
    snd::SoundEngine& scan = snd::engine(snd::EngineId::Scan);
    scan.Close();
    scan.SetBufferSize(1);
    scan.Init(44100, 20, 10);
    player1.Load();
    player2.Load();
    mixer.Load();

    std::printf("%-28s %7s %8s %8s %8s %8s %8s %8s %8s %8s %8s  %s\n", "file", "MB", "length", "1st load",
                "walk", "1st loop", "open", "probe", "load", "worst", "loop", "status line");
    for (const std::string& f : files) {
        const Row r = measure(main, player1, f);
        std::error_code ec;
        const double mb = static_cast<double>(fs::file_size(f, ec)) / (1 << 20);
        std::printf(
            "%-28s %7.2f %7.1fs %6.1fms %6.0fms %6.1fms %6.1fms %6.1fms %6.1fms %6.1fms %6.1fms  %s\n",
            r.name.c_str(), mb, r.lengthMs / 1000.0, r.firstLoadMs, r.walkMs, r.firstLoopMs, r.openMs,
            r.probeMs, r.loadBestMs, r.loadWorstMs, r.loopMs, r.status.c_str());
        std::fflush(stdout);
    }
    player1.port().closeEngines();
    player2.port().closeEngines();
    scan.Close();
    wireWindows({});
    return 0;
}
