/*
 * Registers a Google Test environment that gives the whole test program one manual sound backend
 * and one temporary application folder. For each test it then builds the four windows in that
 * folder and tears them down in reverse order.
 */
#include "support/DeckWindowSet.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "foundation/AppPath.h"
#include "mainwindow/Windows.h"
#include "platform/sound/Devices.h"
#include "platform/sound/Engines.h"
#include "platform/toolkit/InputInjection.h"
#include "platform/sound/SoundFixtures.h"

namespace fs = std::filesystem;

namespace {

class DeckEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        snd::useManualBackend(2);
        // The process id in the folder name keeps test programs running side by side out of each
        // other's folders. Removing the folder first drops anything left by an earlier run with
        // the same id.
        folder = fs::temp_directory_path() / ("deck_window_tests_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "trackdata");
        fs::create_directories(folder / "audio");
        // Skin and picture folders are linked in only when an environment variable names a built
        // folder that has them.
        if (const char* built = std::getenv("DECKMORA_APP_DIR"))
            for (const char* sub : {"Skins", "images"})
                if (fs::exists(fs::path(built) / sub))
                    fs::create_directory_symlink(fs::path(built) / sub, folder / sub);
        setAppPath(folder.string());
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

// Registered during static initialization, before main runs the tests; Google Test owns the
// environment and deletes it.
DeckEnvironment* env =
    static_cast<DeckEnvironment*>(::testing::AddGlobalTestEnvironment(new DeckEnvironment));

}  // namespace

const std::string& testAppFolder() {
    // A static string refreshed on each call, so the returned reference outlives the call.
    static std::string s;
    s = env->folder.string();
    return s;
}

std::string writeStereoWav(const std::string& name, long frames, int rate,
                           const std::function<double(long)>& sample) {
    std::string path = (env->folder / "audio" / name).string();
    soundtest::writeStereoWav16(path, frames, rate, sample);
    return path;
}

void DeckWindowSet::open(bool withScanEngine) {
    // Empties trackdata/ before each open, so no saved track data from an earlier test reaches the
    // new decks.
    for (auto& e : fs::directory_iterator(env->folder / "trackdata")) fs::remove_all(e.path());
    tk::clearInjectedPresses();
    main = std::make_unique<frmMain>();
    mixer = std::make_unique<frmMixer>();
    player1 = std::make_unique<frmPlayer>(1);
    player2 = std::make_unique<frmPlayer>(2);
    windows() = WindowSet{main.get(), mixer.get(), player1.get(), player2.get()};
    main->initMonSound();
    scan_ = withScanEngine;
    if (scan_) {
        snd::SoundEngine& scan = snd::engine(snd::EngineId::Scan);
        scan.Close();
        scan.SetBufferSize(1);
        scan.Init(44100, 20, 10);
    }
    player1->Load();
    player2->Load();
    mixer->Load();
}

void DeckWindowSet::close() {
    player1->closeFMod();
    player2->closeFMod();
    if (scan_) snd::engine(snd::EngineId::Scan).Close();
    windows() = WindowSet{};
    // The windows are destroyed in the reverse of the order open built them.
    player2.reset();
    player1.reset();
    mixer.reset();
    main.reset();
}
