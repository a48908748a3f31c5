// Damaged and outsized tracks on a deck: the length the deck, its waveform and the playlist use is
// what the audio holds; the waveform picture stays within its bound, drawn at a coarser scale for a
// very long track; a refused file leaves the deck working and small.
#include <sndfile.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "CuesFixture.h"
#include "foundation/modHelpers.h"
#include "platform/sound/Decoder.h"
#include "platform/sound/Devices.h"
#include "platform/sound/SoundFixtures.h"
#include "platform/toolkit/AppFolder.h"

namespace {

constexpr tk::Color kBack = 0x202020;

std::string audioPath(const std::string& name) {
    return testAppFolder() + "/music/" + name;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string writeBytes(const std::string& name, const std::string& bytes) {
    std::ofstream(audioPath(name), std::ios::binary) << bytes;
    return audioPath(name);
}

// A quiet mono square wave (period 8 samples) in any libsndfile format.
std::string writeMono(const std::string& name, int format, int rate, double seconds) {
    const std::string path = audioPath(name);
    EXPECT_TRUE(soundtest::writeSound(path, {.sndfile = format, .rate = rate, .channels = 1},
                                      static_cast<long>(seconds * rate),
                                      [](long f, float* s) { *s = (f / 4) % 2 ? 0.2f : -0.2f; }))
        << sf_strerror(nullptr);
    return path;
}

// A one-second MP3 whose info frame claims 16 million frames (about 4.6 days).
std::string writeMp3ClaimingMillionsOfFrames(const std::string& name) {
    std::string bytes =
        readAll(writeMono("plain.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 1.0));
    const size_t xing = bytes.find("Xing");
    EXPECT_NE(xing, std::string::npos);
    if (xing == std::string::npos) return {};
    const uint32_t claim = 16000000;
    for (int i = 0; i < 4; ++i) bytes[xing + 8 + i] = static_cast<char>(claim >> (24 - 8 * i));
    return writeBytes(name, bytes);
}

// Resident memory of this process in MB.
double residentMB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Whether a time label is drawn within 20 pixels right of x.
bool labelAt(const tk::PictureBox& pic, int x0) {
    for (int x = x0; x < x0 + 20; ++x)
        for (int y = 24; y < 36; ++y)
            if (pic.Point(x, y) != kBack && pic.Point(x, y) != 0) return true;
    return false;
}

}  // namespace

using DamagedTrackTest = CuesTest;

TEST_F(DamagedTrackTest, Mp3ClaimingMillionsOfFramesLoadsAtItsTrueLength) {
    DeckView d = deck1();
    const std::string path = writeMp3ClaimingMillionsOfFrames("claims.mp3");
    const double before = residentMB();
    d.port().loadTrack(path);
    EXPECT_NEAR(d.trackLength(), 1000, 60);
    EXPECT_DOUBLE_EQ(d.waveWidth(), out(1).Stream_GetLengthMs(d.streams().outStream()) / 50.0);
    EXPECT_NEAR(main->getTrackLength(path), 1.0, 0.06);
    // The load takes a few megabytes, not the claim's gigabytes. AddressSanitizer's shadow memory
    // and quarantine count in the resident size, so the whole process is held to 200 MB only
    // without it.
    EXPECT_LT(residentMB() - before, 50);
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LT(residentMB(), 200);
#endif
    // The deck plays it and its end is the audio's end.
    buildWave(d);
    EXPECT_FALSE(d.ui().tmrWaveForm.Enabled());
    seek(d, 800);
    out(1).SetPaused(d.streams().outChannel(), false);
    snd::manualDevice(0).render(44100);
    EXPECT_EQ(times(d)[0], d.trackLength());
}

// A long MP3 (here every one counts as long) loads at once with an estimated length: the cut
// file's info frame claims 10 s and it holds 2.5 s. Once its frames are counted, the deck's length,
// the waveform's width and the playlist's Time are the true ones, and the deck plays to its end.
// The playlist does not show the claim: its probe, off the window's thread, walks a file whose
// info frame does not agree with its size.
TEST_F(DamagedTrackTest, LongMp3TakesItsTrueLengthOnceWalked) {
    soundtest::BackgroundMpegWalks walks;
    DeckView d = deck1();
    const std::string full =
        readAll(writeMono("full.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 10));
    const std::string path = writeBytes("cut.mp3", full.substr(0, full.size() / 4));
    d.loadFile(path, true);
    const int estimate = d.trackLength();
    EXPECT_GT(estimate, 4000);
    EXPECT_DOUBLE_EQ(d.waveWidth(), estimate / 50.0);
    // A paused deck whose length is an estimate keeps looking for the true one.
    d.waveUpdateTick();
    d.waveUpdateTick();
    EXPECT_TRUE(d.ui().tmrWaveUpdate.isRunning());
    main->addFileToList(path);
    main->loadSettingsInfo();
    tk::ListItem& row = main->lvFiles.Item(main->lvFiles.ItemCount());
    const std::string playlistTime = row.SubItems(6);

    walks.release();
    for (int i = 0; i < 1000 && !out(1).lengthKnown(d.streams().outStream()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(out(1).lengthKnown(d.streams().outStream()));
    d.waveUpdateTick();
    const int length = out(1).Stream_GetLengthMs(d.streams().outStream());
    EXPECT_GE(length, 2200);
    EXPECT_LE(length, 2700);
    EXPECT_EQ(d.trackLength(), length);
    EXPECT_DOUBLE_EQ(d.waveWidth(), length / 50.0);
    main->finishTrackInfo();
    EXPECT_EQ(playlistTime, formatTime(static_cast<float>(length) / 1000.0f));
    EXPECT_EQ(row.SubItems(6), playlistTime);
    EXPECT_FALSE(main->tmrLengths.Enabled());
    buildWave(d);
    EXPECT_FALSE(d.ui().tmrWaveForm.Enabled());
    seek(d, length - 300);
    out(1).SetPaused(d.streams().outChannel(), false);
    snd::manualDevice(0).render(44100);
    EXPECT_EQ(times(d)[0], length);
}

// Two hours at 50 ms a pixel would be 144,000 pixels: the picture is drawn at 200 ms a pixel,
// 36,000 wide, with a label every 20 s.
TEST_F(DamagedTrackTest, VeryLongTrackIsDrawnAtACoarserScale) {
    DeckView d = deck1();
    d.port().loadTrack(writeMono("two hours.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1000, 7200));
    EXPECT_EQ(d.trackLength(), 7200000);
    EXPECT_DOUBLE_EQ(d.msPerPixel(), 200);
    EXPECT_DOUBLE_EQ(d.waveWidth(), 36000);
    EXPECT_EQ(d.ui().picWaveForm.Point(35999, 0), kBack);
    EXPECT_TRUE(labelAt(d.ui().picWaveForm, 100));    // 20 s
    EXPECT_FALSE(labelAt(d.ui().picWaveForm, 25));    // 5 s
    EXPECT_TRUE(labelAt(d.ui().picWaveForm, 35900));  // 7180 s, the last
    // The scroll and the cue markers go by the share of the length, whatever the scale.
    seek(d, 3600000);
    d.waveUpdateTick();
    EXPECT_DOUBLE_EQ(d.waveLeft(), 128 - 18000);
    // The next track is at the finest scale again.
    d.port().loadTrack(writeTrack("short.wav", {.seconds = 3, .hz = 440}));
    EXPECT_DOUBLE_EQ(d.msPerPixel(), 50);
    EXPECT_DOUBLE_EQ(d.waveWidth(), 60);
}

// A file the engine refuses (an AIFF named .wav, a zero-byte MP3) loads as nothing: no length, an
// empty picture whose build ends at once, the status line says why, and the next track loads as
// usual.
TEST_F(DamagedTrackTest, RefusedFileLeavesTheDeckUsable) {
    DeckView d = deck1();
    const std::string aiff = readAll(writeMono("a.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 44100, 1));
    const struct {
        std::string path, said;
    } cases[] = {
        {writeBytes("aiff.wav", aiff), "Player 1 could not open aiff.wav (not the format its name says)."},
        {writeBytes("empty.mp3", ""), "Player 1 could not open empty.mp3 (empty file)."},
    };
    for (const auto& [path, said] : cases) {
        SCOPED_TRACE(path);
        d.port().loadTrack(path);
        EXPECT_EQ(main->lblText.Caption(), said);
        EXPECT_EQ(d.streams().outStream(), 0);
        EXPECT_EQ(d.trackLength(), 0);
        EXPECT_DOUBLE_EQ(d.waveWidth(), 0);
        buildWave(d, 3);
        EXPECT_FALSE(d.ui().tmrWaveForm.Enabled());
        EXPECT_FLOAT_EQ(main->getTrackLength(path), 0);
    }
    d.port().loadTrack(writeTrack("good.wav", {.seconds = 2, .hz = 440}));
    EXPECT_EQ(d.trackLength(), 2000);
    EXPECT_DOUBLE_EQ(d.waveWidth(), 40);
}
