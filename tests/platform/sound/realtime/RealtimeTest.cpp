// The engine on its real threads (mixing thread, reader thread, device clock), with the capture
// backend in place of a sound card. The ThreadSanitizer pass runs this program.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>
#include <thread>

#include "foundation/Realtime.h"
#include "platform/sound/Devices.h"
#include "platform/sound/SoundEngine.h"
#include "platform/sound/SoundFixtures.h"

using namespace soundtest;
using namespace std::chrono_literals;

namespace {

TempDir* gCapture = nullptr;

class CaptureEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        gCapture = new TempDir;
        setenv("DECKMORA_AUDIO_CAPTURE", gCapture->file("").c_str(), 1);
    }
    void TearDown() override {
        delete gCapture;
        gCapture = nullptr;
    }
};
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new CaptureEnvironment);

std::atomic<long> gFedFrames{0};
void* countFrames(void*, void* processed, int frames, void*) {
    gFedFrames.fetch_add(frames, std::memory_order_relaxed);
    return processed;
}

// Calls on a thread that is marked as mixing, and calls on one that is not.
std::atomic<int> gMarkedCalls{0}, gUnmarkedCalls{0};
void* noteMark(void*, void* processed, int, void*) {
    (rt::onMixingThread() ? gMarkedCalls : gUnmarkedCalls).fetch_add(1, std::memory_order_relaxed);
    return processed;
}

// Frames the capture file holds so far.
long captureFrames() {
    SF_INFO info{};
    SNDFILE* sf = sf_open(gCapture->file("device-0.wav").c_str(), SFM_READ, &info);
    if (sf) sf_close(sf);
    return static_cast<long>(info.frames);
}

// The capture file's samples as they stand; empty when it cannot be read.
std::vector<int16_t> readCapture(SF_INFO& info) {
    info = SF_INFO{};
    SNDFILE* sf = sf_open(gCapture->file("device-0.wav").c_str(), SFM_READ, &info);
    if (!sf) return {};
    std::vector<int16_t> pcm(static_cast<size_t>(info.frames) * 2);
    sf_readf_short(sf, pcm.data(), info.frames);
    sf_close(sf);
    return pcm;
}

}  // namespace

TEST(RealtimeEngine, CaptureWritesTheDeviceOutputInRealTime) {
    TempDir dir;
    snd::SoundEngine e;
    // Without any sound card the list still has a first entry to choose.
    ASSERT_GE(e.GetNumDrivers(), 1);
    EXPECT_FALSE(e.GetDriverName(0).empty());
    e.SetBufferSize(1);
    e.SetDriver(0);
    ASSERT_TRUE(e.Init(44100, 20, 10));
    int s = e.Stream_Open(writeTone(dir.file("tone.wav"), {.seconds = 5.0}), 0x1A0050, -1, 0);
    int ch = e.Stream_PlayEx(-1, s, 0, true);
    e.SetPaused(ch, false);
    auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(600ms);
    int t = e.Stream_GetTime(s);
    double elapsed =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(t, 200);
    EXPECT_LT(t, elapsed + 100);  // no faster than real time
    e.Close();

    SF_INFO info{};
    std::vector<int16_t> pcm = readCapture(info);
    ASSERT_FALSE(pcm.empty());
    EXPECT_EQ(info.samplerate, 44100);
    EXPECT_EQ(info.channels, 2);
    auto left = side(pcm, 0);
    long first = firstAbove(left, 0.3);
    ASSERT_GE(first, 0);
    // A loaded machine may drop a period here and there: most 10 ms windows must hold the tone.
    int good = 0;
    for (int w = 0; w < 20; ++w) {
        long at = first + w * 441L;
        if (at + 441 > static_cast<long>(left.size())) break;
        std::vector<float> window(left.begin() + at, left.begin() + at + 441);
        good += std::fabs(zeroCrossingHz(window) - 1000.0) < 25 && std::fabs(peak(window) - 0.5) < 0.02;
    }
    EXPECT_GE(good, 12);
}

// Leaving the program or moving a deck to another device closes engines that may be playing: the
// device's last sound is a fade, not a cut mid-wave.
TEST(RealtimeEngine, ACloseWhilePlayingFadesOutFirst) {
    TempDir dir;
    snd::SoundEngine e;
    e.SetBufferSize(1);
    ASSERT_TRUE(e.Init(44100, 20, 10));
    const int s = e.Stream_Open(writeTone(dir.file("tone.wav"), {.seconds = 5.0}), 0x1A0050, -1, 0);
    e.SetPaused(e.Stream_PlayEx(-1, s, 0, true), false);
    const auto deadline = std::chrono::steady_clock::now() + 60s;  // a bound for a hung engine only
    while (e.Stream_GetTime(s) < 300 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    e.Close();

    // The device may stay open, resting; its writer thread puts what was mixed into the file a
    // little later. Read the file once it has stopped growing.
    for (long frames = -1, i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(50ms);
        const long now = captureFrames();
        if (now == frames) break;
        frames = now;
    }
    SF_INFO info{};
    std::vector<int16_t> pcm = readCapture(info);
    ASSERT_FALSE(pcm.empty());
    pcm.insert(pcm.end(), {0, 0});  // the device falls silent after its last frame
    const std::vector<float> left = side(pcm, 0);
    const long first = firstAbove(left, 0.3);
    ASSERT_GE(first, 0);
    ASSERT_GT(static_cast<long>(left.size()), first + 4410);
    const std::vector<int16_t> steadyPart(pcm.begin() + 2 * (first + 441), pcm.begin() + 2 * (first + 4410));
    const std::vector<int16_t> endPart(pcm.end() - 2 * 4410, pcm.end());
    EXPECT_LE(largestStep(endPart, 0), 1.3 * largestStep(steadyPart, 0));
}

TEST(RealtimeEngine, UiThreadWorksStreamsWhileTheMixRuns) {
    TempDir dir;
    std::string wav = writeTone(dir.file("a.wav"), {.seconds = 30.0, .hz = 330});
    std::string mp3 = writeTone(dir.file("b.mp3"), {.seconds = 30.0, .hz = 550}, Format::Mp3);
    std::string ogg = writeTone(dir.file("c.ogg"), {.seconds = 30.0, .hz = 770}, Format::Ogg);
    const std::string tracks[] = {wav, mp3, ogg};

    snd::SoundEngine out, analysis, scan;
    for (snd::SoundEngine* e : {&out, &analysis, &scan}) {
        e->SetBufferSize(1);
        ASSERT_TRUE(e->Init(44100, 20, 10));
    }
    analysis.DSP_SetActive(analysis.DSP_GetFFTUnit(), true);
    analysis.DSP_SetActive(analysis.DSP_GetClipAndCopyUnit(), false);
    scan.DSP_SetActive(scan.DSP_GetClipAndCopyUnit(), false);

    std::mt19937 rng(12345);
    std::printf("seed 12345\n");
    int streamA = 0, streamB = 0, streamScan = 0, chA = 0, chB = 0, chScan = 0, unit = 0;
    // A fixed amount of work, not a time: a slow or busy machine takes longer, never does less.
    int loads = 0;
    for (int step = 0; step < 400 || loads < 8; ++step) {
        int action = static_cast<int>(rng() % 12);
        if (action == 0 || !streamA) {  // load a track, as a deck does
            out.Stream_Close(streamA);
            analysis.Stream_Close(streamB);
            const std::string& path = tracks[rng() % 3];
            streamA = out.Stream_Open(path, 0x1A0050, -1, 0);
            streamB = analysis.Stream_Open(path, 0x20130, -1, 0);
            chA = out.Stream_PlayEx(-1, streamA, 0, true);
            chB = analysis.Stream_PlayEx(-1, streamB, 0, true);
            int eq = out.FX_Enable(chA, 7);
            out.FX_SetParamEQ(eq, 1000, 18, 6);
            int echo = out.FX_Enable(chA, 3);
            out.FX_SetEcho(echo, 30, 20, 120, 120, 1);
            out.SetPaused(chA, false);
            analysis.SetPaused(chB, false);
            ++loads;
        }
        switch (action) {
            case 1:
            case 2: {
                int t = static_cast<int>(rng() % 29000);
                out.Stream_SetTime(streamA, t);
                analysis.Stream_SetTime(streamB, t);
                // The mix may have played on a little between the two calls.
                int now = out.Stream_GetTime(streamA);
                EXPECT_GE(now, t);
                EXPECT_LT(now, t + 250);
                break;
            }
            case 3: {
                int f = 20000 + static_cast<int>(rng() % 60000);
                out.SetFrequency(chA, f);
                analysis.SetFrequency(chB, f);
                break;
            }
            case 4: {
                bool p = rng() % 2;
                out.SetPaused(chA, p);
                analysis.SetPaused(chB, p);
                break;
            }
            case 5: {
                if (unit) {
                    analysis.DSP_SetActive(unit, false);
                    analysis.DSP_Free(unit);
                    unit = 0;
                } else {
                    unit = analysis.DSP_Create(countFrames, 310, nullptr);
                    analysis.DSP_SetActive(unit, true);
                }
                break;
            }
            case 6: {  // the waveform scan
                scan.Stream_Close(streamScan);
                streamScan = scan.Stream_Open(tracks[rng() % 3], 0x20000, -1, 0);
                chScan = scan.Stream_PlayEx(-1, streamScan, 0, true);
                scan.SetFrequency(chScan, scan.GetFrequency(chScan) * 7 / 2);
                scan.SetPaused(chScan, false);
                break;
            }
            case 7: {  // effects off and on around a pause, as near a track's end
                out.SetPaused(chA, true);
                out.FX_Disable(chA);
                out.FX_Enable(chA, 8);
                out.SetPaused(chA, false);
                break;
            }
            case 8: {
                float l = 0, r = 0;
                analysis.GetCurrentLevels(chB, &l, &r);
                scan.GetCurrentLevels(chScan, &l, &r);
                const float* sp = analysis.DSP_GetSpectrum();
                EXPECT_LE(sp[10], 1.0f);
                break;
            }
            case 9:
                if (rng() % 20 == 0) {  // a device change: the engine starts afresh
                    out.Close();
                    out.Init(44100, 20, 10);
                    streamA = 0;
                }
                break;
            case 10:
                out.Stream_Stop(streamA);
                break;
            default:
                std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
        }
    }
    if (unit) analysis.DSP_Free(unit);
    EXPECT_GT(loads, 5);
    EXPECT_GT(gFedFrames.load(), 0);
}

// The contract's check reaches the real mixing thread: a signal unit runs there marked, so the
// probe every test program carries sees what it allocates or locks.
TEST(RealtimeEngine, SignalUnitsRunOnAThreadMarkedAsMixing) {
    TempDir dir;
    snd::SoundEngine e;
    e.SetBufferSize(1);
    ASSERT_TRUE(e.Init(44100, 20, 10));
    // An engine with nothing playing rests; a playing stream keeps it mixing.
    const int s = e.Stream_Open(writeTone(dir.file("tone.wav"), {.seconds = 10.0}), 0x1A0050, -1, 0);
    e.SetPaused(e.Stream_PlayEx(-1, s, 0, true), false);
    const int unit = e.DSP_Create(noteMark, 310, nullptr);
    e.DSP_SetActive(unit, true);
    const auto deadline = std::chrono::steady_clock::now() + 60s;  // a bound for a hung engine only
    while (gMarkedCalls.load() < 10 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    e.DSP_Free(unit);
    e.Close();
    EXPECT_GE(gMarkedCalls.load(), 10);
    EXPECT_EQ(gUnmarkedCalls.load(), 0);
    EXPECT_FALSE(rt::onMixingThread());
}

// With nothing to play every engine rests and so does the device's clock; a play wakes both, and
// the capture file keeps time through the rest (its silence is written in the meantime).
TEST(RealtimeEngine, ARestingDeviceWakesOnPlayAndItsFileKeepsTime) {
    TempDir dir;
    snd::SoundEngine e;
    e.SetBufferSize(1);
    ASSERT_TRUE(e.Init(44100, 20, 10));
    const int s = e.Stream_Open(writeTone(dir.file("tone.wav"), {.seconds = 10.0}), 0x1A0050, -1, 0);
    const int ch = e.Stream_PlayEx(-1, s, 0, true);
    std::this_thread::sleep_for(300ms);
    const long before = captureFrames();
    const auto restStart = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(2500ms);
    e.SetPaused(ch, false);
    const auto deadline = std::chrono::steady_clock::now() + 60s;  // a bound for a hung engine only
    while (e.Stream_GetTime(s) < 300 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    EXPECT_GE(e.Stream_GetTime(s), 300);
    e.Close();
    const double rested = std::chrono::duration<double>(std::chrono::steady_clock::now() - restStart).count();
    std::this_thread::sleep_for(100ms);
    // At most the last second of silence and what the writer has not reached yet may be missing.
    EXPECT_GT(captureFrames() - before, static_cast<long>((rested - 1.5) * 44100));
}
