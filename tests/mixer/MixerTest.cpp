// The mixer's volumes as the decks play them: two tones, deck 1 at 440 Hz on the first device and
// deck 2 at 1000 Hz on the second, the monitor on the third; each volume is read back from the
// rendered sound (a tone of amplitude 0.5 at volume v plays at 0.5 * v / 255).
#include <gtest/gtest.h>

#include "platform/sound/Devices.h"
#include "platform/sound/Engines.h"
#include "support/WindowSet.h"

namespace {

constexpr double kToneAmp = 0.5;
constexpr double kFreq1 = 440;
constexpr double kFreq2 = 1000;
constexpr int kBlock = 4410;  // a whole number of cycles of both tones

class MixerTest : public testwin::WindowSetTest {
  protected:
    void SetUp() override {
        WindowSetTest::SetUp();
        startUp();
        main->cboPlayer2Device.setListIndex(1);
        main->cboMonitorDevice.setListIndex(2);
        deck1().port().loadTrack(writeTone("deck1.wav", kFreq1, 20, kToneAmp));
        deck2().port().loadTrack(writeTone("deck2.wav", kFreq2, 20, kToneAmp));
        deck1().port().playPause();
        deck2().port().playPause();
    }

    // What the device plays once a change has reached it (the engine takes up a change within
    // a block or two).
    static std::vector<int16_t> settled(int device) {
        snd::manualDevice(device).render(2048);
        const auto block = snd::manualDevice(device).render(kBlock);
        snd::manualDevice(device).clearCaptured();
        return block;
    }
    // The volume (0..255) at which freq plays on the device now.
    static double heardVolume(int device, double freq) {
        return testwin::toneAmplitude(settled(device), 0, freq) / kToneAmp * 255;
    }
    static double out1() { return heardVolume(0, kFreq1); }
    static double out2() { return heardVolume(1, kFreq2); }
};

TEST_F(MixerTest, GainLaw) {
    struct Row {
        int fader1, fader2, xfader, master;
        double vol1, vol2;
    } rows[] = {
        {200, 200, 0, 75, 150, 150},
        {200, 200, 0, 0, 0, 0},
        {200, 200, -100, 75, 150, 0},
        {200, 200, 100, 75, 0, 150},
        {200, 200, 50, 75, 75, 150},
        {200, 200, -50, 75, 150, 75},
        {255, 255, 0, 100, 255, 255},
        {100, 200, 0, 75, 75, 150},
        {200, 200, 1, 75, 148, 150},
        // 148.5, 2.5 and 5.5: halves go to the even neighbour.
        {5, 11, 0, 50, 2, 6},
    };
    for (const Row& r : rows) {
        mixer->sldUpFaderCh1.setValue(r.fader1);
        mixer->sldUpFaderCh2.setValue(r.fader2);
        mixer->sldXFader.setValue(r.xfader);
        mixer->knbMasterVol.setValue(r.master);
        const std::string row = std::to_string(r.fader1) + "/" + std::to_string(r.fader2) + " x" +
                                std::to_string(r.xfader) + " m" + std::to_string(r.master);
        EXPECT_NEAR(r.vol1, out1(), 0.3) << row;
        EXPECT_NEAR(r.vol2, out2(), 0.3) << row;
    }
}

TEST_F(MixerTest, SetVolumeReappliesAfterADeckChangedItsOwnVolume) {
    deck1().port().setVolume(0);
    deck2().port().setVolume(0);
    EXPECT_NEAR(0, out1(), 0.3);
    mixer->setVolume();
    EXPECT_NEAR(150, out1(), 0.3);
    EXPECT_NEAR(150, out2(), 0.3);
}

TEST_F(MixerTest, MonitorTableThroughTheAlternateCard) {
    main->optMonDual.setValue(true);
    EXPECT_TRUE(mixer->knbMonVol.Visible());
    EXPECT_TRUE(mixer->lblMon12.Visible());
    EXPECT_EQ("on", mixer->lblMon.Caption());
    struct Row {
        int knob;
        double mon1, mon2;
    } rows[] = {{0, 255, 0}, {10, 230, 26}, {50, 128, 127}, {75, 64, 191}, {100, 0, 255}};
    for (const Row& r : rows) {
        mixer->knbMonVol.setValue(r.knob);
        const auto block = settled(2);
        EXPECT_NEAR(r.mon1, testwin::toneAmplitude(block, 0, kFreq1) / kToneAmp * 255, 0.3) << r.knob;
        EXPECT_NEAR(r.mon2, testwin::toneAmplitude(block, 0, kFreq2) / kToneAmp * 255, 0.3) << r.knob;
    }
    // The monitor does not follow the faders, the crossfader or the master.
    mixer->knbMasterVol.setValue(0);
    mixer->sldXFader.setValue(100);
    const auto block = settled(2);
    EXPECT_NEAR(255, testwin::toneAmplitude(block, 0, kFreq2) / kToneAmp * 255, 0.3);
}

TEST_F(MixerTest, AdjustMixModeWithEachOption) {
    auto monitor = [] {
        const auto block = settled(2);
        return std::pair{testwin::toneAmplitude(block, 0, kFreq1) / kToneAmp * 255,
                         testwin::toneAmplitude(block, 0, kFreq2) / kToneAmp * 255};
    };
    // No monitoring (the start): knob and legend hidden, both monitor channels silent, "off";
    // turning the hidden knob or a deck's load asking for it keeps them silent.
    EXPECT_TRUE(main->optNoMon.Value());
    EXPECT_FALSE(mixer->knbMonVol.Visible());
    EXPECT_FALSE(mixer->lblMon12.Visible());
    EXPECT_EQ("off", mixer->lblMon.Caption());
    mixer->knbMonVol.setValue(20);
    mixer->knbMonVol_valueChanged(20);
    auto [m1, m2] = monitor();
    EXPECT_NEAR(0, m1, 0.3);
    EXPECT_NEAR(0, m2, 0.3);

    // The alternate card: the knob's current value applies at once.
    main->optMonDual.setValue(true);
    EXPECT_TRUE(mixer->knbMonVol.Visible());
    EXPECT_EQ("on", mixer->lblMon.Caption());
    std::tie(m1, m2) = monitor();
    EXPECT_NEAR(204, m1, 0.3);
    EXPECT_NEAR(51, m2, 0.3);

    // The hidden third option: knob and "on", but the monitor volumes stay as they were.
    main->optMonStereo.setValue(true);
    EXPECT_TRUE(mixer->knbMonVol.Visible());
    EXPECT_EQ("on", mixer->lblMon.Caption());
    mixer->knbMonVol.setValue(90);
    std::tie(m1, m2) = monitor();
    EXPECT_NEAR(204, m1, 0.3);
    EXPECT_NEAR(51, m2, 0.3);

    // Back to no monitoring mutes both.
    main->optNoMon.setValue(true);
    EXPECT_FALSE(mixer->knbMonVol.Visible());
    EXPECT_EQ("off", mixer->lblMon.Caption());
    std::tie(m1, m2) = monitor();
    EXPECT_NEAR(0, m1, 0.3);
    EXPECT_NEAR(0, m2, 0.3);
}

TEST_F(MixerTest, ClosingTheMixerRunsTheExit) {
    EXPECT_EQ(0, journal.ends);
    mixer->Unload();
    EXPECT_EQ(1, journal.ends);
    EXPECT_FALSE(snd::engine(snd::EngineId::Scan).isInitialised());
}

}  // namespace
