/*
 * Gives the effect tests the same kind of per-process app folder, a WAV writer driven by any
 * signal function, and measures on rendered sound. FxDeckTest builds and loads the four windows
 * without preparing the scan engine or detaching timers. loadAndPlay starts a file on the deck,
 * and hear renders deck 1 output from a chosen position and returns its left channel for rms,
 * rmsDiff or toneLevel.
 */
#include "FxDeckFixture.h"

#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "foundation/AppPath.h"
#include "mainwindow/Windows.h"
#include "platform/sound/Devices.h"
#include "platform/sound/Engines.h"
#include "platform/sound/SoundEngine.h"
#include "platform/toolkit/InputInjection.h"

namespace fs = std::filesystem;

namespace {

class FxEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        snd::useManualBackend(2);
        folder = fs::temp_directory_path() / ("deckfx_tests_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "trackdata");
        fs::create_directories(folder / "audio");
        if (const char* built = std::getenv("DECKMORA_APP_DIR"))
            for (const char* sub : {"Skins", "images"})
                if (fs::exists(fs::path(built) / sub))
                    fs::create_directory_symlink(fs::path(built) / sub, folder / sub);
        setAppPath(folder.string());
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

FxEnvironment* env = static_cast<FxEnvironment*>(::testing::AddGlobalTestEnvironment(new FxEnvironment));

}  // namespace

// Samples signal at each frame's time in seconds at 44100 Hz, clamps it to [-1, 1] and scales it
// by 32767, so a return of 2.0 becomes 32767 on both channels. The path is returned even when the
// file could not be opened.
std::string writeTrack(const std::string& name, double seconds, const std::function<double(double)>& signal) {
    const int rate = 44100;
    std::string path = (env->folder / "audio" / name).string();
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return path;
    auto frames = static_cast<sf_count_t>(std::llround(seconds * rate));
    std::vector<short> buf;
    buf.reserve(2 * frames);
    for (sf_count_t i = 0; i < frames; ++i) {
        double v = std::clamp(signal(double(i) / rate), -1.0, 1.0);
        short s = static_cast<short>(std::lround(v * 32767));
        buf.push_back(s);
        buf.push_back(s);
    }
    sf_writef_short(f, buf.data(), frames);
    sf_close(f);
    return path;
}

// Takes the even samples of interleaved stereo and divides them by 32768, so -32768 maps to
// exactly -1.0. A lone trailing sample is dropped.
std::vector<double> leftSide(const std::vector<int16_t>& s) {
    std::vector<double> v;
    v.reserve(s.size() / 2);
    for (size_t i = 0; i + 1 < s.size(); i += 2) v.push_back(s[i] / 32768.0);
    return v;
}

double rms(const std::vector<double>& v) {
    double e = 0;
    for (double x : v) e += x * x;
    return v.empty() ? 0 : std::sqrt(e / v.size());
}

// Compares only the shorter length, so any extra tail is ignored. With nothing to compare it gives
// 0.
double rmsDiff(const std::vector<double>& a, const std::vector<double>& b) {
    size_t n = std::min(a.size(), b.size());
    double e = 0;
    for (size_t i = 0; i < n; ++i) e += (a[i] - b[i]) * (a[i] - b[i]);
    return n == 0 ? 0 : std::sqrt(e / n);
}

// Correlates a Hann-windowed signal with a cosine and a sine at hz, assuming 44100 Hz. Doubling
// the result and dividing by the window sum gives amplitude, so a steady tone of amplitude 0.5 at
// hz reads about 0.5.
double toneLevel(const std::vector<double>& v, double hz) {
    double re = 0, im = 0, wsum = 0;
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        double w = 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(n - 1));
        double ph = 2 * M_PI * hz * double(i) / 44100.0;
        re += w * v[i] * std::cos(ph);
        im += w * v[i] * std::sin(ph);
        wsum += w;
    }
    return 2 * std::hypot(re, im) / wsum;
}

void FxDeckTest::SetUp() {
    for (auto& e : fs::directory_iterator(env->folder / "trackdata")) fs::remove_all(e.path());
    tk::clearInjectedPresses();
    main = std::make_unique<frmMain>();
    mixer = std::make_unique<frmMixer>();
    player1 = std::make_unique<frmPlayer>(1);
    player2 = std::make_unique<frmPlayer>(2);
    windows() = WindowSet{main.get(), mixer.get(), player1.get(), player2.get()};
    main->initMonSound();
    player1->Load();
    player2->Load();
    mixer->Load();
}

void FxDeckTest::TearDown() {
    player1->closeFMod();
    player2->closeFMod();
    windows() = WindowSet{};
    player2.reset();
    player1.reset();
    mixer.reset();
    main.reset();
}

// This is the deck 1 output engine, whichever deck deck() returns.
snd::SoundEngine& FxDeckTest::out() {
    return snd::engine(snd::EngineId::Deck1Out);
}

// bDXOK is set before loadFile, so the load runs with the requested value.
void FxDeckTest::loadAndPlay(const std::string& path, bool dx) {
    main->bDXOK = dx;
    deck().loadFile(path, false);
    deck().setMonVolume(0);
    if (!deck().isPlaying) deck().playPause();
}

// The first 4410 rendered frames are thrown away. Only then is stream A moved to ms, and the left
// channel of the next frames frames is returned.
std::vector<double> FxDeckTest::hear(int frames, int ms) {
    snd::ManualDevice& dev = snd::manualDevice(0);
    dev.render(4410);
    out().Stream_SetTime(deck().nStreamA, ms);
    return leftSide(dev.render(frames));
}
