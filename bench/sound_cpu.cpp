// CPU of the program's six sound engines on the silent real-time device, as the process's own
// time (every mixing, reader and device thread) per second of wall time, in per cent of one core:
//   idle        every engine set up, the decks' tracks loaded and paused, the scan engine done
//   play0       both decks playing at pitch 0 (output, analysis with spectrum and a tempo-feed
//               stand-in, monitor)
//   play3       the same at +3 %
//   back0       pitch 0 again right after +3 %: the converters stay on until the streams seek
//   monoff0     play0 with the monitor's channels at volume 0, as the program plays with no
//               monitoring (its first setting), from a seek to where the decks stood, as after a
//               load or a cue jump: at pitch 0 the channels play their frames as they are
// Each round gives the process's figure and, after a slash, that of its device thread alone (the
// thread that mixes every engine, "snd-clock"); the readers decode on threads of their own.
// Usage: sound_cpu [seconds per state, default 10] [rounds, default 3]. The machine's other work
// shows in the figures: run it a few times.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/ProcStatus.h"
#include "platform/sound/Engines.h"
#include "platform/sound/SoundFixtures.h"

using namespace soundtest;
using snd::EngineId;

namespace {

double processSeconds() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec);
}

double deviceThreadSeconds() {
    const auto threads = bench::threadFaults();
    const auto it = threads.find("snd-clock");
    return it == threads.end() ? 0.0 : static_cast<double>(it->second.ticks) / sysconf(_SC_CLK_TCK);
}

struct Figure {
    double process = 0, device = 0;  // per cent of one core
};

Figure measure(double seconds) {
    const double cpu0 = processSeconds(), dev0 = deviceThreadSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return {100.0 * (processSeconds() - cpu0) / wall, 100.0 * (deviceThreadSeconds() - dev0) / wall};
}

void* tempoFeedStandIn(void* dry, void* processed, int frames, void* user) {
    const auto* s = static_cast<const int16_t*>(dry);
    float sum = 0.0f;
    for (int i = 0; i < frames; ++i) sum += s[2 * i] / 32768.0f;
    *static_cast<float*>(user) += sum;
    return processed;
}

struct Deck {
    EngineId out, analysis;
    int streamA = 0, chA = 0, streamB = 0, chB = 0, streamMon = 0, chMon = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    TempDir dir;
    const std::string tracks[2] = {
        writeTone(dir.file("deck1.mp3"), {.seconds = 240.0, .hz = 440.0, .amplitude = 0.3}, Format::Mp3),
        writeTone(dir.file("deck2.mp3"), {.seconds = 240.0, .hz = 660.0, .amplitude = 0.3}, Format::Mp3)};

    // Set up as the program does: every engine with the decks' 1 ms buffer.
    for (EngineId id : {EngineId::Scan, EngineId::Monitor, EngineId::Deck1Out, EngineId::Deck1Analysis,
                        EngineId::Deck2Out, EngineId::Deck2Analysis}) {
        snd::SoundEngine& e = snd::engine(id);
        e.SetBufferSize(1);
        e.SetDriver(0);
        const bool out = id == EngineId::Deck1Out || id == EngineId::Deck2Out;
        const bool ana = id == EngineId::Deck1Analysis || id == EngineId::Deck2Analysis;
        e.Init(44100, out ? 300 : ana ? 200 : 20, 10);
        if (ana) e.DSP_SetActive(e.DSP_GetFFTUnit(), true);
    }
    snd::engine(EngineId::Scan).DSP_SetActive(snd::engine(EngineId::Scan).DSP_GetClipAndCopyUnit(), false);
    snd::SoundEngine& mon = snd::engine(EngineId::Monitor);
    Deck decks[2] = {{EngineId::Deck1Out, EngineId::Deck1Analysis},
                     {EngineId::Deck2Out, EngineId::Deck2Analysis}};
    float sink = 0.0f;
    int units[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        Deck& d = decks[i];
        snd::SoundEngine& out = snd::engine(d.out);
        snd::SoundEngine& ana = snd::engine(d.analysis);
        d.streamA = out.Stream_Open(tracks[i], 0x1A0050, -1, 0);
        d.chA = out.Stream_PlayEx(-1, d.streamA, 0, true);
        d.streamB = ana.Stream_Open(tracks[i], 0x20130, -1, 0);
        d.chB = ana.Stream_PlayEx(-1, d.streamB, 0, true);
        ana.DSP_SetActive(ana.DSP_GetClipAndCopyUnit(), false);
        d.streamMon = mon.Stream_Open(tracks[i], 0x1A0050, -1, 0);
        d.chMon = mon.Stream_PlayEx(-1, d.streamMon, 0, true);
    }
    auto setPlaying = [&](bool on, double pitch, int monitorVolume) {
        for (int i = 0; i < 2; ++i) {
            Deck& d = decks[i];
            snd::SoundEngine& out = snd::engine(d.out);
            snd::SoundEngine& ana = snd::engine(d.analysis);
            const int hz = static_cast<int>(44100 * (1.0 + pitch / 100.0) + 0.5);
            out.SetFrequency(d.chA, hz);
            ana.SetFrequency(d.chB, hz);
            mon.SetFrequency(d.chMon, hz);
            mon.SetVolume(d.chMon, monitorVolume);
            if (on && !units[i]) {
                units[i] = ana.DSP_Create(tempoFeedStandIn, 310, &sink);
                ana.DSP_SetActive(units[i], true);
            } else if (!on && units[i]) {
                ana.DSP_Free(units[i]);
                units[i] = 0;
            }
            out.SetPaused(d.chA, !on);
            mon.SetPaused(d.chMon, !on);
            ana.SetPaused(d.chB, !on);
        }
    };
    // A deck's three streams to one place, as the deck seeks them.
    auto seekDeck = [&](Deck& d, int ms) {
        snd::engine(d.out).Stream_SetTime(d.streamA, ms);
        snd::engine(d.analysis).Stream_SetTime(d.streamB, ms);
        mon.Stream_SetTime(d.streamMon, ms);
    };
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::printf("state    core%% of one core, %d rounds of %.0f s\n", rounds, seconds);
    struct State {
        const char* name;
        bool playing;
        double pitch;
        int monitorVolume;
        bool seek;
    };
    for (State st : {State{"idle", false, 0.0, 255, false}, State{"play0", true, 0.0, 255, false},
                     State{"play3", true, 3.0, 255, false}, State{"back0", true, 0.0, 255, false},
                     State{"monoff0", true, 0.0, 0, true}}) {
        setPlaying(st.playing, st.pitch, st.monitorVolume);
        if (st.seek)
            for (Deck& d : decks) seekDeck(d, snd::engine(d.out).Stream_GetTime(d.streamA));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::printf("%-8s", st.name);
        for (int r = 0; r < rounds; ++r) {
            const Figure f = measure(seconds);
            std::printf(" %6.2f/%.2f", f.process, f.device);
            std::fflush(stdout);
            for (Deck& d : decks)  // keep well inside the tracks
                if (snd::engine(d.out).Stream_GetTime(d.streamA) > 200000) seekDeck(d, 0);
        }
        std::printf("\n");
    }
    setPlaying(false, 0.0, 255);
    for (EngineId id : {EngineId::Deck1Out, EngineId::Deck1Analysis, EngineId::Deck2Out,
                        EngineId::Deck2Analysis, EngineId::Monitor, EngineId::Scan})
        snd::engine(id).Close();
    return sink == 12345.0f ? 1 : 0;
}
