#pragma once
// A test fixture: engines on the manual backend's devices, rendered on demand.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/sound/ChannelEffect.h"  // the effect type numbers FX_Enable takes
#include "platform/sound/Devices.h"
#include "platform/sound/SoundEngine.h"
#include "platform/sound/SoundFixtures.h"

namespace soundtest {

constexpr unsigned kOutputMode = 0x1A0050;  // what a deck opens its output stream with
constexpr unsigned kAnalysisMode = 0x20130;

class ManualEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        snd::useManualBackend(2);
        snd::manualDevice(0).clearCaptured();
        snd::manualDevice(1).clearCaptured();
    }
    // An initialised engine on manual device `device`.
    snd::SoundEngine& makeEngine(int device = 0) {
        m_engines.push_back(std::make_unique<snd::SoundEngine>());
        snd::SoundEngine& e = *m_engines.back();
        e.SetBufferSize(1);
        e.SetDriver(device);
        EXPECT_TRUE(e.Init(44100, 32, 10));
        return e;
    }
    static std::vector<int16_t> render(int frames, int device = 0) {
        return snd::manualDevice(device).render(frames);
    }
    static int ms(int milliseconds) { return milliseconds * 441 / 10; }

    // Opens `path` and gives its channel, playing (or paused).
    static int play(snd::SoundEngine& e, const std::string& path, int* stream = nullptr, bool paused = false,
                    unsigned mode = kOutputMode) {
        int s = e.Stream_Open(path, mode, -1, 0);
        EXPECT_NE(s, 0) << path;
        int ch = e.Stream_PlayEx(-1, s, 0, true);
        EXPECT_NE(ch, 0);
        if (!paused) e.SetPaused(ch, false);
        if (stream) *stream = s;
        return ch;
    }

    TempDir dir;
    std::vector<std::unique_ptr<snd::SoundEngine>> m_engines;
};

}  // namespace soundtest
