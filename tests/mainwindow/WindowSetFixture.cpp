/*
 * Provides the window-set fixture shared by the main-window tests. SetUp copies the built
 * application's skins and images into a fresh temporary folder, fixes the screen at 1024x768 with
 * 15 twips per pixel, and routes splash pauses, message boxes and program ends into a journal.
 * buildWindows creates the four windows and registers each in the global window table, and startUp
 * builds them if needed and shows the main window. TearDown clears each table entry before
 * destroying its window, closes all six engines and undoes every override, so the next test starts
 * from the same state.
 */
#include "mainwindow/WindowSetFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/AppPath.h"
#include "mainwindow/Windows.h"
#include "mainwindow/frmLoading.h"
#include "platform/sound/Devices.h"
#include "platform/sound/Engines.h"
#include "platform/system/Program.h"
#include "platform/system/Registry.h"
#include "platform/toolkit/AppFolder.h"
#include "platform/toolkit/Screen.h"
#include "platform/sound/SoundFixtures.h"

namespace testwin {

namespace {

void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // relativeFilePath keeps the subfolder layout, so a file two levels down in the source
        // lands two levels down under the target.
        const QString target = to + "/" + QDir(from).relativeFilePath(path);
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

const snd::EngineId kAllEngines[] = {snd::EngineId::Deck1Out,      snd::EngineId::Deck2Out,
                                     snd::EngineId::Deck1Analysis, snd::EngineId::Deck2Analysis,
                                     snd::EngineId::Monitor,       snd::EngineId::Scan};

}  // namespace

bool Journal::has(const std::string& e) const {
    return indexOf(e) >= 0;
}

int Journal::indexOf(const std::string& e) const {
    auto it = std::find(events.begin(), events.end(), e);
    // Returns the position of the first match, or -1 when the event never occurred; has() relies
    // on that -1.
    return it == events.end() ? -1 : static_cast<int>(it - events.begin());
}

void WindowSetTest::SetUp() {
    // The manual sound backend is installed once per process, because the static initialiser runs
    // only on the first SetUp.
    static const bool manual = [] {
        snd::useManualBackend(kManualDevices);
        return true;
    }();
    (void)manual;

    journal = {};
    m_dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_dir->isValid());
    // The environment variable must name the built application folder; without it the test stops
    // here.
    const char* built = std::getenv("DECKMORA_APP_DIR");
    ASSERT_NE(nullptr, built) << "DECKMORA_APP_DIR names the built application folder";
    copyTree(QString(built) + "/Skins", m_dir->path() + "/Skins");
    copyTree(QString(built) + "/images", m_dir->path() + "/images");
    QDir(m_dir->path()).mkpath("trackdata");
    QDir(m_dir->path()).mkpath("music");
    setAppPath(appDir());
    tk::setAppFolder(appDir());

    tk::Screen::overrideTwipsPerPixel(15, 15);
    tk::Screen::overrideSizePixels(1024, 768);
    sys::Registry::instance().reset();

    // Each pause records the splash label's caption at that moment, which is how the tests tell
    // the start-up steps apart.
    frmMain::pauseHook() = [this](int ms) {
        journal.events.push_back("pause " + std::to_string(ms) + " " + main->splash().lblMessage.Caption());
    };
    tk::setDialogResponder([this](const tk::DialogRequest& r) {
        journal.boxes.push_back(r);
        journal.events.push_back("box " + r.title);
        // The low three bits hold the button set. A Yes/No box gets the answer the test chose in
        // yesNoAnswer, and any other box gets OK.
        const int buttons = r.buttons & 7;
        tk::DialogReply reply;
        reply.result = buttons == tk::vbYesNo ? yesNoAnswer : tk::vbOK;
        return reply;
    });
    // An end is only counted and logged, so the test keeps running after the point where the
    // program would have ended.
    sys::setEndHandler([this](int) {
        ++journal.ends;
        journal.events.push_back("end");
    });
}

void WindowSetTest::TearDown() {
    // Each window's entry in the global table is cleared before that window is destroyed, so the
    // table never holds a pointer to a deleted window. The decks go first and the main window
    // last.
    windows().player2 = nullptr;
    player2.reset();
    windows().player1 = nullptr;
    player1.reset();
    windows().mixer = nullptr;
    mixer.reset();
    windows().main = nullptr;
    main.reset();
    // Engines are closed after the windows so the next test starts with every engine closed.
    for (snd::EngineId id : kAllEngines) snd::engine(id).Close();
    frmMain::pauseHook() = nullptr;
    tk::setDialogResponder(nullptr);
    sys::setEndHandler(nullptr);
    sys::Registry::instance().reset();
    tk::Screen::overrideTwipsPerPixel(0, 0);
    tk::Screen::overrideSizePixels(0, 0);
    setAppPath("");
    tk::setAppFolder("");
    m_dir.reset();
}

void WindowSetTest::buildWindows() {
    main = std::make_unique<frmMain>();
    windows().main = main.get();
    mixer = std::make_unique<frmMixer>();
    windows().mixer = mixer.get();
    player1 = std::make_unique<frmPlayer>(1);
    windows().player1 = player1.get();
    player2 = std::make_unique<frmPlayer>(2);
    windows().player2 = player2.get();
}

void WindowSetTest::startUp() {
    if (!main) buildWindows();
    main->Show();
}

std::string WindowSetTest::writeTone(const std::string& name, double freq, double seconds, double amp) {
    const std::string path = appDir() + "/music/" + name;
    // At 44100 frames per second a two-second tone is 88200 frames. Each frame's value is amp
    // times the sine of that frame's phase at the given frequency.
    const auto frames = static_cast<long>(seconds * 44100);
    EXPECT_TRUE(soundtest::writeStereoWav16(path, frames, 44100, [&](long i) {
        return amp * std::sin(2 * std::numbers::pi * freq * static_cast<double>(i) / 44100.0);
    })) << path;
    return path;
}

double toneAmplitude(const std::vector<int16_t>& stereo, int channel, double freq, double rate) {
    // The interleaved buffer holds two samples per frame, so frame n of the chosen channel is at
    // index 2n + channel. Each sample is divided by 32768 to bring it into roughly -1 to 1.
    std::vector<double> x(stereo.size() / 2);
    for (std::size_t n = 0; n < x.size(); ++n)
        x[n] = stereo[2 * n + static_cast<std::size_t>(channel)] / 32768.0;
    return soundtest::toneLevel(x, freq, soundtest::Window::None, rate);
}

}  // namespace testwin
