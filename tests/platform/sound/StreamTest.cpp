// Streams and channels measured through the manual backend.
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/sound/ManualEngine.h"

using namespace soundtest;

namespace {
// File names by Format: a file opens only under its own name.
const char* const kExtension[] = {".wav", ".ogg", ".mp3"};
}  // namespace

TEST_F(ManualEngineTest, FrequencySetsThePlayedPitch) {
    auto& e = makeEngine();
    int ch = play(e, writeTone(dir.file("tone.wav"), {.seconds = 3.0}));
    EXPECT_EQ(e.GetFrequency(ch), 44100);  // the file's own rate after the open
    render(ms(100));
    EXPECT_NEAR(zeroCrossingHz(side(render(ms(1000)), 0)), 1000.0, 0.5);

    ASSERT_TRUE(e.SetFrequency(ch, 47628));
    EXPECT_EQ(e.GetFrequency(ch), 47628);
    render(ms(50));
    EXPECT_NEAR(zeroCrossingHz(side(render(ms(1000)), 0)), 1080.0, 0.5);
}

TEST_F(ManualEngineTest, RatesFromBrakeToScanSpeedPlayAndAdvanceTime) {
    auto& e = makeEngine();
    int s = 0;
    int ch = play(e, writeTone(dir.file("tone.wav"), {.seconds = 20.0, .hz = 200}), &s);
    struct Case {
        int hz;
        double expectHz;
    };
    for (Case c : {Case{400, 200.0 * 400 / 44100}, Case{1764, 8.0}, Case{154350, 700.0}}) {
        SCOPED_TRACE(c.hz);
        e.Stream_SetTime(s, 1000);
        e.SetFrequency(ch, c.hz);
        render(ms(20));
        int t0 = e.Stream_GetTime(s);
        auto out = side(render(ms(1000)), 0);
        EXPECT_NEAR(e.Stream_GetTime(s) - t0, 1000.0 * c.hz / 44100, 2.0);
        if (c.expectHz > 20) {
            EXPECT_NEAR(zeroCrossingHz(out), c.expectHz, c.expectHz * 0.002);
            EXPECT_NEAR(peak(out), 0.5, 0.02);
        }
    }
}

// At exactly the mix rate the file's frames are played as they are, up to the top of the band
// (21 kHz, which the converter's filter would take away), again after a seek; once the rate moves,
// the converter takes over without a step.
TEST_F(ManualEngineTest, AtTheMixRateTheFramesPlayAsTheyAre) {
    auto& e = makeEngine();
    const std::string high = writeTone(dir.file("high.wav"), {.seconds = 4.0, .hz = 21000, .amplitude = 0.5});
    SF_INFO info{};
    SNDFILE* f = sf_open(high.c_str(), SFM_READ, &info);
    std::vector<int16_t> file(static_cast<size_t>(info.frames) * 2);
    sf_readf_short(f, file.data(), info.frames);
    sf_close(f);
    auto differFrom = [&](const std::vector<int16_t>& out, long fileFrame) {
        long differ = 0;
        for (size_t i = 0; i < out.size(); ++i)
            differ += out[i] != file[static_cast<size_t>(fileFrame) * 2 + i];
        return differ;
    };
    int s = 0;
    play(e, high, &s);
    render(ms(10));  // the fade-in
    EXPECT_EQ(differFrom(render(ms(200)), ms(10)), 0);
    e.Stream_SetTime(s, 1000);
    render(ms(10));
    EXPECT_EQ(differFrom(render(ms(100)), ms(1010)), 0);
    e.Stream_Close(s);

    const int ch = play(e, writeTone(dir.file("tone.wav"), {.seconds = 4.0, .amplitude = 0.5}));
    render(ms(110));
    const int steady = largestStep(render(ms(100)), 0);
    render(ms(3) + 7);
    const size_t before = snd::manualDevice(0).captured().size() - 2;
    e.SetFrequency(ch, 47628);
    render(ms(50));
    const auto& all = snd::manualDevice(0).captured();
    const std::vector<int16_t> moved(all.begin() + static_cast<long>(before), all.end());
    // The tone's own step at the new rate: a converter that took over with an empty filter wobbles
    // for its first frames, above it.
    EXPECT_LE(largestStep(moved, 0), 1.04 * 1.08 * steady);
    EXPECT_GT(peak(side(moved, 0)), 0.49);
}

TEST_F(ManualEngineTest, VolumeAndPan) {
    auto& e = makeEngine();
    int ch = play(e, writeTone(dir.file("tone.wav"), {.seconds = 3.0}));
    struct Case {
        int volume, pan;
        double left, right;
    };
    for (Case c : {Case{255, 128, 0.5, 0.5}, Case{255, 0, 0.5, 0.0}, Case{255, 255, 0.0, 0.5},
                   Case{128, 128, 0.5 * 128 / 255, 0.5 * 128 / 255}, Case{0, 128, 0, 0},
                   Case{255, 64, 0.5, 0.5 * 64 / 127}}) {
        SCOPED_TRACE(::testing::Message() << "volume " << c.volume << " pan " << c.pan);
        e.SetVolume(ch, c.volume);
        e.SetPan(ch, c.pan);
        render(ms(10));  // the gain ramp
        auto out = render(ms(100));
        EXPECT_NEAR(peak(side(out, 0)), c.left, 0.003);
        EXPECT_NEAR(peak(side(out, 1)), c.right, 0.003);
    }
}

// A channel at volume 0 (a monitor that is off, a fader down) runs no converter; the same track
// heard on another engine shows where it must stand after every transport action.
TEST_F(ManualEngineTest, AChannelThatCannotBeHeardKeepsItsPlaceWithoutItsConverter) {
    auto& heard = makeEngine(1);
    auto& quiet = makeEngine(0);
    const std::string path = writeTone(dir.file("tone.wav"), {.seconds = 6.0});
    int sh = 0, sq = 0;
    const int chh = play(heard, path, &sh, true);
    const int chq = play(quiet, path, &sq, true);
    quiet.SetVolume(chq, 0);
    using Act = std::function<void(snd::SoundEngine&, int stream, int channel)>;
    auto both = [&](const Act& act) {
        act(heard, sh, chh);
        act(quiet, sq, chq);
    };
    both([](snd::SoundEngine& e, int, int ch) { e.SetPaused(ch, false); });
    struct Step {
        const char* name;
        Act act;
        int renderMs;
    };
    const Step steps[] = {
        {"playing", [](snd::SoundEngine&, int, int) {}, 500},
        {"+8 %", [](snd::SoundEngine& e, int, int ch) { e.SetFrequency(ch, 47628); }, 300},
        {"-3 %", [](snd::SoundEngine& e, int, int ch) { e.SetFrequency(ch, 42777); }, 300},
        {"pause (its fade plays on)", [](snd::SoundEngine& e, int, int ch) { e.SetPaused(ch, true); }, 50},
        {"resume", [](snd::SoundEngine& e, int, int ch) { e.SetPaused(ch, false); }, 200},
        {"seek", [](snd::SoundEngine& e, int s, int) { e.Stream_SetTime(s, 3000); }, 200},
        {"to the end", [](snd::SoundEngine& e, int s, int) { e.Stream_SetTime(s, 5900); }, 300},
        {"back from the end", [](snd::SoundEngine& e, int s, int) { e.Stream_SetTime(s, 1000); }, 200},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const int64_t converted = quiet.convertedFrames();
        both(step.act);
        for (int done = 0; done < ms(step.renderMs); done += 256) {  // in the device's periods
            render(256, 0);
            render(256, 1);
        }
        EXPECT_NEAR(quiet.Stream_GetTime(sq), heard.Stream_GetTime(sh), 1);
        EXPECT_EQ(quiet.convertedFrames(), converted);
    }
    EXPECT_GT(heard.Stream_GetTime(sh), 1150);
    EXPECT_GT(heard.convertedFrames(), ms(1500));
    // An effect keeps a state of what it plays, so a channel with one goes on converting.
    const int64_t converted = quiet.convertedFrames();
    int s = 0;
    const int withFx = play(quiet, path, &s, true);
    quiet.FX_Enable(withFx, snd::kFxEcho);
    quiet.SetVolume(withFx, 0);
    quiet.SetPaused(withFx, false);
    render(ms(100), 0);
    EXPECT_GE(quiet.convertedFrames() - converted, ms(100));
}

// When its volume rises again the channel comes in from silence without a click, in step with
// the same track heard all along (a monitor chosen while the deck plays): after a silence longer
// than the stream's read-ahead, whose frames were not decoded meanwhile, after one within it, and
// after one shorter than what its converter had read ahead.
TEST_F(ManualEngineTest, AChannelHeardAgainFadesInInStep) {
    const std::string path = writeTone(dir.file("tone.wav"), {.seconds = 8.0, .amplitude = 16000.0 / 32768});
    for (const int silentMs : {5000, 1000, 6}) {
        SCOPED_TRACE(silentMs);
        auto& heard = makeEngine(1);
        auto& quiet = makeEngine(0);
        int sh = 0, sq = 0;
        const int chh = play(heard, path, &sh);
        const int chq = play(quiet, path, &sq);
        for (snd::SoundEngine* e : {&heard, &quiet}) e->SetFrequency(e == &heard ? chh : chq, 45423);
        auto periods = [&](int frames) {
            for (int done = 0; done < frames; done += 256) {
                render(256, 0);
                render(256, 1);
            }
        };
        periods(ms(300));
        quiet.SetVolume(chq, 0);
        const int64_t decoded = quiet.decodedFrames(sq);
        periods(ms(silentMs));
        // At most what the read-ahead had room for (1.5 s).
        EXPECT_LE(quiet.decodedFrames(sq) - decoded, ms(1500));
        snd::manualDevice(0).clearCaptured();
        snd::manualDevice(1).clearCaptured();
        quiet.SetVolume(chq, 255);
        periods(ms(100));
        const auto& q = snd::manualDevice(0).captured();
        const auto& h = snd::manualDevice(1).captured();
        EXPECT_LE(largestStep(q, 0), 1.3 * largestStep(h, 0));
        EXPECT_LE(largestStep(q, 1), 1.3 * largestStep(h, 1));
        int apart = 0;
        for (size_t i = 2 * static_cast<size_t>(ms(50)); i < q.size(); ++i)
            apart = std::max(apart, std::abs(q[i] - h[i]));
        EXPECT_LT(apart, 3000);  // a tenth of a period of the 1 kHz tone apart at most
        EXPECT_GT(peak(side(q, 0)), 0.45);
        EXPECT_EQ(quiet.Stream_GetTime(sq), heard.Stream_GetTime(sh));
        quiet.Close();
        heard.Close();
    }
}

// The waveform's scan plays at 3.5 times the rate on an engine whose final copy is off: nothing
// is heard and only its levels are read, so it decimates before its converter. What it reads, 10 ms
// apart as the deck samples it, stays what the converter alone reads on an engine that is heard,
// in the band's top, on noise and on hi-hats that lie mostly above it, before and after a seek.
TEST_F(ManualEngineTest, AScanThatIsNotHeardReadsTheLevelsOfTheConverterAlone) {
    struct Material {
        const char* name;
        int rate;
        std::function<void(long, float*)> frame;
    };
    uint32_t seed = 7;
    auto noise = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<double>(seed >> 8) / 8388608.0 - 1.0);
    };
    // Hi-hats: noise through a second-order high pass at 6 kHz, 30 ms of every 120 ms.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    auto hiHat = [&](long f, float* out) {
        const double w = 2 * std::acos(-1.0) * 6000.0 / 44100.0, alpha = std::sin(w) / std::sqrt(2.0);
        const double c = std::cos(w), a0 = 1 + alpha, x = noise();
        const double y =
            ((1 + c) / 2 * x - (1 + c) * x1 + (1 + c) / 2 * x2 + 2 * c * y1 - (1 - alpha) * y2) / a0;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        out[0] = out[1] = (f % 5292 < 1323) ? static_cast<float>(0.8 * y) : 0.0f;
    };
    const double pi = std::acos(-1.0);
    const Material materials[] = {
        {"5.5 kHz tone", 44100,
         [&](long f, float* out) {
             out[0] = static_cast<float>(0.6 * std::sin(2 * pi * 5500.0 * f / 44100));
             out[1] = 0.5f * out[0];
         }},
        {"white noise", 44100,
         [&](long, float* out) {
             out[0] = 0.3f * noise();
             out[1] = 0.3f * noise();
         }},
        {"hi-hats", 44100, hiHat},
        {"200 Hz at 48 kHz", 48000,
         [&](long f, float* out) {
             out[0] = out[1] = static_cast<float>(0.7 * std::sin(2 * pi * 200.0 * f / 48000));
         }},
    };
    for (const Material& m : materials) {
        SCOPED_TRACE(m.name);
        const std::string path = dir.file(std::string(m.name) + ".wav");
        ASSERT_TRUE(writeSound(path, {.rate = m.rate}, 8L * m.rate, m.frame));
        auto& heard = makeEngine(1);
        auto& scan = makeEngine(0);
        scan.DSP_SetActive(scan.DSP_GetClipAndCopyUnit(), false);
        int sh = 0, ss = 0;
        const int chh = play(heard, path, &sh, true, 0x20000);
        const int chs = play(scan, path, &ss, true, 0x20000);
        for (snd::SoundEngine* e : {&heard, &scan}) {
            const int ch = e == &heard ? chh : chs;
            e->SetFrequency(ch, static_cast<int>(std::lround(e->GetFrequency(ch) * 3.5)));
            e->SetPaused(ch, false);
        }
        double worst = 0;
        for (int read = 0; read < 150; ++read) {
            if (read == 80) {  // a seek, as a late tick of the build asks for
                heard.Stream_SetTime(sh, 3000);
                scan.Stream_SetTime(ss, 3000);
            }
            render(441, 1);
            render(441, 0);
            float lh[2], ls[2];
            heard.GetCurrentLevels(chh, &lh[0], &lh[1]);
            scan.GetCurrentLevels(chs, &ls[0], &ls[1]);
            if (read % 80 < 3) continue;  // the converters' start
            for (int k = 0; k < 2; ++k)
                if (lh[k] > 0.01f)
                    worst = std::max(worst, std::fabs(20.0 * std::log10(static_cast<double>(ls[k] / lh[k]))));
            ASSERT_NEAR(scan.Stream_GetTime(ss), heard.Stream_GetTime(sh), 1) << "read " << read;
        }
        EXPECT_LT(worst, 0.1);
        EXPECT_EQ(heard.decimatedFrames(), 0);
        EXPECT_GT(scan.decimatedFrames(), 150L * 441 * 3);
        scan.Close();
        heard.Close();
    }
}

// The time a channel reports is the time heard, within a millisecond, through a copy at pitch 0, a
// jump to +8 % (the converter takes over), a pause, a resume and a seek. The file says on its left
// side which frame it is (a sawtooth of half-second teeth) over a constant right side, so every
// frame played tells which frame of the file it stands for, whatever the gain.
TEST_F(ManualEngineTest, TheTimeReportedIsTheTimeHeard) {
    constexpr long kTooth = 22050;
    const std::string path = dir.file("saw.wav");
    ASSERT_TRUE(writeSound(path, {}, 44100L * 8, [](long f, float* out) {
        out[0] = static_cast<float>(-0.9 + 1.8 * static_cast<double>(f % kTooth) / kTooth);
        out[1] = 0.5f;
    }));
    auto& e = makeEngine();
    int s = 0;
    const int ch = play(e, path, &s);
    struct Step {
        const char* name;
        std::function<void()> act;
        int renderMs;
    };
    const Step steps[] = {
        {"pitch 0", [] {}, 300},
        {"+8 %", [&] { e.SetFrequency(ch, 47628); }, 300},
        {"pause", [&] { e.SetPaused(ch, true); }, 100},
        {"resume", [&] { e.SetPaused(ch, false); }, 300},
        {"seek", [&] { e.Stream_SetTime(s, 5000); }, 300},
    };
    int checked = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        for (int done = 0; done < ms(step.renderMs); done += 256) {
            const auto out = render(256);
            const int reported = e.Stream_GetTime(s);
            const double l = out[out.size() - 2] / 32768.0, r = out[out.size() - 1] / 32768.0;
            if (r < 0.2) continue;  // silent, or too far down a fade to read
            const double inTooth = (l / r * 0.5 + 0.9) / 1.8 * kTooth;
            if (inTooth < 300 || inTooth > kTooth - 300) continue;  // the converter rings at a tooth's edge
            // The tooth the report points at; then the frame heard last, and the frame after it.
            const double near = reported * 44.1;
            const double tooth = std::round((near - inTooth) / kTooth);
            const double heardMs = (tooth * kTooth + inTooth + 1) / 44.1;
            // The report is whole milliseconds, cut: the time itself lies in [reported, reported + 1).
            EXPECT_GE(heardMs, reported - 1.0) << "at " << done;
            EXPECT_LT(heardMs, reported + 2.0) << "at " << done;
            ++checked;
        }
    }
    EXPECT_GT(checked, 200);
}

TEST_F(ManualEngineTest, SeekIsMillisecondExact) {
    auto& e = makeEngine();
    struct Case {
        Format format;
        const char* name;
    };
    for (Case c :
         {Case{Format::Wav, "click.wav"}, Case{Format::Ogg, "click.ogg"}, Case{Format::Mp3, "click.mp3"}}) {
        SCOPED_TRACE(c.name);
        std::string path = writeTone(dir.file(c.name), {.seconds = 12.0, .clickAtMs = 10000}, c.format);
        int s = 0;
        int ch = play(e, path, &s, true);
        // A read after a set gives the new time, also while paused and before anything plays.
        for (int t : {1, 999, 12345 % 11000, 9000}) {
            ASSERT_TRUE(e.Stream_SetTime(s, t));
            EXPECT_EQ(e.Stream_GetTime(s), t);
        }
        render(ms(5));
        EXPECT_EQ(e.Stream_GetTime(s), 9000);  // paused: time stands
        e.SetPaused(ch, false);
        auto out = side(render(ms(1500)), 0);
        long at = firstAbove(out, 0.3);
        EXPECT_NEAR(at, ms(1000), 44) << "click heard " << at << " frames after the seek";
        e.Stream_Close(s);
    }
}

TEST_F(ManualEngineTest, SeekWhilePlayingIsHeardInTheNextBlock) {
    auto& e = makeEngine();
    int s = 0;
    play(e, writeTone(dir.file("click.wav"), {.seconds = 12.0, .clickAtMs = 10000}), &s);
    render(ms(500));
    e.Stream_SetTime(s, 9990);
    auto out = side(render(ms(100)), 0);
    EXPECT_NEAR(firstAbove(out, 0.3), ms(10), 2);
}

TEST_F(ManualEngineTest, LengthOfEachFormat) {
    auto& e = makeEngine();
    struct Case {
        std::string path;
        int lengthMs;
    };
    std::vector<Case> cases = {
        {writeTone(dir.file("a.wav"), {.seconds = 2.5}), 2500},
        {writeTone(dir.file("b.wav"), {.seconds = 1.0, .rate = 48000, .channels = 1}), 1000},
        {writeTone(dir.file("c.ogg"), {.seconds = 3.25}, Format::Ogg), 3250},
        {writeTone(dir.file("d.mp3"), {.seconds = 4.0}, Format::Mp3), 4000},
        {writeSilentMp2(dir.file("e.mp2"), 100), 100 * 1152 * 1000 / 44100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        for (unsigned mode : {0x130u, 0x20000u, kOutputMode}) {
            int s = e.Stream_Open(c.path, mode, -1, 0);
            EXPECT_EQ(e.Stream_GetLengthMs(s), c.lengthMs);
            e.Stream_Close(s);
        }
    }
}

TEST_F(ManualEngineTest, EachFormatPlaysItsTone) {
    auto& e = makeEngine();
    for (Format f : {Format::Wav, Format::Ogg, Format::Mp3}) {
        std::string path =
            writeTone(dir.file("t" + std::to_string(static_cast<int>(f)) + kExtension[static_cast<int>(f)]),
                      {.seconds = 2.0}, f);
        int s = 0;
        play(e, path, &s);
        render(ms(200));
        auto out = side(render(ms(500)), 1);
        EXPECT_NEAR(zeroCrossingHz(out), 1000.0, 1.0);
        EXPECT_NEAR(peak(out), 0.5, 0.05);
        e.Stream_Close(s);
    }
}

TEST_F(ManualEngineTest, MonoModeMixesDownToBothSides) {
    auto& e = makeEngine();
    std::string path = writeTone(dir.file("left.wav"), {.seconds = 2.0, .rightSilent = true});
    int ch = play(e, path, nullptr, false, kAnalysisMode);
    render(ms(50));
    auto out = render(ms(200));
    EXPECT_NEAR(peak(side(out, 0)), 0.25, 0.003);
    EXPECT_NEAR(peak(side(out, 1)), 0.25, 0.003);

    int stereo = play(e, path, nullptr, false, kOutputMode);  // the same file without the mono bit
    e.SetVolume(ch, 0);
    render(ms(50));
    out = render(ms(200));
    EXPECT_NEAR(peak(side(out, 0)), 0.5, 0.003);
    EXPECT_LT(peak(side(out, 1)), 0.001);
    (void)stereo;
}

TEST_F(ManualEngineTest, PlaysToItsEndAndStopsThere) {
    auto& e = makeEngine();
    int s = 0;
    int ch = play(e, writeTone(dir.file("short.wav"), {.seconds = 0.5}), &s);
    auto out = side(render(ms(800)), 0);
    EXPECT_EQ(e.Stream_GetTime(s), 500);
    EXPECT_GT(peak(std::vector<float>(out.begin() + ms(400), out.begin() + ms(490))), 0.4);
    EXPECT_LT(peak(std::vector<float>(out.begin() + ms(501), out.end())), 0.001);
    // Back from the end it plays again.
    e.Stream_SetTime(s, 100);
    EXPECT_GT(peak(side(render(ms(100)), 0)), 0.4);
    EXPECT_NE(e.GetFrequency(ch), 0);
}

TEST_F(ManualEngineTest, StopEndsTheChannelAndRewinds) {
    auto& e = makeEngine();
    int s = 0;
    int ch = play(e, writeTone(dir.file("tone.wav"), {.seconds = 3.0}), &s);
    render(ms(700));
    EXPECT_EQ(e.Stream_GetTime(s), 700);
    ASSERT_TRUE(e.Stream_Stop(s));
    EXPECT_EQ(e.Stream_GetTime(s), 0);
    EXPECT_FALSE(e.SetPaused(ch, false));  // the old channel is gone
    auto faded = side(render(ms(50)), 0);  // after a fade of 5 ms
    EXPECT_LT(peak(std::vector<float>(faded.begin() + ms(5) + 1, faded.end())), 0.001);
    int again = e.Stream_PlayEx(-1, s, 0, false);
    EXPECT_NE(again, 0);
    EXPECT_GT(peak(side(render(ms(50)), 0)), 0.4);
}

TEST_F(ManualEngineTest, BadFilesGiveNoStream) {
    auto& e = makeEngine();
    std::string random(20000, '\0');
    for (size_t i = 0; i < random.size(); ++i) random[i] = static_cast<char>((i * 2654435761u) >> 13);
    std::string riffOnly = std::string("RIFF\x24\0\0\0WAVEfmt ", 16);
    for (const std::string& path :
         {dir.file("missing.mp3"), writeBytes(dir.file("empty.wav"), ""),
          writeBytes(dir.file("text.mp3"), "hello"), writeBytes(dir.file("noise.ogg"), random),
          writeBytes(dir.file("header.wav"), riffOnly), dir.file("."), std::string()}) {
        SCOPED_TRACE(path);
        int s = e.Stream_Open(path, kOutputMode, -1, 0);
        EXPECT_EQ(s, 0);
        EXPECT_EQ(e.Stream_GetLengthMs(s), 0);
        EXPECT_EQ(e.Stream_PlayEx(-1, s, 0, true), 0);
    }
    render(ms(10));
}

TEST_F(ManualEngineTest, TruncatedFilePlaysWhatItHasAndEnds) {
    auto& e = makeEngine();
    std::string full = writeTone(dir.file("full.mp3"), {.seconds = 5.0}, Format::Mp3);
    std::string bytes;
    {
        std::ifstream in(full, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    int s = 0;
    play(e, writeBytes(dir.file("cut.mp3"), bytes.substr(0, bytes.size() / 3)), &s);
    render(ms(6000));
    EXPECT_EQ(e.Stream_GetTime(s), e.Stream_GetLengthMs(s));
}

TEST_F(ManualEngineTest, BadHandlesAreHarmless) {
    auto& a = makeEngine();
    auto& b = makeEngine();
    int s = 0;
    int ch = play(a, writeTone(dir.file("tone.wav"), {.seconds = 2.0}), &s);
    int fft = a.DSP_GetFFTUnit();
    float l = 1, r = 1;
    // Handle 0, a handle of the other instance, and a kind mismatch.
    for (snd::SoundEngine* e : {&a, &b}) {
        int foreignStream = e == &b ? s : 0, foreignChannel = e == &b ? ch : 0;
        for (int h : {0, foreignStream, foreignChannel, 12345, -1}) {
            if (e == &a && h != 0 && h != 12345 && h != -1) continue;
            SCOPED_TRACE(h);
            EXPECT_EQ(e->Stream_GetTime(h), 0);
            EXPECT_EQ(e->Stream_GetLengthMs(h), 0);
            EXPECT_FALSE(e->Stream_SetTime(h, 100));
            EXPECT_FALSE(e->Stream_Stop(h));
            EXPECT_FALSE(e->Stream_Close(h));
            EXPECT_EQ(e->Stream_PlayEx(-1, h, 0, true), 0);
            EXPECT_FALSE(e->SetPaused(h, false));
            EXPECT_FALSE(e->SetVolume(h, 10));
            EXPECT_FALSE(e->SetPan(h, 10));
            EXPECT_FALSE(e->SetFrequency(h, 1000));
            EXPECT_EQ(e->GetFrequency(h), 0);
            EXPECT_FALSE(e->GetCurrentLevels(h, &l, &r));
            EXPECT_EQ(l, 0.0f);
            EXPECT_FALSE(e->DSP_SetActive(h, true));
            EXPECT_FALSE(e->DSP_Free(h));
            EXPECT_EQ(e->FX_Enable(h, 7), 0);
            EXPECT_FALSE(e->FX_Disable(h));
            EXPECT_FALSE(e->FX_SetParamEQ(h, 80, 18, 0));
            EXPECT_FALSE(e->FX_SetEcho(h, 0, 0, 0, 0, 0));
        }
    }
    EXPECT_FALSE(b.DSP_SetActive(fft, true));
    EXPECT_FALSE(a.Stream_GetTime(ch));  // a channel is not a stream
    // Closed: stale.
    a.Stream_Close(s);
    EXPECT_EQ(a.Stream_GetLengthMs(s), 0);
    EXPECT_FALSE(a.SetVolume(ch, 10));
    // After Close and a new Init, old handles are stale too.
    int s2 = 0;
    play(a, writeTone(dir.file("tone2.wav"), {.seconds = 2.0}), &s2);
    a.Close();
    EXPECT_EQ(a.Stream_GetLengthMs(s2), 0);
    a.Init(44100, 32, 10);
    EXPECT_EQ(a.Stream_GetLengthMs(s2), 0);
    EXPECT_FALSE(a.DSP_SetActive(fft, true));
    render(ms(10));
}

TEST_F(ManualEngineTest, NothingWorksBeforeInit) {
    snd::SoundEngine e;
    EXPECT_EQ(e.Stream_Open(writeTone(dir.file("tone.wav"), {.seconds = 1.0}), kOutputMode, -1, 0), 0);
    EXPECT_EQ(e.DSP_GetFFTUnit(), 0);
    EXPECT_NE(e.DSP_GetSpectrum(), nullptr);
    EXPECT_EQ(e.GetNumDrivers(), 2);
    EXPECT_EQ(e.GetDriverName(1), "Manual device 2");
    EXPECT_EQ(e.GetDriverName(2), "");
    e.Close();
}
