// Writes two stereo MP3 tracks (tones of 440 and 550 Hz), 10 minutes long or as many seconds as
// the third argument says, for bench/idle_cpu.sh and bench/play_cpu.sh.
//   bench_tracks <first.mp3> <second.mp3> [seconds]
#include <cstdio>
#include <cstdlib>

#include "platform/sound/SoundFixtures.h"

int main(int argc, char** argv) {
    const double seconds = argc == 4 ? std::atof(argv[3]) : 600.0;
    if ((argc != 3 && argc != 4) || !(seconds > 0)) {
        std::fprintf(stderr, "usage: bench_tracks <first.mp3> <second.mp3> [seconds]\n");
        return 2;
    }
    for (int i = 0; i < 2; ++i)
        soundtest::writeTone(argv[1 + i], {.seconds = seconds, .hz = 440.0 + 110 * i},
                             soundtest::Format::Mp3);
    return 0;
}
