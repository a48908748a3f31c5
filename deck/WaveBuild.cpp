#include "deck/WaveBuild.h"

#include <chrono>
#include <thread>

#include "deck/WaveLayout.h"
#include "foundation/modHelpers.h"
#include "platform/sound/Engines.h"
#include "platform/sound/SoundEngine.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/Round.h"
#include "platform/toolkit/Screen.h"

namespace {

// Accurate MPEG seeking alone: the scan needs no effects and no hardware.
constexpr unsigned kModeScan = 0x20000;
constexpr double kScanSpeed = 3.5;
// The scale and the labels' spacing: deck/WaveLayout.h.
// The envelope never skips more than this much of the track (two pixels).
constexpr int kMaxScanStepMs = 100;
constexpr tk::Color kGridColour = 0x0;
constexpr tk::Color kLeftColour = 0xFF0000;
constexpr tk::Color kRightColour = tk::RGB(120, 120, 255);
constexpr tk::Color kLabelColour = tk::RGB(150, 150, 150);
const tk::Font kLabelFont{"Tahoma", 7, false, false, false};

snd::SoundEngine& scanEngine() {
    return snd::engine(snd::EngineId::Scan);
}

}  // namespace

void WaveBuild::open(const std::string& path) {
    snd::SoundEngine& scan = scanEngine();
    // The scan is silent: the final output unit is off, levels go on.
    scan.Stream_Close(stream);
    scan.DSP_SetActive(scan.DSP_GetClipAndCopyUnit(), false);
    // The scan stream opens and plays on a paused channel, at its fast rate.
    stream = scan.Stream_Open(path, kModeScan, -1, 0);
    channel = scan.Stream_PlayEx(-1, stream, 0, true);
    scan.SetFrequency(channel, tk::R(scan.GetFrequency(channel) * kScanSpeed));
}

void WaveBuild::layout() {
    snd::SoundEngine& scan = scanEngine();
    const double H = pic.Height() / tk::Screen::TwipsPerPixelY();
    laidOutMs = scan.Stream_GetLengthMs(stream);
    const double L = laidOutMs;
    const WaveLayout scale = waveLayout(laidOutMs);
    msPerPx = scale.msPerPixel;
    const double W = scale.widthPx;
    pic.setWidth(W * tk::Screen::TwipsPerPixelX());
    pic.Cls();
    // The traces start at the left edge, on the middle line.
    lastLeftX = lastRightX = 0;
    lastLeftY = lastRightY = H / 2;
    // A grid line every 5 pixels down and every 15 across.
    for (int y = 1; y <= tk::R(H - 1); y += 5) pic.Line(0, y, W, y, kGridColour);
    for (int x = 1; x <= tk::R(W - 1); x += 15) pic.Line(x, 0, x, H, kGridColour);
    // A time label every 5 seconds, none in the last 5.
    pic.setForeColor(kLabelColour);
    pic.setFont(kLabelFont);
    const double seconds = L / 1000;
    const int step = scale.labelStepSeconds;
    for (int s = step; s <= tk::R(seconds - step); s += step)
        pic.TextOut(W * s / seconds, H / 2 - 3.5, formatTime(static_cast<float>(s)));
}

void WaveBuild::play() {
    scanEngine().SetPaused(channel, false);
}

bool WaveBuild::step() {
    snd::SoundEngine& scan = scanEngine();
    const double H = pic.Height() / tk::Screen::TwipsPerPixelY();
    const std::int32_t t = scan.Stream_GetTime(stream);
    const std::int32_t L = scan.Stream_GetLengthMs(stream);
    if (!(L / msPerPx > t / msPerPx)) return false;
    // A late tick: go back to the last sampled point rather than leave a gap.
    if (t - lastScanMs > kMaxScanStepMs) {
        scan.Stream_SetTime(stream, lastScanMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
    float levelLeft = 0, levelRight = 0;
    scan.GetCurrentLevels(channel, &levelLeft, &levelRight);
    const double x = t / msPerPx;
    const double yL = H / 2 - levelLeft * H / 2;
    const double yR = H / 2 + levelRight * H / 2 - 1;
    pic.Line(lastLeftX, lastLeftY + 1, x, tk::R(yL) + 1, kLeftColour);
    pic.Line(lastRightX, lastRightY + 1, x, tk::R(yR) + 1, kRightColour);
    lastLeftX = x;
    lastLeftY = tk::R(yL);
    lastRightX = x;
    lastRightY = tk::R(yR);
    lastScanMs = t;
    return true;
}

bool WaveBuild::rewindForNewLength() {
    snd::SoundEngine& scan = scanEngine();
    const std::int32_t len = scan.Stream_GetLengthMs(stream);
    if (len <= 0 || len == laidOutMs) return false;
    scan.SetPaused(channel, true);
    scan.Stream_SetTime(stream, 0);
    lastScanMs = 0;
    pic.Cls();
    return true;
}

bool WaveBuild::lengthKnown() const {
    return scanEngine().lengthKnown(stream);
}
