/*
 * Makes test tracks as 16-bit stereo WAVs at 44100 Hz and measures what deck 1 plays. The manual
 * device's interleaved frames become left-side doubles in -1..1, summed up by RMS, RMS difference
 * or one tone's level. loadAndPlay comes first and hear after it.
 */
#include "FxDeckFixture.h"

#include <cmath>

#include "platform/sound/Devices.h"
#include "platform/sound/Engines.h"
#include "platform/sound/SoundEngine.h"
#include "platform/sound/SoundFixtures.h"

std::string writeTrack(const std::string& name, double seconds, const std::function<double(double)>& signal) {
    const int rate = 44100;
    // 4 s gives 176400 frames; the lambda turns each frame index back into seconds for signal.
    return writeStereoWav(name, std::lround(seconds * rate), rate,
                          [&](long i) { return signal(double(i) / rate); });
}

std::vector<double> leftSide(const std::vector<int16_t>& s) {
    std::vector<double> v;
    v.reserve(s.size() / 2);
    // The i + 1 bound drops an odd trailing sample, and 32768 maps the lowest sample to exactly
    // -1.
    for (size_t i = 0; i + 1 < s.size(); i += 2) v.push_back(s[i] / 32768.0);
    return v;
}

double rms(const std::vector<double>& v) {
    double e = 0;
    for (double x : v) e += x * x;
    return v.empty() ? 0 : std::sqrt(e / v.size());
}

double rmsDiff(const std::vector<double>& a, const std::vector<double>& b) {
    size_t n = std::min(a.size(), b.size());
    double e = 0;
    for (size_t i = 0; i < n; ++i) e += (a[i] - b[i]) * (a[i] - b[i]);
    return n == 0 ? 0 : std::sqrt(e / n);
}

double toneLevel(const std::vector<double>& v, double hz) {
    return soundtest::toneLevel(v, hz, soundtest::Window::Hann);
}

void FxDeckTest::loadAndPlay(const std::string& path, bool dx) {
    main->bDXOK = dx;
    deck1().loadFile(path, false);
    deck1().port().setMonitorVolume(0);
    // playPause toggles, so it runs only on a stopped deck.
    if (!deck1().port().playing()) deck1().port().playPause();
}

std::vector<double> FxDeckTest::hear(int frames, int ms) {
    snd::ManualDevice& dev = snd::manualDevice(0);
    dev.render(4410);
    // A seek fades the old place out under the new one: arrive 10 ms early and let that pass.
    const int lead = std::min(ms, 10);
    out(1).Stream_SetTime(deck1().streams().outStream(), ms - lead);
    // At 441 frames per 10 ms, with ms 1000 the seek lands on 990 ms and 441 frames pass before
    // the capture starts.
    dev.render(lead * 441 / 10);
    return leftSide(dev.render(frames));
}
