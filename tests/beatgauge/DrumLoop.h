// Drum loops synthesised in memory: kick, snare and hats on a sixteenth-note grid, mono,
// 16-bit scale, 44 100 samples per second. Deterministic for a given seed.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace drumloop {

constexpr double kRate = 44100.0;

// One bar of sixteenths per voice: 'x' strikes, anything else rests.
struct Pattern {
    const char* kick;
    const char* snare;
    const char* hat;
};

constexpr Pattern kFourOnTheFloor{"x...x...x...x...", "....x.......x...", "..x...x...x...x."};
constexpr Pattern kBackbeat{"x.....x.x.......", "....x.......x...", "x.x.x.x.x.x.x.x."};
constexpr Pattern kBreakbeat{"x.........x.....", "....x.......x...", "x.x.x.x.x.x.x.x."};

class Noise {
  public:
    explicit Noise(uint32_t seed) : m_state(seed ? seed : 1) {}
    double next() {  // uniform in -1..1
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state / 2147483648.0 - 1.0;
    }

  private:
    uint32_t m_state;
};

inline void addKick(std::vector<float>& out, size_t at) {
    double phase = 0.0;
    for (size_t i = 0; i < static_cast<size_t>(0.35 * kRate) && at + i < out.size(); ++i) {
        const double t = i / kRate;
        const double freq = 45.0 + 75.0 * std::exp(-t / 0.04);  // pitch drops from 120 to 45 Hz
        phase += 2.0 * std::numbers::pi * freq / kRate;
        out[at + i] += static_cast<float>(20000.0 * std::exp(-t / 0.12) * std::sin(phase));
    }
}

inline void addSnare(std::vector<float>& out, size_t at, Noise& noise) {
    for (size_t i = 0; i < static_cast<size_t>(0.2 * kRate) && at + i < out.size(); ++i) {
        const double t = i / kRate;
        const double body = std::sin(2.0 * std::numbers::pi * 185.0 * t) * std::exp(-t / 0.05);
        out[at + i] += static_cast<float>(7000.0 * body + 6000.0 * noise.next() * std::exp(-t / 0.06));
    }
}

inline void addHat(std::vector<float>& out, size_t at, Noise& noise) {
    double last = 0.0;
    for (size_t i = 0; i < static_cast<size_t>(0.05 * kRate) && at + i < out.size(); ++i) {
        const double n = noise.next();
        out[at + i] += static_cast<float>(2500.0 * (n - last) * std::exp(-(i / kRate) / 0.012));
        last = n;  // the first difference keeps only the high end
    }
}

// A loop of the given tempo and length; the first beat falls on sample 0.
inline std::vector<float> makeLoop(double bpm, double seconds, const Pattern& pattern = kFourOnTheFloor,
                                   uint32_t seed = 1) {
    std::vector<float> out(static_cast<size_t>(seconds * kRate), 0.0f);
    Noise noise(seed);
    const double sixteenth = 60.0 / bpm / 4.0 * kRate;
    for (long step = 0;; ++step) {
        const size_t at = static_cast<size_t>(std::llround(step * sixteenth));
        if (at >= out.size()) break;
        const int k = static_cast<int>(step % 16);
        if (pattern.kick[k] == 'x') addKick(out, at);
        if (pattern.snare[k] == 'x') addSnare(out, at, noise);
        if (pattern.hat[k] == 'x') addHat(out, at, noise);
    }
    return out;
}

// Music-like input: the loop under a bass line on the beat and a quiet noise pad.
inline std::vector<float> makeMusic(double bpm, double seconds, uint32_t seed = 7) {
    std::vector<float> out = makeLoop(bpm, seconds, kFourOnTheFloor, seed);
    Noise noise(seed + 1);
    const double beat = 60.0 / bpm * kRate;
    const double notes[4] = {55.0, 65.41, 73.42, 49.0};
    for (size_t i = 0; i < out.size(); ++i) {
        const long n = static_cast<long>(i / beat);
        const double inBeat = (i - n * beat) / kRate;
        const double bass =
            std::sin(2.0 * std::numbers::pi * notes[n % 4] * i / kRate) * std::exp(-inBeat / 0.3);
        const double value = out[i] + 4000.0 * bass + 500.0 * noise.next();
        out[i] = static_cast<float>(std::fmax(-32768.0, std::fmin(32767.0, value)));
    }
    return out;
}

}  // namespace drumloop
