// Audio helper of the end-to-end test.
//   e2e_audio tone <file.wav> <Hz> <seconds>   writes a stereo 16-bit 44 100 Hz sine (amplitude 0.5)
//   e2e_audio peak <file.wav>                  prints the strongest frequency of the loudest second
//                                              and that second's RMS (0..1): "<Hz> <rms>"
//   e2e_audio gaps <file.wav> <Hz>...          from the first sound to the last: where they stand, the
//                                              longest silent run, and for each tone the strongest it
//                                              comes in any half second (0..1):
//                                              "<first s> <last s> <longest silence ms> <level>..."
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sound/SoundFixtures.h"

namespace {

int writeTone(const char* path, double freq, double seconds) {
    try {
        soundtest::writeTone(path,
                             {.seconds = seconds, .hz = freq, .rounding = soundtest::Rounding::Nearest});
    } catch (const std::exception&) {
        return 1;
    }
    return 0;
}

// The left channel of a sound file and its rate; false when it cannot be read.
bool readLeft(const char* path, std::vector<double>& left, std::size_t& rate) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path, SFM_READ, &info);
    if (!f || info.channels < 1 || info.samplerate <= 0) {
        if (f) sf_close(f);
        return false;
    }
    std::vector<double> all(static_cast<std::size_t>(info.frames) * info.channels);
    const sf_count_t got = sf_readf_double(f, all.data(), info.frames);
    sf_close(f);
    rate = static_cast<std::size_t>(info.samplerate);
    left.assign(static_cast<std::size_t>(std::max<sf_count_t>(got, 0)), 0.0);
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = all[i * info.channels];
    return true;
}

int peak(const char* path) {
    std::vector<double> left;
    std::size_t rate = 0;
    if (!readLeft(path, left, rate)) {
        std::printf("0 0\n");
        return 1;
    }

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
    double bestFreq = 0, bestLevel = -1;
    for (double fr = 50; fr <= 8000; fr += 5) {
        const double p = soundtest::toneLevel(second, fr, soundtest::Window::None, rate);
        if (p > bestLevel) bestLevel = p, bestFreq = fr;
    }
    for (double fr = bestFreq - 5; fr <= bestFreq + 5; fr += 0.1) {
        const double p = soundtest::toneLevel(second, fr, soundtest::Window::None, rate);
        if (p > bestLevel) bestLevel = p, bestFreq = fr;
    }
    std::printf("%.1f %.4f\n", bestFreq, bestRms);
    return 0;
}

// Silent: a 10 ms stretch whose RMS stays under this (about -50 dB of full scale).
constexpr double kSilentRms = 0.003;

int gaps(const char* path, const std::vector<double>& tones) {
    std::vector<double> left;
    std::size_t rate = 0;
    if (!readLeft(path, left, rate)) {
        std::printf("0 0 0\n");
        return 1;
    }

    const std::size_t block = rate / 100;
    long first = -1, last = -1, run = 0, longest = 0;
    for (std::size_t b = 0; (b + 1) * block <= left.size(); ++b) {
        double s = 0;
        for (std::size_t i = b * block; i < (b + 1) * block; ++i) s += left[i] * left[i];
        const bool silent = std::sqrt(s / block) < kSilentRms;
        if (silent) {
            ++run;
            continue;
        }
        if (first >= 0) longest = std::max(longest, run);
        if (first < 0) first = static_cast<long>(b);
        last = static_cast<long>(b);
        run = 0;
    }
    std::printf("%.2f %.2f %ld", first / 100.0, (last + 1) / 100.0, longest * 10);
    for (double hz : tones) {
        double best = 0;
        for (std::size_t start = 0; start + rate / 2 <= left.size(); start += rate / 4) {
            const std::vector<double> half(left.begin() + start, left.begin() + start + rate / 2);
            best = std::max(best, soundtest::toneLevel(half, hz, soundtest::Window::Hann, rate));
        }
        std::printf(" %.4f", best);
    }
    std::printf("\n");
    return first >= 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "tone" && argc == 5) return writeTone(argv[2], std::atof(argv[3]), std::atof(argv[4]));
    if (cmd == "peak" && argc == 3) return peak(argv[2]);
    if (cmd == "gaps" && argc >= 3) {
        std::vector<double> tones;
        for (int i = 3; i < argc; ++i) tones.push_back(std::atof(argv[i]));
        return gaps(argv[2], tones);
    }
    std::fprintf(stderr, "usage: e2e_audio tone <file> <Hz> <seconds> | peak <file> | gaps <file> <Hz>...\n");
    return 2;
}
