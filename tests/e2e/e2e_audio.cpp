// Audio helper of the end-to-end test.
//   e2e_audio tone <file.wav> <Hz> <seconds>   writes a stereo 16-bit 44 100 Hz sine (amplitude 0.5)
//   e2e_audio peak <file.wav>                  prints the strongest frequency of the loudest second
//                                              and that second's RMS (0..1): "<Hz> <rms>"
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

namespace {

int writeTone(const char* path, double freq, double seconds) {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path, SFM_WRITE, &info);
    if (!f) return 1;
    const auto frames = static_cast<std::size_t>(seconds * 44100);
    std::vector<short> data(frames * 2);
    for (std::size_t i = 0; i < frames; ++i)
        data[2 * i] = data[2 * i + 1] = static_cast<short>(
            std::lround(0.5 * 32767 * std::sin(2 * std::numbers::pi * freq * i / 44100.0)));
    sf_writef_short(f, data.data(), static_cast<sf_count_t>(frames));
    sf_close(f);
    return 0;
}

double power(const std::vector<double>& x, double freq, double rate) {
    double re = 0, im = 0;
    const double w = 2 * std::numbers::pi * freq / rate;
    for (std::size_t n = 0; n < x.size(); ++n) {
        re += x[n] * std::cos(w * n);
        im -= x[n] * std::sin(w * n);
    }
    return re * re + im * im;
}

int peak(const char* path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path, SFM_READ, &info);
    if (!f || info.channels < 1) {
        std::printf("0 0\n");
        return 1;
    }
    std::vector<double> all(static_cast<std::size_t>(info.frames) * info.channels);
    const sf_count_t got = sf_readf_double(f, all.data(), info.frames);
    sf_close(f);
    const std::size_t rate = static_cast<std::size_t>(info.samplerate);
    std::vector<double> left(static_cast<std::size_t>(got));
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = all[i * info.channels];

    // The loudest whole second, in half-second steps.
    std::size_t best = 0;
    double bestRms = -1;
    for (std::size_t start = 0; start + rate <= left.size(); start += rate / 2) {
        double s = 0;
        for (std::size_t i = start; i < start + rate; ++i) s += left[i] * left[i];
        const double rms = std::sqrt(s / rate);
        if (rms > bestRms) {
            bestRms = rms;
            best = start;
        }
    }
    if (bestRms < 0) {
        std::printf("0 0\n");
        return 1;
    }
    const std::vector<double> second(left.begin() + best, left.begin() + best + rate);
    double bestFreq = 0, bestPower = -1;
    for (double fr = 50; fr <= 8000; fr += 5) {
        const double p = power(second, fr, rate);
        if (p > bestPower) bestPower = p, bestFreq = fr;
    }
    for (double fr = bestFreq - 5; fr <= bestFreq + 5; fr += 0.1) {
        const double p = power(second, fr, rate);
        if (p > bestPower) bestPower = p, bestFreq = fr;
    }
    std::printf("%.1f %.4f\n", bestFreq, bestRms);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "tone" && argc == 5) return writeTone(argv[2], std::atof(argv[3]), std::atof(argv[4]));
    if (cmd == "peak" && argc == 3) return peak(argv[2]);
    std::fprintf(stderr, "usage: e2e_audio tone <file> <Hz> <seconds> | peak <file>\n");
    return 2;
}
