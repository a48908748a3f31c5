#include "DeckFixture.h"

#include "mainwindow/frmMain.h"
#include "mixer/frmMixer.h"

void DeckTest::SetUp() {
    ASSERT_NO_FATAL_FAILURE(setUp());
    loadWindows();
}

void DeckTest::TearDown() { tearDown(); }

std::array<int, 3> DeckTest::rates1() {
    return {out1().GetFrequency(Access::channelA(deck1())), mon().GetFrequency(Access::channelMon(deck1())),
            ana1().GetFrequency(Access::channelB(deck1()))};
}

std::array<int, 3> DeckTest::times1() {
    return {out1().Stream_GetTime(deck1().streams().outStream()),
            mon().Stream_GetTime(Access::streamMon(deck1())),
            ana1().Stream_GetTime(deck1().streams().anaStream())};
}

void DeckTest::seek1(int ms) {
    out1().Stream_SetTime(deck1().streams().outStream(), ms);
    mon().Stream_SetTime(Access::streamMon(deck1()), ms);
    ana1().Stream_SetTime(deck1().streams().anaStream(), ms);
}
