/*
 * Writes a stereo click track into the test application's music folder, readies the tempo fixture
 * by copying both tempo library files into the application folder before loading the windows, and
 * lets a test play deck 1 by rendering the manual device in blocks with a tempo tick after each.
 */
#include "TempoFixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <vector>

#include "platform/sound/Devices.h"
#include "platform/sound/SoundFixtures.h"

namespace fs = std::filesystem;

std::string writeClickTrack(const std::string& name, double bpm, double seconds) {
    const std::string path = testAppFolder() + "/music/" + name;
    const int rate = 44100;
    const auto frames = static_cast<size_t>(seconds * rate);
    std::vector<int16_t> click(frames, 0);  // both sides
    // Frames per beat: 120 BPM gives 22050; kept fractional so the beats do not drift over a long
    // track.
    const double beat = 60.0 / bpm * rate;
    for (double at = 0; at < frames; at += beat) {
        double phase = 0;
        for (size_t i = 0; i < size_t(0.3 * rate) && size_t(at) + i < frames; ++i) {
            const double t = i / double(rate);
            // The pitch falls from 120 Hz toward 45 Hz with a 40 ms time constant, summed as phase
            // so the tone stays continuous while it bends.
            phase += 2 * std::numbers::pi * (45 + 75 * std::exp(-t / 0.04)) / rate;
            const auto v = static_cast<short>(20000 * std::exp(-t / 0.1) * std::sin(phase));
            click[size_t(at) + i] = v;
        }
    }
    soundtest::writeSound(path, {}, static_cast<long>(frames),
                          [&](long f, int16_t* s) { s[0] = s[1] = click[static_cast<size_t>(f)]; });
    return path;
}

void TempoDeckTest::SetUp() {
    ASSERT_NO_FATAL_FAILURE(setUp());
    // The modules open their copies from the application folder at their first detector.
    const char* built = std::getenv("DECKMORA_APP_DIR");
    fs::path dir = testAppFolder();
    for (const char* lib : {"beatgauge_1a.so", "beatgauge_2a.so"})
        if (built && !fs::exists(dir / lib)) fs::copy_file(fs::path(built) / lib, dir / lib);
    loadWindows();
}

void TempoDeckTest::play(int ms) {
    for (int t = 0; t < ms; t += 20) {
        // 882 frames are 20 ms at 44.1 kHz; ms is rounded up to whole blocks, so play(30) renders
        // 40 ms.
        snd::manualDevice(0).render(882);
        deck1().ui().tmrBPM.Tick();
    }
}
