// Writes two 10-minute stereo MP3 tracks (tones of 440 and 550 Hz) for bench/idle_cpu.sh.
//   bench_tracks <first.mp3> <second.mp3>
#include <cstdio>

#include "platform/sound/SoundFixtures.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_tracks <first.mp3> <second.mp3>\n");
        return 2;
    }
    for (int i = 0; i < 2; ++i)
        soundtest::writeTone(argv[1 + i], {.seconds = 600.0, .hz = 440.0 + 110 * i}, soundtest::Format::Mp3);
    return 0;
}
