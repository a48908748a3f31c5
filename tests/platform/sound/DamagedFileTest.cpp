// Damaged, cut and foreign files: the length is what the audio holds, whatever a header claims; a
// file opens only as the format its name says; failed opens give 0, say why, and keep no memory.
#include <malloc.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/sound/Decoder.h"
#include "platform/sound/ManualEngine.h"

using namespace soundtest;

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Half a second at a steady quarter of full scale in any libsndfile format.
std::string writeAny(const std::string& path, int format, int channels) {
    EXPECT_TRUE(writeSound(path, {.sndfile = format, .channels = channels}, 22050, [&](long, float* s) {
        std::fill_n(s, channels, 0.25f);
    })) << path;
    return path;
}

void putBigEndian32(std::string& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

// Plays the stream from `fromMs` for `renderMs` and gives its time then.
int timeAfter(snd::SoundEngine& e, int stream, int fromMs, int renderMs) {
    e.Stream_SetTime(stream, fromMs);
    snd::manualDevice(0).render(renderMs * 441 / 10);
    return e.Stream_GetTime(stream);
}

}  // namespace

TEST_F(ManualEngineTest, FilesOpenOnlyAsTheFormatTheirNameSays) {
    auto& e = makeEngine();
    const std::string wav = writeTone(dir.file("tone.wav"), {.seconds = 0.5});
    const std::string ogg = writeTone(dir.file("tone.ogg"), {.seconds = 0.5}, Format::Ogg);
    const std::string mp3 = writeTone(dir.file("tone.mp3"), {.seconds = 0.5}, Format::Mp3);
    const std::string aiff = writeAny(dir.file("a.aiff"), SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2);
    struct Case {
        std::string path;
        std::string why;  // empty: it opens
    };
    const Case cases[] = {
        {writeBytes(dir.file("aiff.wav"), readAll(aiff)), "not the format its name says"},
        {writeBytes(dir.file("aiff.mp3"), readAll(aiff)), "not the format its name says"},
        {writeAny(dir.file("caf.wav"), SF_FORMAT_CAF | SF_FORMAT_PCM_16, 2), "not the format its name says"},
        {writeAny(dir.file("rf64.wav"), SF_FORMAT_RF64 | SF_FORMAT_PCM_16, 2),
         "not the format its name says"},
        {writeBytes(dir.file("wav.ogg"), readAll(wav)), "not the format its name says"},
        {writeBytes(dir.file("ogg.wav"), readAll(ogg)), "not the format its name says"},
        {writeBytes(dir.file("wav.mp3"), readAll(wav)), "not the format its name says"},
        {writeBytes(dir.file("text.wav"), "just some words"), "not the format its name says"},
        {writeAny(dir.file("six.wav"), SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 6), "more than two channels"},
        {writeBytes(dir.file("empty.mp3"), ""), "empty file"},
        {writeBytes(dir.file("tag only.mp3"), "TAG" + std::string(125, ' ')), "damaged file"},
        {writeBytes(dir.file("pages.ogg"), "OggS" + std::string(3000, '\x5A')), "damaged file"},
        {writeBytes(dir.file("tone.flac"), readAll(wav)), "not a WAV, MP3 or Ogg file"},
        {dir.file("missing.wav"), "file not found"},
        {writeBytes(dir.file("TONE.WAV"), readAll(wav)), ""},
        {writeAny(dir.file("two.wav"), SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 2), ""},
        {writeAny(dir.file("mono.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1), ""},
        {ogg, ""},
        {mp3, ""},
        {writeSilentMp2(dir.file("layer2.mp2"), 40), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const int s = e.Stream_Open(c.path, kOutputMode, -1, 0);
        EXPECT_EQ(e.lastOpenRefusal(), c.why);
        if (c.why.empty()) {
            EXPECT_NE(s, 0);
            EXPECT_GT(e.Stream_GetLengthMs(s), 0);
            e.Stream_Close(s);
        } else {
            EXPECT_EQ(s, 0);
            EXPECT_EQ(e.Stream_GetLengthMs(s), 0);
        }
    }
}

// The info frame of a one-second MP3 claims far more frames than the file holds; the length, the
// end of play and the time are the audio's.
TEST_F(ManualEngineTest, Mp3InfoFrameClaimingMoreFramesGivesTheTrueLength) {
    auto& e = makeEngine();
    const std::string bytes = readAll(writeTone(dir.file("one second.mp3"), {.seconds = 1.0}, Format::Mp3));
    const size_t xing = bytes.find("Xing");
    ASSERT_NE(xing, std::string::npos);
    for (uint32_t claim : {16000000u, 0xFFFFFFF0u}) {
        SCOPED_TRACE(claim);
        std::string patched = bytes;
        putBigEndian32(patched, xing + 8, claim);        // frames
        putBigEndian32(patched, xing + 12, 0x7FFFFFFF);  // bytes
        int s = 0;
        play(e, writeBytes(dir.file("claims.mp3"), patched), &s);
        // The claim also voids the encoder's padding figures, so the decoder's delay is counted too.
        EXPECT_NEAR(e.Stream_GetLengthMs(s), 1000, 60);
        EXPECT_EQ(timeAfter(e, s, 900, 500), e.Stream_GetLengthMs(s));
        // A seek far past the end stops at the end.
        e.Stream_SetTime(s, 2000000000);
        EXPECT_EQ(e.Stream_GetTime(s), e.Stream_GetLengthMs(s));
        e.Stream_Close(s);
    }
}

// A file cut short is as long as what is left of it, and its clock stops where its sound does.
TEST_F(ManualEngineTest, CutFilesAreAsLongAsWhatIsLeft) {
    auto& e = makeEngine();
    struct Case {
        Format format;
        const char* name;
        double keep;  // share of the bytes left
        int minMs, maxMs;
    };
    for (Case c :
         {Case{Format::Mp3, "cut.mp3", 0.25, 2200, 2700}, Case{Format::Ogg, "cut.ogg", 0.5, 3000, 7000},
          Case{Format::Wav, "cut.wav", 0.3, 2950, 3050}}) {
        SCOPED_TRACE(c.name);
        const std::string full =
            readAll(writeTone(dir.file(std::string("full-") + c.name), {.seconds = 10.0}, c.format));
        int s = 0;
        play(e, writeBytes(dir.file(c.name), full.substr(0, static_cast<size_t>(full.size() * c.keep))), &s);
        const int length = e.Stream_GetLengthMs(s);
        EXPECT_GE(length, c.minMs);
        EXPECT_LE(length, c.maxMs);
        // Played over its end: the time stands at the length and the sound has stopped.
        EXPECT_EQ(timeAfter(e, s, length - 300, 1000), length);
        EXPECT_LT(peak(side(render(ms(200)), 0)), 0.001);
        EXPECT_EQ(e.Stream_GetTime(s), length);
        e.Stream_Close(s);
    }
}

// An MP3 too long to walk inside its open (here every one is) opens with the length its info frame
// claims, and the walk in the background gives the true one: a cut file claims 10 s and holds
// 2.5 s. A seek past the true end made before the walk ended stops the stream; once the length is
// true the time stands at it, and a seek near the true end plays to it.
TEST_F(ManualEngineTest, LongMp3TakesItsTrueLengthFromTheBackgroundWalk) {
    auto& e = makeEngine();
    soundtest::BackgroundMpegWalks walks;
    const std::string full = readAll(writeTone(dir.file("full.mp3"), {.seconds = 10.0}, Format::Mp3));
    const std::string cut = writeBytes(dir.file("cut.mp3"), full.substr(0, full.size() / 4));
    int s = 0;
    const int ch = play(e, cut, &s, true);
    ASSERT_NE(s, 0);
    EXPECT_FALSE(e.lengthKnown(s));
    // The claim, held to what the file's size can hold.
    const int estimate = e.Stream_GetLengthMs(s);
    EXPECT_GT(estimate, 4000);
    EXPECT_LE(estimate, 10000);
    e.Stream_SetTime(s, 4000);
    e.SetPaused(ch, false);
    render(ms(300));
    EXPECT_LT(peak(side(render(ms(200)), 0)), 0.001);

    walks.release();
    for (int i = 0; i < 1000 && !e.lengthKnown(s); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(e.lengthKnown(s));
    const int length = e.Stream_GetLengthMs(s);
    EXPECT_GE(length, 2200);
    EXPECT_LE(length, 2700);
    render(ms(50));
    EXPECT_EQ(e.Stream_GetTime(s), length);
    // Near the true end: sound, then the end.
    e.Stream_SetTime(s, length - 400);
    EXPECT_GT(peak(side(render(ms(200)), 0)), 0.2);
    render(ms(600));
    EXPECT_LT(peak(side(render(ms(200)), 0)), 0.001);
    EXPECT_EQ(e.Stream_GetTime(s), length);
    // The next open takes the walk at once.
    const int again = e.Stream_Open(cut, 0, 0, 0);
    EXPECT_TRUE(e.lengthKnown(again));
    EXPECT_EQ(e.Stream_GetLengthMs(again), length);
    e.Stream_Close(again);
    e.Stream_Close(s);
}

// A WAV whose chunks claim gigabytes holds one second.
TEST_F(ManualEngineTest, WavChunkClaimingGigabytesGivesTheTrueLength) {
    auto& e = makeEngine();
    std::string bytes = readAll(writeTone(dir.file("one.wav"), {.seconds = 1.0}));
    const size_t data = bytes.find("data");
    ASSERT_NE(data, std::string::npos);
    for (size_t at : {size_t{4}, data + 4})
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(i == 3 ? 0x7F : 0xF0);
    const int s = e.Stream_Open(writeBytes(dir.file("claims.wav"), bytes), kOutputMode, -1, 0);
    ASSERT_NE(s, 0);
    EXPECT_EQ(e.Stream_GetLengthMs(s), 1000);
}

// The bytes of an Ogg file's first page.
size_t firstPageSize(const std::string& ogg) {
    const size_t segments = static_cast<unsigned char>(ogg.at(26));
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += static_cast<unsigned char>(ogg.at(27 + i));
    return 27 + segments + body;
}

// Opening a damaged Ogg file keeps nothing: a thousand failed opens leave the heap as it was. The
// chain whose second link has only its first page is the case where the Ogg library itself keeps
// memory, unless the file is refused before it gets there.
TEST_F(ManualEngineTest, FailedOggOpensKeepNoMemory) {
    auto& e = makeEngine();
    const std::string ogg = readAll(writeTone(dir.file("tone.ogg"), {.seconds = 1.0}, Format::Ogg));
    const std::string other = readAll(writeTone(dir.file("other.ogg"), {.seconds = 1.0}, Format::Ogg));
    std::string garbage = ogg;
    for (size_t i = 200; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 7919);
    const std::string paths[] = {
        writeBytes(dir.file("headers cut.ogg"), ogg.substr(0, 1000)),
        writeBytes(dir.file("garbage.ogg"), garbage),
        writeBytes(dir.file("link cut.ogg"), ogg + other.substr(0, firstPageSize(other)))};
    for (const std::string& path : paths) ASSERT_EQ(e.Stream_Open(path, kOutputMode, -1, 0), 0) << path;
    const size_t before = mallinfo2().uordblks;
    for (int i = 0; i < 500; ++i)
        for (const std::string& path : paths) e.Stream_Open(path, kOutputMode, -1, 0);
    const size_t after = mallinfo2().uordblks;
    EXPECT_LT(after > before ? after - before : 0, 2u * 1024u);
}

// Only an Ogg file of one logical stream opens: chained files and files with a page of another
// stream anywhere in them are refused, with or without damage. A single stream opens whatever its
// serial number, and with bytes after it that only look like a page.
TEST_F(ManualEngineTest, OggFilesOfSeveralStreamsAreRefused) {
    auto& e = makeEngine();
    const std::string a = readAll(writeTone(dir.file("a.ogg"), {.seconds = 1.0}, Format::Ogg));
    const std::string b = readAll(writeTone(dir.file("b.ogg"), {.seconds = 1.0}, Format::Ogg));
    ASSERT_NE(a.substr(14, 4), b.substr(14, 4)) << "the two fixtures need their own serial numbers";
    const size_t last = a.rfind("OggS");  // where the last page begins
    const std::string fakePage = "OggS" + std::string(60, '\x01');
    struct Case {
        std::string name, bytes, why;
    };
    const Case cases[] = {
        {"chain.ogg", a + b, "more than one stream in the file"},
        {"chain cut.ogg", a + b.substr(0, firstPageSize(b)), "more than one stream in the file"},
        {"hidden page.ogg", a.substr(0, last) + b.substr(0, firstPageSize(b)) + a.substr(last),
         "more than one stream in the file"},
        {"fake page.ogg", a + fakePage, ""},
        {"first page damaged.ogg", a.substr(0, 30) + "x" + a.substr(31), "damaged file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int s = e.Stream_Open(writeBytes(dir.file(c.name), c.bytes), kOutputMode, -1, 0);
        EXPECT_EQ(e.lastOpenRefusal(), c.why);
        EXPECT_EQ(s != 0, c.why.empty());
        if (s) {
            EXPECT_NEAR(e.Stream_GetLengthMs(s), 1000, 30);
            e.Stream_Close(s);
        }
    }
}

// The second open of an MP3 takes the first one's walk: the same length and, after a far seek,
// the same samples. Other audio written in the file's place, as long, is walked again: its far
// seek gives what playing it from the start gives there.
TEST_F(ManualEngineTest, Mp3WalkIsSharedOnlyWithTheSameFile) {
    const std::string path = dir.file("walked.mp3");
    writeTone(path, {.seconds = 6.0, .hz = 440}, Format::Mp3);
    constexpr int64_t kFar = 5 * 44100;
    constexpr long kBlock = 4096;
    // As the stream seeks: from the decoder's preroll before the place, what it gives then dropped.
    auto afterSeek = [&](snd::Decoder& d) {
        const long preroll = static_cast<long>(d.seekPreroll());
        std::vector<float> v(2 * (preroll + kBlock));
        EXPECT_TRUE(d.seek(kFar - preroll));
        EXPECT_EQ(d.read(v.data(), preroll + kBlock), preroll + kBlock);
        return std::vector<float>(v.begin() + 2 * preroll, v.end());
    };
    snd::OpenRefusal why{};
    const auto walked = snd::openDecoder(path, &why);
    const auto shared = snd::openDecoder(path, &why);
    ASSERT_TRUE(walked && shared);
    EXPECT_EQ(shared->frames(), walked->frames());
    EXPECT_EQ(afterSeek(*walked), afterSeek(*shared));

    writeBytes(path, readAll(writeTone(dir.file("other.mp3"),
                                       {.seconds = 6.0, .hz = 3000, .amplitude = 0.9, .silentUntilMs = 2500},
                                       Format::Mp3)));
    const auto rewritten = snd::openDecoder(path, &why);
    const auto fromStart = snd::openDecoder(path, &why);
    ASSERT_TRUE(rewritten && fromStart);
    std::vector<float> played(2 * (kFar + kBlock));
    ASSERT_EQ(fromStart->read(played.data(), kFar + kBlock), kFar + kBlock);
    const std::vector<float> seeked = afterSeek(*rewritten);
    double most = 0;
    for (size_t i = 0; i < seeked.size(); ++i)
        most = std::max(most, static_cast<double>(std::fabs(seeked[i] - played[2 * kFar + i])));
    EXPECT_LT(most, 0.01);
}
