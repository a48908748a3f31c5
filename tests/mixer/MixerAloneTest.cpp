// The mixer alone, with fakes of the decks' and the main window's ports: its start values, its
// time boxes, and what it asks of the other windows when it closes.
#include <gtest/gtest.h>

#include "support/MixerSet.h"

namespace {

class MixerAloneTest : public testwin::MixerAloneTest {
  protected:
    void SetUp() override {
        testwin::MixerAloneTest::SetUp();
        buildWindows();
    }
};

TEST_F(MixerAloneTest, StartValues) {
    EXPECT_EQ(200, mixer->sldUpFaderCh1.value());
    EXPECT_EQ(200, mixer->sldUpFaderCh2.value());
    EXPECT_EQ(0, mixer->sldXFader.value());
    EXPECT_EQ(75, mixer->knbMasterVol.value());
    EXPECT_EQ(50, mixer->knbMonVol.value());
    EXPECT_EQ("1         2", mixer->lblMon12.Caption());
    EXPECT_EQ(0, mixer->chkAutoMix.Value());
    EXPECT_EQ(0, mixer->chkLockBPM1.Value());
    EXPECT_EQ(0, mixer->chkLockBPM2.Value());
}

TEST_F(MixerAloneTest, TimeBoxesGiveMilliseconds) {
    EXPECT_EQ(5000, mixer->getFadeTime());
    EXPECT_EQ(5000, mixer->getOverlapTime());
    struct Row {
        const char* text;
        int ms;
    } rows[] = {{"100", 100000}, {"0", 0},      {"2.5", 2000},        {"5.5", 6000},
                {"", 1000},      {"abc", 1000}, {"99999999999", 1000}};
    for (const Row& r : rows) {
        mixer->txtFadeSpeed.setText(r.text);
        EXPECT_EQ(r.ms, mixer->getFadeTime()) << r.text;
    }
}

// Closing the mixer ends the program: it asks the main window's port for the exit.
TEST_F(MixerAloneTest, ClosingTheMixerAsksTheMainWindowToExit) {
    mixer->Unload();
    EXPECT_EQ(mainPort.calls, std::vector<std::string>{"exitProgram"});
}

}  // namespace
