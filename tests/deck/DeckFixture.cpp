#include "DeckFixture.h"

#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "foundation/AppPath.h"
#include "mainwindow/Windows.h"
#include "mainwindow/frmMain.h"
#include "mixer/frmMixer.h"
#include "platform/sound/Devices.h"
#include "platform/toolkit/InputInjection.h"

namespace fs = std::filesystem;

namespace {

fs::path makeAppFolder() {
    fs::path dir = fs::temp_directory_path() / ("deck_tests_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "trackdata");
    fs::create_directories(dir / "audio");
    const char* built = std::getenv("DECKMORA_APP_DIR");
    if (built) {
        for (const char* sub : {"Skins", "images"})
            if (fs::exists(fs::path(built) / sub))
                fs::create_directory_symlink(fs::path(built) / sub, dir / sub);
    }
    return dir;
}

class DeckEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        snd::useManualBackend(2);
        folder = makeAppFolder();
        setAppPath(folder.string());
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

DeckEnvironment* env =
    static_cast<DeckEnvironment*>(::testing::AddGlobalTestEnvironment(new DeckEnvironment));

}  // namespace

const std::string& testAppFolder() {
    static std::string s;
    s = env->folder.string();
    return s;
}

std::string writeTone(const std::string& name, double seconds, int rate, double hz) {
    std::string path = (env->folder / "audio" / name).string();
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return path;
    auto frames = static_cast<sf_count_t>(std::llround(seconds * rate));
    std::vector<short> buf(2 * 4096);
    for (sf_count_t done = 0; done < frames;) {
        sf_count_t n = std::min<sf_count_t>(4096, frames - done);
        for (sf_count_t i = 0; i < n; ++i) {
            double v = hz > 0 ? 0.5 * std::sin(2 * M_PI * hz * double(done + i) / rate) : 0.0;
            buf[2 * i] = buf[2 * i + 1] = static_cast<short>(std::lround(v * 32767));
        }
        sf_writef_short(f, buf.data(), n);
        done += n;
    }
    sf_close(f);
    return path;
}

void DeckTest::SetUp() {
    for (auto& e : fs::directory_iterator(env->folder / "trackdata")) fs::remove_all(e.path());
    tk::clearInjectedPresses();

    main = std::make_unique<frmMain>();
    mixer = std::make_unique<frmMixer>();
    player1 = std::make_unique<frmPlayer>(1);
    player2 = std::make_unique<frmPlayer>(2);
    windows() = WindowSet{main.get(), mixer.get(), player1.get(), player2.get()};
    // The main window's own start-up is not run: only the monitor engine it owns is set up.
    main->initMonSound();
    player1->Load();
    player2->Load();
    mixer->Load();
}

void DeckTest::TearDown() {
    player1->closeFMod();
    player2->closeFMod();
    windows() = WindowSet{};
    player2.reset();
    player1.reset();
    mixer.reset();
    main.reset();
}

std::array<int, 3> DeckTest::rates1() {
    return {out1().GetFrequency(Access::channelA(deck1())), mon().GetFrequency(Access::channelMon(deck1())),
            ana1().GetFrequency(Access::channelB(deck1()))};
}

std::array<int, 3> DeckTest::times1() {
    return {out1().Stream_GetTime(deck1().nStreamA), mon().Stream_GetTime(Access::streamMon(deck1())),
            ana1().Stream_GetTime(deck1().nStreamB)};
}

void DeckTest::seek1(int ms) {
    out1().Stream_SetTime(deck1().nStreamA, ms);
    mon().Stream_SetTime(Access::streamMon(deck1()), ms);
    ana1().Stream_SetTime(deck1().nStreamB, ms);
}
