/*
 * Gives the cue tests a per-process temporary app folder and a ready window set. The global
 * environment creates the folder once and points the app path at it, and the write helpers put
 * synthetic WAV files in its audio subfolder. CuesTest::SetUp builds and registers the four
 * windows, starts the monitor and scan engines, loads the windows and detaches the deck timers,
 * and TearDown undoes this in reverse. The other helpers read or move a deck's three stream
 * positions together and pump the manual device to build the waveform.
 */
#include "CuesFixture.h"

#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "foundation/AppPath.h"
#include "mainwindow/Windows.h"
#include "platform/sound/Devices.h"
#include "platform/toolkit/AppFolder.h"
#include "platform/toolkit/InputInjection.h"
#include "platform/toolkit/Picture.h"

namespace fs = std::filesystem;

namespace {

// The process id keeps concurrent test programs apart, and remove_all clears what an earlier
// process with the same id left. Skins and images are linked in only when DECKMORA_APP_DIR is set
// and names a folder that has them.
fs::path makeAppFolder() {
    fs::path dir = fs::temp_directory_path() / ("deckcues_tests_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "trackdata");
    fs::create_directories(dir / "audio");
    if (const char* built = std::getenv("DECKMORA_APP_DIR"))
        for (const char* sub : {"Skins", "images"})
            if (fs::exists(fs::path(built) / sub))
                fs::create_directory_symlink(fs::path(built) / sub, dir / sub);
    return dir;
}

class CuesEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        snd::useManualBackend(2);
        folder = makeAppFolder();
        setAppPath(folder.string());
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

// Registered during static initialisation; the test framework takes ownership and runs SetUp
// before the first test, so env->folder is empty until then.
CuesEnvironment* env =
    static_cast<CuesEnvironment*>(::testing::AddGlobalTestEnvironment(new CuesEnvironment));

}  // namespace

// The static string is overwritten on each call, so the returned reference stays valid after
// return.
const std::string& testAppFolder() {
    static std::string s;
    s = env->folder.string();
    return s;
}

// Appends each (seconds, amplitude) section as a 440 Hz sine on both channels; n runs across
// sections so the phase never jumps. For example, at 44100 Hz {{1, 0.5}, {0.5, 0}} gives 44100
// tone frames, then 22050 silent ones.
std::string writeSections(const std::string& name, const std::vector<std::pair<double, double>>& sections,
                          int rate) {
    std::string path = (env->folder / "audio" / name).string();
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return path;
    std::vector<short> buf;
    sf_count_t n = 0;
    for (auto [seconds, amp] : sections) {
        auto frames = static_cast<sf_count_t>(std::llround(seconds * rate));
        buf.assign(2 * frames, 0);
        for (sf_count_t i = 0; i < frames; ++i, ++n)
            buf[2 * i] = buf[2 * i + 1] =
                static_cast<short>(std::lround(amp * 32767 * std::sin(2 * M_PI * 440 * double(n) / rate)));
        sf_writef_short(f, buf.data(), frames);
    }
    sf_close(f);
    return path;
}

std::string writeTone(const std::string& name, double seconds, int rate) {
    return writeSections(name, {{seconds, 0.5}}, rate);
}

// Emptying trackdata keeps data saved by one test from reaching the next.
void CuesTest::SetUp() {
    for (auto& e : fs::directory_iterator(env->folder / "trackdata")) fs::remove_all(e.path());
    tk::clearInjectedPresses();
    main = std::make_unique<frmMain>();
    mixer = std::make_unique<frmMixer>();
    player1 = std::make_unique<frmPlayer>(1);
    player2 = std::make_unique<frmPlayer>(2);
    windows() = WindowSet{main.get(), mixer.get(), player1.get(), player2.get()};
    // The main window's start-up is not run: only the monitor and scan engines it owns are set up.
    main->initMonSound();
    // Closing first lets Init start the scan engine from a closed state.
    snd::SoundEngine& scan = snd::engine(snd::EngineId::Scan);
    scan.Close();
    scan.SetBufferSize(1);
    scan.Init(44100, 20, 10);
    player1->Load();
    player2->Load();
    mixer->Load();
    // The tests tick the timers themselves.
    for (frmPlayer* d : {player1.get(), player2.get()})
        for (tk::Timer* t : {&d->tmrCueOut, &d->tmrWaveForm, &d->tmrWaveUpdate, &d->tmrScan, &d->tmrSyncChan})
            t->onTimer = nullptr;
}

// The registry is cleared before the windows are destroyed, so it never holds dangling pointers.
// The windows go in reverse order of creation.
void CuesTest::TearDown() {
    player1->closeFMod();
    player2->closeFMod();
    snd::engine(snd::EngineId::Scan).Close();
    windows() = WindowSet{};
    player2.reset();
    player1.reset();
    mixer.reset();
    main.reset();
}

// Returns the positions of stream A, stream B and the monitor stream, in that order. Any player
// number other than 1 selects the deck 2 engines.
std::array<int, 3> CuesTest::times(frmPlayer& d) {
    snd::SoundEngine& out = d.nPlayerNo == 1 ? out1() : out2();
    snd::SoundEngine& ana =
        snd::engine(d.nPlayerNo == 1 ? snd::EngineId::Deck1Analysis : snd::EngineId::Deck2Analysis);
    return {out.Stream_GetTime(d.nStreamA), ana.Stream_GetTime(d.nStreamB),
            snd::engine(snd::EngineId::Monitor).Stream_GetTime(Access::streamMon(d))};
}

void CuesTest::seek(frmPlayer& d, int ms) {
    snd::SoundEngine& out = d.nPlayerNo == 1 ? out1() : out2();
    snd::SoundEngine& ana =
        snd::engine(d.nPlayerNo == 1 ? snd::EngineId::Deck1Analysis : snd::EngineId::Deck2Analysis);
    out.Stream_SetTime(d.nStreamA, ms);
    ana.Stream_SetTime(d.nStreamB, ms);
    snd::engine(snd::EngineId::Monitor).Stream_SetTime(Access::streamMon(d), ms);
}

// Stops once the deck disables its waveform timer, or after limit steps if it never does.
void CuesTest::buildWave(frmPlayer& d, int limit) {
    // 441 frames are 10 ms of the device, 35 ms of the scan: well inside the 100 ms step.
    for (int i = 0; i < limit && d.tmrWaveForm.Enabled(); ++i) {
        snd::manualDevice(0).render(441);
        Access::waveTick(d);
    }
}

tk::Picture CuesTest::image(const std::string& name) {
    return tk::LoadPicture(tk::appFolder() + "\\images\\" + name);
}
