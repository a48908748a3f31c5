// What a DJ hears at every transport action: no clicks at pause, resume, stop, seek or a rate
// jump, level readings that hold the true peak, and the new place heard at once after a seek.
#include <functional>

#include "platform/sound/ManualEngine.h"

using namespace soundtest;

namespace {
constexpr double kAmplitude = 16000.0 / 32768.0;  // a 1 kHz tone at 16,000
}  // namespace

TEST_F(ManualEngineTest, TransportActionsNeverStepFurtherThanTheTone) {
    auto& e = makeEngine();
    const std::string path = writeTone(dir.file("tone.wav"), {.seconds = 8.0, .amplitude = kAmplitude});
    struct Case {
        const char* name;
        double rate;  // the fastest rate the case plays at, for the steady step it may take
        std::function<void(int stream, int channel)> act;
    };
    const Case cases[] = {
        {"pause", 1.0, [&](int, int ch) { e.SetPaused(ch, true); }},
        {"resume", 1.0,
         [&](int, int ch) {
             e.SetPaused(ch, true);
             render(ms(50));
             e.SetPaused(ch, false);
         }},
        {"stop", 1.0, [&](int s, int) { e.Stream_Stop(s); }},
        {"seek", 1.0, [&](int s, int) { e.Stream_SetTime(s, 3217); }},
        {"seek twice within the fade", 1.0,
         [&](int s, int) {
             e.Stream_SetTime(s, 3217);
             render(ms(2));
             e.Stream_SetTime(s, 1111);
         }},
        {"seek while fading in", 1.0,
         [&](int s, int ch) {
             e.SetPaused(ch, true);
             render(ms(20));
             e.SetPaused(ch, false);
             render(ms(2));
             e.Stream_SetTime(s, 4321);
         }},
        {"rate +8 %", 1.08, [&](int, int ch) { e.SetFrequency(ch, 47628); }},
        {"rate -8 % and back", 1.0,
         [&](int, int ch) {
             e.SetFrequency(ch, 40572);
             render(ms(1));
             e.SetFrequency(ch, 44100);
         }},
    };
    int s = 0;
    int ch = play(e, path, &s);
    render(ms(100));
    const int steady = largestStep(render(ms(200)), 0);
    EXPECT_NEAR(steady, 16000 * 2 * 3.14159 * 1000 / 44100, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e.Stream_Stop(s);
        ch = e.Stream_PlayEx(-1, s, 0, false);
        e.SetFrequency(ch, 44100);
        e.Stream_SetTime(s, 1000);
        render(ms(100) + 11);  // the action comes at a crest of the wave
        // From the last frame before the action: a cut shows between it and the next one.
        const size_t before = snd::manualDevice(0).captured().size() - 2;
        c.act(s, ch);
        render(ms(100));
        const auto& all = snd::manualDevice(0).captured();
        const std::vector<int16_t> heard(all.begin() + static_cast<long>(before), all.end());
        EXPECT_LE(largestStep(heard, 0), 1.3 * steady * c.rate);
        EXPECT_LE(largestStep(heard, 1), 1.3 * steady * c.rate);
    }
}

TEST_F(ManualEngineTest, PauseFadesOutWithinFiveMillisecondsAndTimeThenStands) {
    auto& e = makeEngine();
    int s = 0;
    int ch = play(e, writeTone(dir.file("tone.wav"), {.seconds = 4.0, .amplitude = kAmplitude}), &s);
    render(ms(500));
    e.SetPaused(ch, true);
    auto out = side(render(ms(50)), 0);
    EXPECT_GT(peak(std::vector<float>(out.begin(), out.begin() + ms(2))), 0.2);
    EXPECT_EQ(peak(std::vector<float>(out.begin() + ms(5) + 1, out.end())), 0.0);
    // During its fade the channel plays on: the time stands 5 ms past the pause.
    const int stood = e.Stream_GetTime(s);
    EXPECT_NEAR(stood, 505, 1);
    render(ms(50));
    EXPECT_EQ(e.Stream_GetTime(s), stood);
}

TEST_F(ManualEngineTest, FirstSoundAfterASeekComesWithinTenMilliseconds) {
    auto& e = makeEngine();
    for (Format f : {Format::Wav, Format::Ogg, Format::Mp3}) {
        SCOPED_TRACE(static_cast<int>(f));
        const std::string path = writeTone(dir.file("late" + std::string(f == Format::Wav   ? ".wav"
                                                                         : f == Format::Ogg ? ".ogg"
                                                                                            : ".mp3")),
                                           {.seconds = 6.0, .amplitude = 0.5, .silentUntilMs = 3000}, f);
        int s = 0;
        play(e, path, &s);
        render(ms(300));
        e.Stream_SetTime(s, 4000);
        auto out = side(render(ms(50)), 0);
        const long first = firstAbove(out, 0.4);
        EXPECT_GE(first, 0) << peak(out);
        EXPECT_LT(first, ms(10));
        e.Stream_Close(s);
    }
}

// As a deck's output reads, and as its meters read the analysis engine (fast converter, mono
// mix-down), at pitch 0 and at +3 %.
TEST_F(ManualEngineTest, LevelsHoldThePeakSinceTheLastReading) {
    const std::string bass = writeTone(dir.file("bass.wav"), {.seconds = 3.0, .hz = 50, .amplitude = 0.8});
    for (const bool analysis : {false, true}) {
        for (const int hz : {44100, 45423}) {
            SCOPED_TRACE(testing::Message() << (analysis ? "analysis " : "output ") << hz);
            auto& e = makeEngine();
            e.useLightResampler(analysis);
            int ch = play(e, bass, nullptr, false, analysis ? kAnalysisMode : kOutputMode);
            e.SetFrequency(ch, hz);
            render(ms(100));
            float l = 0, r = 0;
            e.GetCurrentLevels(ch, &l, &r);
            // The meters read every 35 ms while the device takes its periods of a few milliseconds.
            for (int read = 0; read < 20; ++read) {
                SCOPED_TRACE(read);
                for (int done = 0; done < ms(35); done += 128) render(std::min(128, ms(35) - done));
                EXPECT_TRUE(e.GetCurrentLevels(ch, &l, nullptr));
                EXPECT_TRUE(e.GetCurrentLevels(ch, nullptr, &r));  // each side holds its own peak
                EXPECT_GE(l, 0.78f);
                EXPECT_LE(l, 0.82f);
                EXPECT_GE(r, 0.78f);
                EXPECT_LE(r, 0.82f);
            }
            // A reading with nothing mixed since the last gives the last one again.
            e.GetCurrentLevels(ch, &l, &r);
            EXPECT_NEAR(l, 0.8, 0.02);
            e.Close();
        }
    }
}

TEST_F(ManualEngineTest, LevelsFollowWhatTheChannelPlayed) {
    auto& e = makeEngine();
    int ch = play(e, writeTone(dir.file("tone.wav"), {.seconds = 2.0, .amplitude = 0.8}));
    float l = -1, r = -1;
    render(ms(100));
    ASSERT_TRUE(e.GetCurrentLevels(ch, &l, &r));
    EXPECT_NEAR(l, 0.8, 0.01);
    EXPECT_NEAR(r, 0.8, 0.01);
    e.SetPan(ch, 0);
    render(ms(20));
    e.GetCurrentLevels(ch, &l, &r);  // still holds what the right side played before the pan
    render(ms(20));
    e.GetCurrentLevels(ch, &l, &r);
    EXPECT_NEAR(l, 0.8, 0.01);
    EXPECT_EQ(r, 0.0f);
    e.SetPaused(ch, true);
    render(ms(20));
    e.GetCurrentLevels(ch, &l, &r);
    EXPECT_GT(l, 0.0f);  // the fade out
    render(ms(20));
    e.GetCurrentLevels(ch, &l, &r);
    EXPECT_EQ(l, 0.0f);
    e.GetCurrentLevels(ch, &l, &r);
    EXPECT_EQ(l, 0.0f);
}

TEST_F(ManualEngineTest, EffectsComeAndGoWithoutAStepOrABurst) {
    auto& e = makeEngine();
    const std::string path = writeTone(dir.file("tone.wav"), {.seconds = 20.0, .amplitude = kAmplitude});
    struct Effect {
        const char* name;
        int type;
        std::function<void(int id, bool on)> set;
    };
    const Effect effects[] = {
        {"eq", snd::kFxParamEq, [&](int id, bool on) { e.FX_SetParamEQ(id, 1000, 18, on ? 6 : 0); }},
        {"flanger", snd::kFxFlanger,
         [&](int id, bool on) {
             if (on)
                 e.FX_SetFlanger(id, 100, 100, 50, 0.2f, 1, 4, 0);
             else
                 e.FX_SetFlanger(id, 0, 0, 0, 0, 0, 0, 2);
         }},
        {"echo", snd::kFxEcho,
         [&](int id, bool on) {
             if (on)
                 e.FX_SetEcho(id, 50, 15, 150, 150, 1);
             else
                 e.FX_SetEcho(id, 0, 0, 0, 0, 0);
         }},
        {"reverb", snd::kFxReverb,
         [&](int id, bool on) {
             if (on)
                 e.FX_SetWavesReverb(id, 0, -10, 2551, 0.15f);
             else
                 e.FX_SetWavesReverb(id, 0, -96, 0.001f, 0.001f);
         }},
    };
    // How a change goes: the rack's Apply box (the effect's own setting), or the effect taken off or
    // put on the playing channel.
    enum How { ApplyOff, ApplyOn, Disable, Enable };
    for (const Effect& fx : effects) {
        for (How how : {ApplyOff, ApplyOn, Disable, Enable}) {
            SCOPED_TRACE(::testing::Message() << fx.name << " " << how);
            int s = 0;
            const int ch = play(e, path, &s, true);
            int id = e.FX_Enable(ch, fx.type);
            fx.set(id, how != ApplyOn);
            e.SetPaused(ch, false);
            render(ms(3000));
            // The same effect left on, and the tone alone: what the change may reach.
            const auto on = how == ApplyOn ? std::vector<int16_t>{} : render(ms(1000));
            if (how == ApplyOn) fx.set(id, true), render(ms(3000));
            const auto steadyOn = render(ms(1000));
            const int allowed = static_cast<int>(1.3 * std::max(largestStep(steadyOn, 0), 2280));
            const double loudest = 1.3 * std::max(peak(side(steadyOn, 0)), kAmplitude);
            if (how == ApplyOn) {  // back to neutral for a start from the effect off
                fx.set(id, false);
                render(ms(3000));
            }
            render(11);
            const size_t before = snd::manualDevice(0).captured().size() - 2;
            switch (how) {
                case ApplyOff:
                    fx.set(id, false);
                    break;
                case ApplyOn:
                    fx.set(id, true);
                    break;
                case Disable:
                    e.FX_Disable(ch);
                    break;
                case Enable:
                    e.FX_Disable(ch);
                    render(ms(500));
                    e.SetPaused(ch, true);
                    id = e.FX_Enable(ch, fx.type);
                    fx.set(id, true);
                    e.SetPaused(ch, false);
                    break;
            }
            render(ms(1000));
            const auto& all = snd::manualDevice(0).captured();
            const std::vector<int16_t> heard(all.begin() + static_cast<long>(before), all.end());
            EXPECT_LE(largestStep(heard, 0), allowed);
            EXPECT_LE(peak(side(heard, 0)), loudest);
            e.Stream_Close(s);
            snd::manualDevice(0).clearCaptured();
            (void)on;
        }
    }
}
