/*
 * Builds the mixing windows and measures what each device plays. SetUp records whether the level
 * timer ran at build before switching it off, then starts up, routes the devices and loads one
 * tone per deck. settled() discards a warm-up render, captures one block and clears the capture.
 * heard1() and heard2() scale each tone's measured amplitude onto the 0..255 volume range.
 */
#include "mixer/mixing/MixingFixture.h"

#include "platform/sound/Devices.h"
#include "platform/toolkit/Simulate.h"

namespace mixing {

namespace {
constexpr int kBlock = 4410;  // a whole number of cycles of both tones
}

void MixingTest::SetUp() {
    WindowSetTest::SetUp();
    // The meters are drawn by the tests' own ticks, from their first.
    buildWindows();
    // Read before disabling, so tests can still check that the build started the timer.
    levelsTimerAtBuild = mixer->tmrLevels.isRunning();
    mixer->tmrLevels.setEnabled(false);
    startUp();
    main->cboPlayer2Device.setListIndex(1);
    main->cboMonitorDevice.setListIndex(2);
    deck1().port().loadTrack(writeTone("deck1.wav", kFreq1, 20, kToneAmp));
    deck2().port().loadTrack(writeTone("deck2.wav", kFreq2, 20, kToneAmp));
}

std::vector<int16_t> MixingTest::settled(int device) {
    // Discarded, so the engine has taken up a change before the measured block.
    snd::manualDevice(device).render(2048);
    const auto block = snd::manualDevice(device).render(kBlock);
    snd::manualDevice(device).clearCaptured();
    return block;
}

double MixingTest::heard1() {
    // A measured 0.25 reads as 0.25 / 0.5 x 255 = 127.5.
    return testwin::toneAmplitude(settled(0), 0, kFreq1) / kToneAmp * 255;
}

double MixingTest::heard2() {
    return testwin::toneAmplitude(settled(1), 0, kFreq2) / kToneAmp * 255;
}

void MixingTest::press(tk::Control& c, int button) {
    tk::sim::mouseDown(c, button, 2, 2);
}

void MixingTest::release(tk::Control& c, int button) {
    tk::sim::mouseUp(c, button, 2, 2);
}

bool MixingTest::shows(const tk::Image& img, const std::string& file) const {
    return img.Picture() == tk::LoadPicture(appDir() + "/images/" + file);
}

std::string MixingTest::status() const {
    return main->lblText.Caption();
}

}  // namespace mixing
