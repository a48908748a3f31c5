// Sound engine figures:
// - Decode/<format>: decoding into a stream's read-ahead ring, in times real time ("x_realtime");
//   for WAV and Ogg also the library called directly on the same file, reading it whole into
//   floats a chunk at a time ("Direct"), which the ring's decoding should match.
// - Seek/<format>: from a seek request to the first chunk decoded at the new place.
// - Mix/<case>: cost of mixing one playing channel at pitch 1.08 (47 628 Hz for a 44.1 kHz file),
//   in per cent of one core ("core_pct"); alone, and with the deck's effects rack (13 effects);
//   of a deck's analysis channel at +3 %, on an engine as it is and on one marked as only measured
//   (useLightResampler: the variable-rate converter is the same for both); and of the
//   waveform's scan at 3.5 times the rate, heard and on an engine that is not (its decimator).
// - Converter/<block>/<pitch>: the rate converter's cost at +3 % and -3 % on a stereo channel, in
//   1024- and 256-frame blocks: the engine's channel ("Channel", everything the mix does for it)
//   and the converter library called directly on the same material ("Direct"), in per cent of one
//   core.
// - Images: a 10 kHz tone played at 1.08 times its rate; the strongest component that is not the
//   10.8 kHz tone, in dB below it ("spur_db"; more negative is cleaner).
// - PitchJumps: a 1 kHz tone whose speed jumps at random within +-8 % every 5 ms, as a hand on the
//   pitch slider or the beat sync does; the energy above 4 kHz in dB below the whole ("above4k_db"),
//   with the floor that 16-bit rounding alone leaves under it and the same from a float file; the
//   steady case at 16 bits also through the converter library called directly, and the strongest
//   line of each ("..._line_db").
// - Meters/<material>/<pitch>: the level readings of an analysis engine (marked as only measured)
//   against those of an engine as it is, read every 35 ms as the deck's meters do, over
//   hi-hats, white noise and a steady 50 Hz tone at 0.8: the largest difference of one reading in
//   dB ("max_db"), the mean difference ("mean_db", negative: the fast converter reads lower) and
//   the lowest and highest reading of the fast one ("low", "high"); and for each converter the
//   largest difference of a reading from the file's own peak over the same stretch
//   ("medium_file_db", "fast_file_db") and the mean of it ("medium_file_mean_db", ...).
// - ScanReadings/<material>: the waveform's readings on the scan engine, over the same material:
//   how far one reading moves when the material starts one source frame later, and their mean
//   against the file's own peak.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <soxr.h>
#include <vorbis/vorbisfile.h>
// The figures are CPU time of the mixing (rendering) thread; the reader's decoding runs on its own
// thread and is measured by the decode figures.

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "beatgauge/DrumLoop.h"
#include "platform/sound/Devices.h"
#include "platform/sound/EngineMix.h"
#include "platform/sound/SoundEngine.h"
#include "platform/sound/SoundFixtures.h"
#include "platform/sound/StreamReader.h"
#include "platform/sound/StreamSource.h"

using namespace soundtest;

namespace {

constexpr int ms5 = 5 * 441 / 10;

TempDir& dir() {
    static TempDir d;
    return d;
}

// A stereo file's frames as floats, interleaved (empty when it does not open).
std::vector<float> readStereo(const std::string& path) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(path.c_str(), SFM_READ, &info);
    if (!sf) return {};
    std::vector<float> frames(static_cast<size_t>(info.frames) * 2);
    sf_readf_float(sf, frames.data(), info.frames);
    sf_close(sf);
    return frames;
}

const std::string& track(Format f) {
    static std::string paths[3];
    std::string& p = paths[static_cast<int>(f)];
    if (p.empty()) {
        const char* names[] = {"t.wav", "t.ogg", "t.mp3"};
        p = writeTone(dir().file(names[static_cast<int>(f)]), {.seconds = 60.0, .hz = 440}, f);
    }
    return p;
}

void decode(benchmark::State& state, Format f, unsigned mode) {
    const std::string& path = track(f);
    double seconds = 0;
    for (auto _ : state) {
        auto s = snd::StreamSource::open(path, mode);
        // Decode the whole track, handing each chunk on as the mixer would.
        while (!s->exhausted) {
            s->fillOne();
            const float* data = nullptr;
            long n = s->peek(&data);
            s->consume(n);
            benchmark::DoNotOptimize(data);
        }
        seconds += static_cast<double>(s->frames()) / s->rate();
    }
    state.counters["x_realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}

void BM_DecodeWav(benchmark::State& s) {
    decode(s, Format::Wav, 0x1A0050);
}
void BM_DecodeOgg(benchmark::State& s) {
    decode(s, Format::Ogg, 0x1A0050);
}
void BM_DecodeMp3(benchmark::State& s) {
    decode(s, Format::Mp3, 0x1A0050);
}
void BM_DecodeMp3Mono(benchmark::State& s) {
    decode(s, Format::Mp3, 0x20130);
}
// The libraries' own reading of the same files: opened, read whole into floats kChunkFrames frames
// at a time (as the ring's chunks are), closed.
void BM_DecodeWavDirect(benchmark::State& state) {
    double seconds = 0;
    std::vector<float> chunk(snd::kChunkFrames * 2);
    for (auto _ : state) {
        SF_INFO info{};
        SNDFILE* sf = sf_open(track(Format::Wav).c_str(), SFM_READ, &info);
        while (sf_readf_float(sf, chunk.data(), snd::kChunkFrames) > 0)
            benchmark::DoNotOptimize(chunk.data());
        sf_close(sf);
        seconds += static_cast<double>(info.frames) / info.samplerate;
    }
    state.counters["x_realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
void BM_DecodeOggDirect(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        OggVorbis_File vf{};
        ov_fopen(track(Format::Ogg).c_str(), &vf);
        float** pcm = nullptr;
        int link = 0;
        while (ov_read_float(&vf, &pcm, snd::kChunkFrames, &link) > 0) benchmark::DoNotOptimize(pcm);
        seconds += static_cast<double>(ov_pcm_total(&vf, -1)) / ov_info(&vf, -1)->rate;
        ov_clear(&vf);
    }
    state.counters["x_realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeWav)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeWavDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeOgg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeOggDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeMp3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeMp3Mono)->Unit(benchmark::kMillisecond);

// From a seek request to the first chunk decoded at the new place, on a 60 s track.
void seek(benchmark::State& state, Format f) {
    auto s = snd::StreamSource::open(track(f), 0x1A0050);
    s->fillOne();
    uint32_t x = 12345;
    for (auto _ : state) {
        x = x * 1664525u + 1013904223u;
        s->requestSeek(static_cast<int64_t>(x % static_cast<uint32_t>(s->frames())));
        s->takeSeek();
        s->dropStale();
        s->fillOne();
        const float* data = nullptr;
        benchmark::DoNotOptimize(s->peek(&data));
    }
}
void BM_SeekWav(benchmark::State& s) {
    seek(s, Format::Wav);
}
void BM_SeekOgg(benchmark::State& s) {
    seek(s, Format::Ogg);
}
void BM_SeekMp3(benchmark::State& s) {
    seek(s, Format::Mp3);
}
BENCHMARK(BM_SeekWav)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SeekOgg)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SeekMp3)->Unit(benchmark::kMicrosecond);

// One channel mixed through the mixing-thread code itself, at pitch 1.08 (an output channel) or
// +3 % in the device's 256-frame periods (a deck's analysis channel: mono, either converter), or a
// monitor channel at pitch 0 in those periods, heard or at volume 0 (no monitoring), or the
// waveform's scan at 3.5 times the rate: on an engine that is heard (the converter alone) and on one
// whose final copy is off, as the scan engine's is (the decimator before the converter).
enum class Kind { Output, AnalysisMedium, AnalysisFast, Monitor, MonitorSilent, ScanHeard, Scan, Stereo3 };
void mix(benchmark::State& state, bool rack, Kind kind = Kind::Output, int blockFrames = 0,
         int stereoHz = 45423) {
    snd::useManualBackend(1);
    snd::SoundEngine e;
    e.useLightResampler(kind == Kind::AnalysisFast);
    e.SetBufferSize(1);
    e.Init(44100, 20, 10);
    const bool analysis = kind == Kind::AnalysisMedium || kind == Kind::AnalysisFast;
    int s = e.Stream_Open(track(Format::Wav), analysis ? 0x20130 : 0x1A0050, -1, 0);
    int ch = e.Stream_PlayEx(-1, s, 0, true);
    if (rack) {
        for (int band = 0; band < 10; ++band) e.FX_SetParamEQ(e.FX_Enable(ch, 7), 80.0f * (band + 1), 18, 3);
        e.FX_SetFlanger(e.FX_Enable(ch, 4), 100, 100, 50, 0.2f, 1, 4, 0);
        e.FX_SetEcho(e.FX_Enable(ch, 3), 50, 15, 150, 150, 1);
        e.FX_SetWavesReverb(e.FX_Enable(ch, 8), 0, -10, 2551, 0.15f);
    }
    const bool scan = kind == Kind::ScanHeard || kind == Kind::Scan;
    e.SetFrequency(ch, kind == Kind::Output    ? 47628
                       : analysis              ? 45423
                       : kind == Kind::Stereo3 ? stereoHz
                       : scan                  ? 154350
                                               : 44100);
    if (kind == Kind::MonitorSilent) e.SetVolume(ch, 0);
    if (kind == Kind::Scan) e.DSP_SetActive(e.DSP_GetClipAndCopyUnit(), false);
    e.SetPaused(ch, false);
    snd::ManualDevice& dev = snd::manualDevice(0);
    dev.setCapturing(false);
    const int kFrames = blockFrames > 0 ? blockFrames : kind == Kind::Output ? 1024 : 256;
    int64_t frames = 0;
    for (auto _ : state) {
        if (e.Stream_GetTime(s) > 50000) e.Stream_SetTime(s, 0);
        dev.render(kFrames);
        frames += kFrames;
    }
    state.counters["core_pct"] = benchmark::Counter(
        frames / 44100.0 / 100.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    dev.setCapturing(true);
    e.Close();
}
void BM_MixPitch108(benchmark::State& s) {
    mix(s, false);
}
void BM_MixPitch108WithRack(benchmark::State& s) {
    mix(s, true);
}
void BM_MixAnalysisMedium(benchmark::State& s) {
    mix(s, false, Kind::AnalysisMedium);
}
void BM_MixAnalysisFast(benchmark::State& s) {
    mix(s, false, Kind::AnalysisFast);
}
void BM_MixMonitor(benchmark::State& s) {
    mix(s, false, Kind::Monitor);
}
void BM_MixMonitorSilent(benchmark::State& s) {
    mix(s, false, Kind::MonitorSilent);
}
void BM_MixScanHeard(benchmark::State& s) {
    mix(s, false, Kind::ScanHeard);
}
void BM_MixScan(benchmark::State& s) {
    mix(s, false, Kind::Scan);
}
// The converter at +3 % (and -3 %) on a stereo channel: the engine's channel and the library called
// directly, on the same track, in blocks of state.range(0) frames. Below the track's own rate the
// library takes a dearer way (about twice the cost at -3 % that it has at +3 %).
int pitchedHz(int pitchPct) {
    return static_cast<int>(std::lround(44100 * (1 + pitchPct / 100.0)));
}
void BM_ConverterChannel(benchmark::State& s) {
    mix(s, false, Kind::Stereo3, static_cast<int>(s.range(0)), pitchedHz(static_cast<int>(s.range(1))));
}
void BM_ConverterDirect(benchmark::State& state) {
    const int block = static_cast<int>(state.range(0));
    const std::vector<float> in = readStereo(track(Format::Wav));
    const auto trackFrames = static_cast<double>(in.size() / 2);
    const double io = pitchedHz(static_cast<int>(state.range(1))) / 44100.0;
    const soxr_quality_spec_t q = soxr_quality_spec(SOXR_HQ, SOXR_VR);
    soxr_t r = soxr_create(16.0, 1.0, 2, nullptr, nullptr, &q, nullptr);  // as the channels make it
    soxr_set_io_ratio(r, io, 0);
    std::vector<float> out(static_cast<size_t>(block) * 2);
    double given = 0, used = 0;  // input frames handed over, and those the output stands for
    int64_t frames = 0;
    for (auto _ : state) {
        if (given + 4096 > trackFrames) {
            soxr_clear(r);
            soxr_set_io_ratio(r, io, 0);
            given = used = 0;
        }
        // As much input as the block needs and the filter looks ahead, so that none piles up.
        const auto want = static_cast<size_t>(std::max(0.0, std::ceil(used + block * io + 512 - given)));
        size_t idone = 0, odone = 0;
        soxr_process(r, in.data() + static_cast<size_t>(given) * 2, want, &idone, out.data(),
                     static_cast<size_t>(block), &odone);
        given += static_cast<double>(idone);
        used += static_cast<double>(odone) * io;
        benchmark::DoNotOptimize(out.data());
        frames += block;
    }
    soxr_delete(r);
    state.counters["core_pct"] = benchmark::Counter(
        frames / 44100.0 / 100.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ConverterChannel)
    ->ArgNames({"block", "pitch"})
    ->ArgsProduct({{1024, 256}, {3, -3}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConverterDirect)
    ->ArgNames({"block", "pitch"})
    ->ArgsProduct({{1024, 256}, {3, -3}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixPitch108)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixPitch108WithRack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixAnalysisMedium)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixAnalysisFast)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixMonitor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixMonitorSilent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixScanHeard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixScan)->Unit(benchmark::kMicrosecond);

// In place, the discrete transform of a (its size a power of two): bit-reversed order, then
// radix-2 butterflies.
void transform(std::vector<std::complex<double>>& a) {
    const int n = static_cast<int>(a.size());
    const double pi = std::acos(-1.0);
    for (int i = 1, j = 0; i < n; ++i) {
        int bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (int len = 2; len <= n; len <<= 1) {
        std::complex<double> wl = std::polar(1.0, -2 * pi / len);
        for (int i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (int k = 0; k < len / 2; ++k, w *= wl) {
                auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// Largest component outside the tone, relative to the tone, from a long windowed transform.
double spurDb(const std::vector<float>& x, double toneHz) {
    const int n = 1 << 16;
    std::vector<std::complex<double>> a(n);
    const double pi = std::acos(-1.0);
    for (int i = 0; i < n; ++i) {
        // 4-term Blackman-Harris: side lobes below -92 dB.
        double w = 0.35875 - 0.48829 * std::cos(2 * pi * i / n) + 0.14128 * std::cos(4 * pi * i / n) -
                   0.01168 * std::cos(6 * pi * i / n);
        a[i] = x[i] * w;
    }
    transform(a);
    const int toneBin = static_cast<int>(std::lround(toneHz * n / 44100.0));
    double tone = 0, spur = 0;
    for (int k = 2; k < n / 2; ++k) {
        double m = std::abs(a[k]);
        if (std::abs(k - toneBin) <= 8)
            tone = std::max(tone, m);
        else
            spur = std::max(spur, m);
    }
    return 20 * std::log10(spur / tone);
}

void BM_ImagesOf10kHzAt108(benchmark::State& state) {
    snd::useManualBackend(1);
    std::string path = writeTone(dir().file("10k.wav"), {.seconds = 5.0, .hz = 10000, .amplitude = 0.5});
    double db = 0;
    for (auto _ : state) {
        snd::SoundEngine e;
        e.Init(44100, 20, 10);
        int s = e.Stream_Open(path, 0x1A0050, -1, 0);
        int ch = e.Stream_PlayEx(-1, s, 0, true);
        e.SetFrequency(ch, 47628);
        e.SetPaused(ch, false);
        snd::manualDevice(0).render(4410);
        db = spurDb(side(snd::manualDevice(0).render(1 << 16), 0), 10800.0);
        e.Close();
    }
    snd::manualDevice(0).clearCaptured();
    state.counters["spur_db"] = db;
}
BENCHMARK(BM_ImagesOf10kHzAt108)->Iterations(1)->Unit(benchmark::kMillisecond);

// Power spectrum of x (averaged over half-overlapping Kaiser windows, beta 16: side lobes far below
// what is measured), as bins of 44100 / n Hz.
std::vector<double> powerSpectrum(const std::vector<float>& x, int n) {
    auto i0 = [](double v) {
        double sum = 1, term = 1;
        for (int k = 1; k < 60; ++k) {
            term *= (v / (2 * k)) * (v / (2 * k));
            sum += term;
        }
        return sum;
    };
    std::vector<double> w(n);
    for (int i = 0; i < n; ++i) {
        double r = 2.0 * i / (n - 1) - 1.0;
        w[i] = i0(16.0 * std::sqrt(std::max(0.0, 1 - r * r))) / i0(16.0);
    }
    std::vector<double> power(n / 2, 0.0);
    std::vector<std::complex<double>> a(n);
    for (size_t start = 0; start + n <= x.size(); start += n / 2) {
        for (int i = 0; i < n; ++i) a[i] = x[start + i] * w[i];
        transform(a);
        for (int k = 0; k < n / 2; ++k) power[k] += std::norm(a[k]);
    }
    return power;
}

// What is left of a tone besides the tone, in dB below the whole: the energy above 4 kHz, and the
// strongest single bin more than 60 Hz away from `toneHz` (a line of distortion stands out there;
// noise spreads over all bins).
struct Residue {
    double above4k = 0, line = 0;
};
Residue residue(const std::vector<float>& x, double toneHz) {
    const int n = 1 << 14;
    const std::vector<double> power = powerSpectrum(x, n);
    double all = 0, high = 0, line = 0;
    for (int k = 1; k < n / 2; ++k) {
        const double hz = k * 44100.0 / n;
        all += power[k];
        if (hz > 4000) high += power[k];
        if (std::fabs(hz - toneHz) > 60) line = std::max(line, power[k]);
    }
    return {10 * std::log10(high / all), 10 * std::log10(line / all)};
}

// Energy above 4 kHz of the 1 kHz tone, in dB below the whole: its speed jumping every 5 ms when
// `jumps`, else held at +3 %. The tone is written at the amplitude given, as 16-bit or as float.
double energyAbove4k(bool jumps, double amplitude, bool floatFile, Residue* steady = nullptr) {
    snd::useManualBackend(1);
    const std::string name = std::string("1k-") + std::to_string(amplitude) + (floatFile ? "-f.wav" : ".wav");
    const std::string path =
        writeTone(dir().file(name), {.seconds = 12.0, .hz = 1000, .amplitude = amplitude},
                  floatFile ? Format::WavFloat : Format::Wav);
    snd::SoundEngine e;
    e.SetBufferSize(1);
    e.Init(44100, 20, 10);
    int s = e.Stream_Open(path, 0x1A0050, -1, 0);
    int ch = e.Stream_PlayEx(-1, s, 0, true);
    e.SetPaused(ch, false);
    if (!jumps) e.SetFrequency(ch, 45423);
    snd::ManualDevice& dev = snd::manualDevice(0);
    dev.render(4410);
    dev.clearCaptured();
    uint32_t x = 2024;
    for (int block = 0; block < 1600; ++block) {  // 8 s in 5 ms steps
        x = x * 1664525u + 1013904223u;
        const double jump = (static_cast<double>(x >> 8) / 8388608.0 - 1.0) * 0.08;
        if (jumps) e.SetFrequency(ch, static_cast<int>(std::lround(44100 * (1 + jump))));
        dev.render(ms5);
    }
    const Residue r = residue(side(dev.captured(), 0), 1030.0);
    if (steady) *steady = r;
    dev.clearCaptured();
    e.Close();
    return r.above4k;
}

// The same steady +3 % of the tone at 0.9 from a float file, through the converter library called
// directly (as the channels make it, from the file's first frame), rounded to 16 bits as the device
// rounds the mix: what the library itself leaves at 16 bits, against the engine's channel.
Residue directSteady16() {
    const long frames = 44100L * 12;
    std::vector<float> in(static_cast<size_t>(frames));
    for (long i = 0; i < frames; ++i)
        in[static_cast<size_t>(i)] =
            static_cast<float>(0.9 * std::sin(2 * std::acos(-1.0) * 1000.0 * i / 44100.0));
    const soxr_quality_spec_t q = soxr_quality_spec(SOXR_HQ, SOXR_VR);
    soxr_t r = soxr_create(16.0, 1.0, 1, nullptr, nullptr, &q, nullptr);
    soxr_set_io_ratio(r, 45423.0 / 44100.0, 0);
    std::vector<float> out(static_cast<size_t>(frames));
    size_t idone = 0, odone = 0;
    soxr_process(r, in.data(), in.size(), &idone, out.data(), out.size(), &odone);
    soxr_delete(r);
    // Past the start, the 8 s the engine's figure covers.
    std::vector<float> kept(out.begin() + 8820, out.begin() + 8820 + 44100 * 8);
    for (float& v : kept)
        v = static_cast<float>(std::lrint(std::clamp(v * 32768.0f, -32768.0f, 32767.0f))) / 32768.0f;
    return residue(kept, 1030.0);
}

// above4k_db: the tone at half of full scale from a 16-bit file, the first measure taken of it.
// steady_db: the same tone held at +3 %, which has no steps at all: what is left there is the
// rounding to 16 bits of the file and of the output, the floor under the first figure.
// full_float_db: the speed jumping, on a tone at 0.9 of full scale from a float file, so the
// rounding lies lower and what the jumps themselves leave shows; full_float_steady_db the same held
// at +3 %, where only the output's rounding to 16 bits is left.
// direct_steady_db: that last figure from the converter library called directly. Its float output
// carries a residue near -125 dB that is not periodic with the tone: the 16-bit rounding then
// spreads as noise (the floor of plain rounding) rather than falling on the tone's harmonics, so
// this figure sits at that floor, and the strongest line ("..._line_db") is lower than a converter
// whose output repeats exactly would leave.
void BM_PitchJumpsEnergyAbove4k(benchmark::State& state) {
    double jumps = 0, steady = 0, full = 0;
    Residue fullSteady, direct;
    for (auto _ : state) {
        jumps = energyAbove4k(true, 0.5, false);
        steady = energyAbove4k(false, 0.5, false);
        full = energyAbove4k(true, 0.9, true);
        energyAbove4k(false, 0.9, true, &fullSteady);
        direct = directSteady16();
    }
    state.counters["above4k_db"] = jumps;
    state.counters["steady_db"] = steady;
    state.counters["full_float_db"] = full;
    state.counters["full_float_steady_db"] = fullSteady.above4k;
    state.counters["full_float_steady_line_db"] = fullSteady.line;
    state.counters["direct_steady_db"] = direct.above4k;
    state.counters["direct_steady_line_db"] = direct.line;
}
BENCHMARK(BM_PitchJumpsEnergyAbove4k)->Iterations(1)->Unit(benchmark::kMillisecond);

// 10 s of 16-bit stereo material for the meters: 0 hi-hats (a burst of noise above 6 kHz, flat up
// to the top of the band, decaying in 40 ms, every eighth note at 120 beats a minute), 1 white
// noise at 0.3 rms, 2 a steady 50 Hz tone at 0.8, 3 music: drums over a bass line at 125 beats a
// minute.
const std::string& meterMaterial(int kind) {
    static std::string paths[4];
    std::string& p = paths[kind];
    if (!p.empty()) return p;
    p = dir().file("meters" + std::to_string(kind) + ".wav");
    const int frames = 44100 * 10;
    const std::vector<float> music = kind == 3 ? drumloop::makeMusic(125, 10.0) : std::vector<float>();
    uint32_t x = 7;
    auto noise = [&x] {  // uniform in -1..1
        x = x * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<double>(x >> 8) / 8388608.0 - 1.0);
    };
    // A second-order high pass at 6 kHz (Butterworth): the noise above it is flat up to the top.
    struct HighPass {
        double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        HighPass() {
            const double w = 2 * std::acos(-1.0) * 6000.0 / 44100.0, q = std::sqrt(0.5);
            const double alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
            b0 = (1 + c) / 2 / a0;
            b1 = -(1 + c) / a0;
            b2 = b0;
            a1 = -2 * c / a0;
            a2 = (1 - alpha) / a0;
        }
        float run(float x) {
            const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            return static_cast<float>(y);
        }
    } hpL, hpR;
    writeSound(p, {}, frames, [&](long i, float* s) {
        float l = 0, r = 0;
        if (kind == 0) {
            const double t = static_cast<double>(i % 5512) / 44100.0;  // an eighth note at 120
            const float env = static_cast<float>(0.9 * std::exp(-t / 0.04));
            l = env * hpL.run(noise());
            r = env * hpR.run(noise());
        } else if (kind == 1) {
            l = 0.52f * noise();
            r = 0.52f * noise();
        } else if (kind == 2) {
            l = r = static_cast<float>(0.8 * std::sin(2 * std::acos(-1.0) * 50.0 * i / 44100.0));
        } else {
            l = r = music[static_cast<size_t>(i)] / 32768.0f;
        }
        s[0] = l;
        s[1] = r;
    });
    return p;
}

// The mono mix-down of the material, as the analysis stream reads it.
std::vector<float> materialMono(int kind) {
    const std::vector<float> st = readStereo(meterMaterial(kind));
    std::vector<float> mono(st.size() / 2);
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = (st[2 * i] + st[2 * i + 1]) / 2;
    return mono;
}

void BM_Meters(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const int hz = static_cast<int>(state.range(1));
    double maxDb = 0, sumDb = 0, low = 1, high = 0, fileDb[2] = {0, 0}, fileSum[2] = {0, 0};
    int fileReads = 0;
    int reads = 0;
    const std::vector<float> mono = materialMono(kind);
    for (auto _ : state) {
        snd::useManualBackend(2);
        snd::SoundEngine medium, fast;
        fast.useLightResampler(true);
        int ch[2] = {0, 0};
        snd::SoundEngine* engines[2] = {&medium, &fast};
        for (int k = 0; k < 2; ++k) {
            snd::SoundEngine& e = *engines[k];
            e.SetBufferSize(1);
            e.SetDriver(k);
            e.Init(44100, 20, 10);
            ch[k] = e.Stream_PlayEx(-1, e.Stream_Open(meterMaterial(kind), 0x20130, -1, 0), 0, true);
            e.SetFrequency(ch[k], hz);
            e.SetPaused(ch[k], false);
        }
        const int step = 35 * 441 / 10;
        float level[2][2];
        for (int read = 0; read < 250; ++read) {  // 8.75 s of the material at most
            for (int k = 0; k < 2; ++k) {
                snd::manualDevice(k).render(step);
                engines[k]->GetCurrentLevels(ch[k], &level[k][0], &level[k][1]);
            }
            if (read < 4) continue;  // past the converters' start
            // The file's own peak over what this reading covers.
            const double speed = hz / 44100.0;
            const size_t from = static_cast<size_t>(read * step * speed);
            const size_t to = std::min(mono.size(), static_cast<size_t>((read + 1) * step * speed));
            float filePeak = 0;
            for (size_t i = from; i < to; ++i) filePeak = std::max(filePeak, std::fabs(mono[i]));
            for (int k = 0; k < 2 && filePeak > 0.01f; ++k) {
                const double db = 20.0 * std::log10(static_cast<double>(level[k][0]) / filePeak);
                fileDb[k] = std::max(fileDb[k], std::fabs(db));
                fileSum[k] += db;
            }
            fileReads += filePeak > 0.01f;
            for (int side = 0; side < 2; ++side) {
                if (level[0][side] < 0.01f) continue;
                const double db = 20 * std::log10(level[1][side] / level[0][side]);
                maxDb = std::max(maxDb, std::fabs(db));
                sumDb += db;
                ++reads;
                low = std::min(low, static_cast<double>(level[1][side]));
                high = std::max(high, static_cast<double>(level[1][side]));
            }
        }
        for (int k = 0; k < 2; ++k) {
            engines[k]->Close();
            snd::manualDevice(k).clearCaptured();
        }
    }
    state.counters["max_db"] = maxDb;
    state.counters["mean_db"] = reads ? sumDb / reads : 0.0;
    state.counters["low"] = low;
    state.counters["high"] = high;
    state.counters["medium_file_db"] = fileDb[0];
    state.counters["fast_file_db"] = fileDb[1];
    state.counters["medium_file_mean_db"] = fileReads ? fileSum[0] / fileReads : 0.0;
    state.counters["fast_file_mean_db"] = fileReads ? fileSum[1] / fileReads : 0.0;
}
BENCHMARK(BM_Meters)
    ->ArgNames({"material", "hz"})
    ->ArgsProduct({{0, 1, 2, 3}, {44100, 45423}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The waveform's readings: the scan engine as the waveform runs it (3.5 times the rate, its final
// copy off, a reading every 10 ms of its output), over the meters' material. Against the same scan
// of the material started one source frame later ("shift_max_db", "shift_p95_db": the largest
// difference of one reading, and the one 95 % of them stay within; a peak of samples at the output
// rate moves that much with where the samples fall, wherever the material has much near the top of
// the band), and against the file's own peak over the stretch each reading covers ("file_mean_db").
std::vector<float> scanReadings(const std::string& path, int reads) {
    snd::useManualBackend(1);
    snd::SoundEngine e;
    e.SetBufferSize(1);
    e.Init(44100, 20, 10);
    e.DSP_SetActive(e.DSP_GetClipAndCopyUnit(), false);
    const int s = e.Stream_Open(path, 0x20000, -1, 0);
    const int ch = e.Stream_PlayEx(-1, s, 0, true);
    e.SetFrequency(ch, 154350);
    e.SetPaused(ch, false);
    std::vector<float> levels;
    for (int read = 0; read < reads; ++read) {
        snd::manualDevice(0).render(441);
        float l = 0, r = 0;
        e.GetCurrentLevels(ch, &l, &r);
        levels.push_back(l);
        levels.push_back(r);
    }
    e.Close();
    snd::manualDevice(0).clearCaptured();
    return levels;
}

void BM_ScanReadings(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const std::vector<float> st = readStereo(meterMaterial(kind));
    const std::string later = dir().file("scan-later" + std::to_string(kind) + ".wav");
    writeSound(later, {}, static_cast<long>(st.size() / 2) + 1, [&](long i, float* f) {
        f[0] = i > 0 ? st[2 * static_cast<size_t>(i - 1)] : 0.0f;
        f[1] = i > 0 ? st[2 * static_cast<size_t>(i - 1) + 1] : 0.0f;
    });
    const int reads = 270;  // 9.45 s of the material
    std::vector<double> shifted, file;
    for (auto _ : state) {
        const std::vector<float> a = scanReadings(meterMaterial(kind), reads);
        const std::vector<float> b = scanReadings(later, reads);
        for (int read = 4; read < reads; ++read) {  // past the converter's start
            const auto from = static_cast<size_t>(read * 441 * 3.5),
                       to = static_cast<size_t>((read + 1) * 441 * 3.5);
            for (size_t side = 0; side < 2; ++side) {
                const size_t k = 2 * static_cast<size_t>(read) + side;
                if (a[k] > 0.01f && b[k] > 0.01f) shifted.push_back(std::fabs(20 * std::log10(b[k] / a[k])));
                float peak = 0;
                for (size_t i = from; i < to; ++i) peak = std::max(peak, std::fabs(st[2 * i + side]));
                if (a[k] > 0.01f && peak > 0.01f) file.push_back(20 * std::log10(a[k] / peak));
            }
        }
    }
    std::sort(shifted.begin(), shifted.end());
    double sum = 0;
    for (double d : file) sum += d;
    state.counters["shift_max_db"] = shifted.empty() ? 0.0 : shifted.back();
    state.counters["shift_p95_db"] = shifted.empty() ? 0.0 : shifted[shifted.size() * 95 / 100];
    state.counters["file_mean_db"] = file.empty() ? 0.0 : sum / static_cast<double>(file.size());
}
BENCHMARK(BM_ScanReadings)
    ->ArgName("material")
    ->DenseRange(0, 3)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
