// Track lengths for a list: an MPEG file's length from its headers only where they agree with the
// file, and the probes on threads of their own giving what the scan engine's probe gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/sound/LengthProbe.h"
#include "platform/sound/MpegHeader.h"
#include "platform/sound/SoundFixtures.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// MPEG-1 Layer III, 48 kHz, stereo, no padding: a frame of 128 kbit/s is 384 bytes, of 96 kbit/s
// 288, of 160 kbit/s 480 (the bit rate's index 9, 7, 10).
Bytes frame(int bitrateIndex) {
    static const int kBytes[16] = {0, 0, 0, 0, 0, 0, 0, 288, 0, 384, 480};
    Bytes f(static_cast<std::size_t>(kBytes[bitrateIndex]), 0);
    f[0] = 0xFF;
    f[1] = 0xFB;
    f[2] = static_cast<std::uint8_t>(bitrateIndex << 4 | 1 << 2);
    f[3] = 0x00;
    return f;
}

void append(Bytes& to, const Bytes& more) {
    to.insert(to.end(), more.begin(), more.end());
}

Bytes frames(int n, int bitrateIndex = 9) {
    Bytes out;
    for (int i = 0; i < n; ++i) append(out, frame(bitrateIndex));
    return out;
}

void be32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// An info frame ("Info" or "Xing" after the side information, or "VBRI" at 36) claiming `count`
// frames and `bytes` bytes, with an encoder's delay of 576 and padding of 1000 when `lame`.
Bytes infoFrame(const char* tag, std::uint32_t count, std::uint32_t bytes, bool lame = true) {
    Bytes f = frame(9);
    if (std::strcmp(tag, "VBRI") == 0) {
        std::memcpy(&f[36], tag, 4);
        be32(f, 36 + 10, bytes);
        be32(f, 36 + 14, count);
        return f;
    }
    std::memcpy(&f[36], tag, 4);
    be32(f, 40, 3);
    be32(f, 44, count);
    be32(f, 48, bytes);
    if (lame) {
        std::memcpy(&f[52], "LAME3.100", 9);
        f[52 + 21] = 576 >> 4;
        f[52 + 22] = static_cast<std::uint8_t>((576 & 15) << 4 | 1000 >> 8);
        f[52 + 23] = 1000 & 255;
    }
    return f;
}

Bytes withInfo(const char* tag, int audioFrames, int claimFrames, long bytesOff = 0, bool lame = true) {
    const std::uint32_t size = static_cast<std::uint32_t>((audioFrames + 1) * 384 + bytesOff);
    Bytes out = infoFrame(tag, static_cast<std::uint32_t>(claimFrames), size, lame);
    append(out, frames(audioFrames));
    return out;
}

std::optional<std::int64_t> samplesOf(const Bytes& file) {
    const auto length =
        snd::mpegHeaderLength(static_cast<std::int64_t>(file.size()), [&](std::int64_t at, std::size_t n) {
            Bytes b;
            if (at < 0 || at >= static_cast<std::int64_t>(file.size())) return b;
            const auto from = file.begin() + at;
            b.assign(from, from + static_cast<std::ptrdiff_t>(
                                      std::min(n, file.size() - static_cast<std::size_t>(at))));
            return b;
        });
    if (length) {
        EXPECT_EQ(48000, length->rate);
    }
    return length ? std::optional<std::int64_t>(length->samples) : std::nullopt;
}

TEST(MpegHeaderTest, TheHeadersGiveALengthOnlyWhereTheyAgreeWithTheFile) {
    const Bytes cbr = frames(100);
    Bytes tagged;
    append(tagged, {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 100});  // an ID3v2 tag of 100 bytes
    append(tagged, Bytes(100, 0));
    append(tagged, cbr);
    Bytes v1(128, ' ');
    std::memcpy(v1.data(), "TAG", 3);
    append(tagged, v1);
    // A stretch in the middle at another bit rate (the same bytes as the frames it replaces).
    Bytes varying = frames(40);
    append(varying, frames(28, 7));
    append(varying, frames(39));
    Bytes grown = cbr;
    append(grown, Bytes(200, 0x55));
    Bytes mixedEnd = frames(99);
    append(mixedEnd, frame(10));

    const struct {
        const char* name;
        Bytes file;
        std::optional<std::int64_t> samples;
    } cases[] = {
        {"constant rate", cbr, 100 * 1152},
        {"constant rate between tags", tagged, 100 * 1152},
        {"constant rate cut in a frame", Bytes(cbr.begin(), cbr.end() - 100), std::nullopt},
        {"constant rate grown by junk", grown, std::nullopt},
        {"a middle of another rate", varying, std::nullopt},
        {"a last frame of another rate", mixedEnd, std::nullopt},
        {"info frame", withInfo("Info", 100, 100), 100 * 1152 - 1576},
        {"xing frame without encoder figures", withInfo("Xing", 100, 100, 0, false), 100 * 1152},
        {"info frame of a file cut short", withInfo("Info", 60, 100, 40 * 384), std::nullopt},
        {"info frame of a file grown", withInfo("Info", 100, 100, -384), std::nullopt},
        {"vbri frame", withInfo("VBRI", 100, 100), 100 * 1152},
        {"vbri frame of a file cut short", withInfo("VBRI", 50, 100, 50 * 384), std::nullopt},
        {"no frame", Bytes(5000, 0x11), std::nullopt},
        {"empty", Bytes(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.samples, samplesOf(c.file));
    }
}

using soundtest::TempDir;

std::string writeMp3(const TempDir& dir, const std::string& name, double seconds, bool constant) {
    soundtest::SoundFormat f;
    f.sndfile = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    f.mp3At320 = constant;
    const std::string path = dir.file(name);
    soundtest::writeSound(path, f, static_cast<long>(44100 * seconds), [](long i, float* s) {
        s[0] = s[1] = static_cast<float>(0.3 * std::sin(static_cast<double>(i) * 0.05));
    });
    return path;
}

// What the encoder writes is read from its headers at the length the walk finds; a file whose
// headers claim more than it holds is walked instead, and everything else is probed as the
// scan engine's probe does.
TEST(LengthProbeTest, QuickProbesGiveTheHeadersLengthWhereTrueAndTheWalkElsewhere) {
    TempDir dir;
    const std::string cbr = writeMp3(dir, "cbr.mp3", 3, true), vbr = writeMp3(dir, "vbr.mp3", 2.5, false);
    std::string bytes;
    {
        std::ifstream in(cbr, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string cut = soundtest::writeBytes(dir.file("cut.mp3"), bytes.substr(0, bytes.size() / 2));
    const std::string wav = soundtest::writeTone(dir.file("a.wav"), {.seconds = 1.25});
    const std::string junk = soundtest::writeBytes(dir.file("junk.mp3"), std::string(4000, 'x'));

    for (const std::string& p : {cbr, vbr}) {
        SCOPED_TRACE(p);
        const snd::ProbedLength quick = snd::probeLengthQuickly(p), exact = snd::probeLength(p);
        EXPECT_FALSE(quick.exact);
        EXPECT_TRUE(exact.exact);
        EXPECT_EQ(exact.ms, quick.ms);
    }
    EXPECT_EQ(3000, snd::probeLength(cbr).ms);
    const snd::ProbedLength walked = snd::probeLengthQuickly(cut);
    EXPECT_TRUE(walked.exact);
    EXPECT_NEAR(1500, walked.ms, 60);
    EXPECT_EQ(1250, snd::probeLengthQuickly(wav).ms);
    EXPECT_TRUE(snd::probeLengthQuickly(wav).exact);
    const snd::ProbedLength refused = snd::probeLengthQuickly(junk);
    EXPECT_EQ(0, refused.ms);
    EXPECT_EQ(snd::OpenRefusal::Damaged, refused.refusal);
    EXPECT_EQ(snd::OpenRefusal::NoFile, snd::probeLengthQuickly(dir.file("gone.mp3")).refusal);
}

// The prober gives every path asked for its quick result in order, then the true lengths of those
// whose quick one came from their headers; a file probed again unchanged is not walked again.
TEST(LengthProbeTest, TheProberGivesQuickResultsFirstThenTheTrueOnes) {
    TempDir dir;
    const std::string mp3 = writeMp3(dir, "a.mp3", 2, true);
    const std::string wav = soundtest::writeTone(dir.file("b.wav"), {.seconds = 0.5});
    const std::string gone = dir.file("gone.wav");
    snd::LengthProber prober(1);
    prober.hold(true);
    prober.request({mp3, wav, gone});
    EXPECT_EQ(3u, prober.outstanding());
    EXPECT_FALSE(prober.waitForResult(20));
    prober.hold(false);
    std::vector<snd::LengthProber::Result> got;
    for (int i = 0; i < 1000 && prober.outstanding() > 0; ++i) {
        prober.waitForResult(10);
        prober.take(got);
    }
    EXPECT_EQ(0u, prober.outstanding());
    ASSERT_EQ(4u, got.size());
    EXPECT_EQ(mp3, got[0].path);
    EXPECT_FALSE(got[0].length.exact);
    EXPECT_EQ(wav, got[1].path);
    EXPECT_EQ(500, got[1].length.ms);
    EXPECT_EQ(gone, got[2].path);
    EXPECT_EQ(snd::OpenRefusal::NoFile, got[2].length.refusal);
    EXPECT_EQ(mp3, got[3].path);
    EXPECT_TRUE(got[3].length.exact);
    EXPECT_EQ(2000, got[3].length.ms);

    // Asked again: the true length at once, with nothing to follow.
    got.clear();
    prober.request({mp3});
    for (int i = 0; i < 1000 && prober.outstanding() > 0; ++i) {
        prober.waitForResult(10);
        prober.take(got);
    }
    ASSERT_EQ(1u, got.size());
    EXPECT_TRUE(got[0].length.exact);
    EXPECT_EQ(2000, got[0].length.ms);
}

}  // namespace
