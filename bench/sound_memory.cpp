// Peak memory of the program's six engines: both decks hold a 10-minute MP3 on their output,
// analysis and monitor engines and on the scan engine (at 3.5 times speed), all playing on the
// silent real-time device for a few seconds. Prints the peak resident size; run it under
// /usr/bin/time -v for the outside view.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "bench/ProcStatus.h"
#include "platform/sound/Engines.h"
#include "platform/sound/SoundFixtures.h"

using namespace soundtest;
using snd::EngineId;

using bench::statusKb;

// Both decks get a track from the command line when one is given; otherwise a 600-second MP3 tone
// is written, 440 Hz for deck 0 and 550 Hz for deck 1. The resident size is printed before any
// engine exists, so it can be compared with the figures taken while playing.
int main(int argc, char** argv) {
    TempDir dir;
    std::string tracks[2];
    for (int i = 0; i < 2; ++i) {
        tracks[i] = argc > 1 + i ? argv[1 + i]
                                 : writeTone(dir.file("deck" + std::to_string(i) + ".mp3"),
                                             {.seconds = 600.0, .hz = 440.0 + 110 * i}, Format::Mp3);
    }
    std::printf("before engines: %ld kB resident\n", statusKb("VmRSS"));

    const EngineId outs[] = {EngineId::Deck1Out, EngineId::Deck2Out};
    const EngineId analyses[] = {EngineId::Deck1Analysis, EngineId::Deck2Analysis};
    // The FFT unit is turned on for the scan engine only. The monitor engine is only set up, with
    // the same buffer size and Init arguments as the scan engine.
    snd::engine(EngineId::Scan).SetBufferSize(1);
    snd::engine(EngineId::Scan).Init(44100, 20, 10);
    snd::engine(EngineId::Scan).DSP_SetActive(snd::engine(EngineId::Scan).DSP_GetFFTUnit(), true);
    snd::engine(EngineId::Monitor).SetBufferSize(1);
    snd::engine(EngineId::Monitor).Init(44100, 20, 10);
    for (int d = 0; d < 2; ++d) {
        snd::SoundEngine& out = snd::engine(outs[d]);
        snd::SoundEngine& ana = snd::engine(analyses[d]);
        out.SetBufferSize(1);
        out.Init(44100, 300, 10);
        ana.SetBufferSize(1);
        ana.Init(44100, 200, 10);
        ana.DSP_SetActive(ana.DSP_GetFFTUnit(), true);
        ana.DSP_SetActive(ana.DSP_GetClipAndCopyUnit(), false);
    }
    // Each deck's track is opened on four engines: its output, its analysis, the shared monitor
    // and the shared scan engine. Two decks times four engines gives the eight streams named in
    // the printout.
    for (int d = 0; d < 2; ++d) {
        struct Open {
            snd::SoundEngine& e;
            unsigned mode;
            double speed;
        };
        for (Open o :
             {Open{snd::engine(outs[d]), 0x1A0050, 1.0}, Open{snd::engine(analyses[d]), 0x20130, 1.0},
              Open{snd::engine(EngineId::Monitor), 0x1A0050, 1.0},
              Open{snd::engine(EngineId::Scan), 0x20000, 3.5}}) {
            int s = o.e.Stream_Open(tracks[d], o.mode, -1, 0);
            int ch = o.e.Stream_PlayEx(-1, s, 0, true);
            // The speed scales the channel's own frequency. A channel at 44100 goes to 154350 on
            // the scan engine; the other engines keep theirs (times 1.0).
            o.e.SetFrequency(ch, static_cast<int>(o.e.GetFrequency(ch) * o.speed));
            // Seeks to 300000 ms, halfway into the 600000 ms track, so decoding starts mid-file
            // rather than at its start.
            o.e.Stream_SetTime(s, 300000);
            o.e.SetPaused(ch, false);
            // A length other than 600000 ms is only reported and the run goes on. Tracks given on
            // the command line with another length print this line on every open.
            if (o.e.Stream_GetLengthMs(s) != 600000)
                std::printf("unexpected length %d\n", o.e.Stream_GetLengthMs(s));
        }
    }
    // VmRSS is the resident size now and VmHWM the peak reached so far, read after five seconds of
    // playing.
    std::this_thread::sleep_for(std::chrono::seconds(5));
    std::printf("six engines, eight 10-minute MP3 streams playing: %ld kB resident, peak %ld kB\n",
                statusKb("VmRSS"), statusKb("VmHWM"));
    for (EngineId id : {EngineId::Scan, EngineId::Monitor, EngineId::Deck1Out, EngineId::Deck1Analysis,
                        EngineId::Deck2Out, EngineId::Deck2Analysis})
        snd::engine(id).Close();
    return 0;
}
