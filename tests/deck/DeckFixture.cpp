#include "DeckFixture.h"

#include <cmath>

#include "mainwindow/frmMain.h"
#include "mixer/frmMixer.h"

std::string writeTone(const std::string& name, double seconds, int rate, double hz) {
    return writeStereoWav(name, std::lround(seconds * rate), rate, [&](long i) {
        return hz > 0 ? 0.5 * std::sin(2 * M_PI * hz * double(i) / rate) : 0.0;
    });
}

void DeckTest::SetUp() { open(); }

void DeckTest::TearDown() { close(); }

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
