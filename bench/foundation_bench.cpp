/*
 * Times clsDes's EncryptString and DecryptString on a short pipe-separated record and on about 100
 * kB of path lines. Throughput is reported in bytes per second of plaintext. Each input is built
 * once, before its timing loop.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/clsDes.h"

namespace {

std::string trackRecord() {
    return "0|12000|45250|0|0|0|0|0|0|0|183250|0|0|0|0|0|0|0|0|0|127.93|245133|-3|-2|0|0|1|2|0|0|0|0|1|0";
}

// About 100 kB of playlist paths, one per line.
std::string playlistText() {
    std::string text;
    for (int i = 0; text.size() < 100 * 1024; ++i) {
        text += "/home/dj/Music/Crates/House/Artist " + std::to_string(i) + " - Track title " +
                std::to_string(i) + ".mp3\r\n";
    }
    // The loop stops only after passing 100 KiB, so this trims the text to exactly 102 400 bytes,
    // possibly in the middle of a line.
    text.resize(100 * 1024);
    return text;
}

void encipher(benchmark::State& state, const std::string& text) {
    clsDes des;
    for (auto _ : state) benchmark::DoNotOptimize(des.EncryptString(text));
    // Counts plaintext bytes, so enciphering and deciphering figures compare directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void decipher(benchmark::State& state, const std::string& text) {
    clsDes des;
    // Enciphered once, outside the loop, with CRLF appended, so only DecryptString is timed.
    const std::string env = des.EncryptString(text) + "\r\n";
    for (auto _ : state) benchmark::DoNotOptimize(des.DecryptString(env));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_EncipherTrackRecord(benchmark::State& s) {
    encipher(s, trackRecord());
}
void BM_DecipherTrackRecord(benchmark::State& s) {
    decipher(s, trackRecord());
}
void BM_EncipherPlaylist100k(benchmark::State& s) {
    encipher(s, playlistText());
}
void BM_DecipherPlaylist100k(benchmark::State& s) {
    decipher(s, playlistText());
}

BENCHMARK(BM_EncipherTrackRecord);
BENCHMARK(BM_DecipherTrackRecord);
BENCHMARK(BM_EncipherPlaylist100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecipherPlaylist100k)->Unit(benchmark::kMillisecond);

}  // namespace
