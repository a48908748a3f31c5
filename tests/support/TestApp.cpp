/*
 * Prepares and clears the environment each window test runs in: a temporary folder copied from the
 * built application, the global paths pointed at it, and an emptied registry, with the engines
 * closed afterwards. gFolder carries the current folder to the free functions, so writeStereoWav
 * and testAppFolder only work between setUp and tearDown.
 */
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>

#include "foundation/AppPath.h"
#include "platform/sound/Devices.h"
#include "platform/sound/Engines.h"
#include "platform/sound/SoundEngine.h"
#include "platform/sound/SoundFixtures.h"
#include "platform/system/Registry.h"
#include "platform/toolkit/AppFolder.h"
#include "platform/toolkit/InputInjection.h"

namespace testwin {

namespace {

// tearDown closes each of these after every test, so no engine stays open into the next test.
const snd::EngineId kAllEngines[] = {snd::EngineId::Deck1Out,      snd::EngineId::Deck2Out,
                                     snd::EngineId::Deck1Analysis, snd::EngineId::Deck2Analysis,
                                     snd::EngineId::Monitor,       snd::EngineId::Scan};

// The running test's application folder.
std::string gFolder;

// The folder of the sets made with Folder::PerProgram, from the first such test to the program's end.
std::unique_ptr<QTemporaryDir> gProgramFolder;

class ProgramFolderEnvironment : public ::testing::Environment {
  public:
    void TearDown() override { gProgramFolder.reset(); }
};
// Registered during static initialisation; gtest calls its TearDown after the last test, which
// deletes the per-program folder.
[[maybe_unused]] const auto* const kProgramFolderEnvironment =
    ::testing::AddGlobalTestEnvironment(new ProgramFolderEnvironment);

void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Each entry keeps its place under the new root, e.g. from/a/b.png becomes to/a/b.png.
        const QString target = to + "/" + QDir(from).relativeFilePath(path);
        // Directories are made even when empty; QFile::copy does not overwrite, so an existing
        // target file is left as it was.
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

// A new application folder: the built one's skin and button pictures, empty trackdata/ and music/.
void fill(const QString& folder, const char* built) {
    copyTree(QString(built) + "/Skins", folder + "/Skins");
    copyTree(QString(built) + "/images", folder + "/images");
    QDir(folder).mkpath("trackdata");
    QDir(folder).mkpath("music");
}

}  // namespace

void TestApp::setUp() {
    // The backend is switched once per process, on the first setUp; later calls skip the lambda.
    static const bool manual = [] {
        snd::useManualBackend(kManualDevices);
        return true;
    }();
    (void)manual;

    tk::clearInjectedPresses();
    const char* built = std::getenv("DECKMORA_APP_DIR");
    // ASSERT returns from setUp only, so callers check HasFatalFailure before going on.
    ASSERT_NE(nullptr, built) << "DECKMORA_APP_DIR names the built application folder";
    if (m_folder == Folder::PerTest) {
        m_dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_dir->isValid());
        fill(m_dir->path(), built);
        gFolder = m_dir->path().toStdString();
    } else {
        // Made and filled by the first PerProgram test only; later tests reuse it as it was left,
        // except trackdata/, which is emptied below.
        if (!gProgramFolder) {
            gProgramFolder = std::make_unique<QTemporaryDir>();
            ASSERT_TRUE(gProgramFolder->isValid());
            fill(gProgramFolder->path(), built);
        }
        gFolder = gProgramFolder->path().toStdString();
        for (auto& e : std::filesystem::directory_iterator(gFolder + "/trackdata"))
            std::filesystem::remove_all(e.path());
    }
    setAppPath(gFolder);
    tk::setAppFolder(gFolder);
    sys::Registry::instance().reset();
}

void TestApp::tearDown() {
    for (snd::EngineId id : kAllEngines) snd::engine(id).Close();
    sys::Registry::instance().reset();
    setAppPath("");
    tk::setAppFolder("");
    gFolder.clear();
    m_dir.reset();
}

std::string TestApp::appDir() const {
    return gFolder;
}

void openScanEngine() {
    snd::SoundEngine& scan = snd::engine(snd::EngineId::Scan);
    scan.Close();
    // Closing first lets a test call this again after the scan engine was already opened.
    scan.SetBufferSize(1);
    scan.Init(44100, 20, 10);
}

std::string writeToneFile(const std::string& name, double freq, double seconds, double amp) {
    // The frame count truncates: 1.5 s gives 66150 frames, and frame i is at time i/44100.
    return writeStereoWav(name, static_cast<long>(seconds * 44100), 44100, [&](long i) {
        return amp * std::sin(2 * std::numbers::pi * freq * static_cast<double>(i) / 44100.0);
    });
}

double toneAmplitude(const std::vector<int16_t>& stereo, int channel, double freq, double rate) {
    // Only one channel is taken and scaled to -1..1 by 32768, e.g. channel 1 reads stereo[1],
    // stereo[3] and so on; an odd trailing sample is dropped.
    std::vector<double> x(stereo.size() / 2);
    for (std::size_t n = 0; n < x.size(); ++n)
        x[n] = stereo[2 * n + static_cast<std::size_t>(channel)] / 32768.0;
    return soundtest::toneLevel(x, freq, soundtest::Window::None, rate);
}

}  // namespace testwin

const std::string& testAppFolder() {
    return testwin::gFolder;
}

std::string writeStereoWav(const std::string& name, long frames, int rate,
                           const std::function<double(long)>& sample) {
    // Outside a test gFolder is empty and the path becomes /music/name.
    const std::string path = testwin::gFolder + "/music/" + name;
    // A failed write is only a non-fatal failure; the path is returned anyway.
    EXPECT_TRUE(soundtest::writeStereoWav16(path, frames, rate, sample)) << path;
    return path;
}
