// Feeds synthesised drum loops at known tempos and checks what the detector settles on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "DrumLoop.h"
#include "beatgauge/TempoDetector.h"

using beatgauge::TempoDetector;

namespace {

// One loop to feed: its tempo and drum pattern, plus a style that only labels the printed line.
struct Loop {
    double bpm;
    const char* style;
    drumloop::Pattern pattern;
};

// What one run of feed reports; firstTempoAt stays -1 when no poll ever reads a tempo, and
// minTempo starts at 1e9 so that the first late reading lowers it.
struct Outcome {
    double firstTempoAt = -1.0;  // s after the start
    double firstTempo = 0.0;
    double settledAt = -1.0;                // s after which every reading stays within 1 BPM of one multiple
    double multiple = 0.0;                  // 1, 2 or 0.5 times the loop's tempo
    double minTempo = 1e9, maxTempo = 0.0;  // over the last ten seconds
};

// Builds the loop and feeds it one sample at a time. It reads the tracker's tempo every 882
// samples, starting at sample 0, so 40 s of audio gives 2000 polls.
Outcome feed(const Loop& loop, double seconds) {
    const std::vector<float> audio = drumloop::makeLoop(loop.bpm, seconds, loop.pattern);
    auto d = std::make_unique<TempoDetector>();
    Outcome o;
    const long pollEvery = 882;  // 20 ms, as the deck polls
    double lastOff = 0.0;
    for (size_t i = 0; i < audio.size(); ++i) {
        d->addSample(audio[i]);
        if (i % pollEvery != 0) continue;
        const double now = i / 44100.0;
        const double tempo = d->tracker().getParameter(0);
        if (tempo > 0.0 && o.firstTempoAt < 0.0) {
            o.firstTempoAt = now;
            o.firstTempo = tempo;
        }
        // The last multiple that the reading is near wins. For example, a 120 BPM loop read at
        // 240.4 gives multiple 2, while a reading of 0 is near no multiple.
        bool bNear = false;
        for (double m : {1.0, 2.0, 0.5})
            if (std::fabs(tempo - m * loop.bpm) <= 1.0) {
                bNear = true;
                o.multiple = m;
            }
        // lastOff ends as the time of the latest poll that is near no multiple. The poll at 0 s
        // has no tempo yet, so settledAt is at least 0.
        if (!bNear) lastOff = now;
        // For a 40 s run this keeps the polls from 30 s on.
        if (now >= seconds - 10.0) {
            o.minTempo = std::min(o.minTempo, tempo);
            o.maxTempo = std::max(o.maxTempo, tempo);
        }
    }
    o.settledAt = lastOff;
    return o;
}

}  // namespace

// Both ends of the last ten seconds must lie within 1 BPM of the same multiple, the one chosen by
// the last near reading. The printed line only reports the timings and asserts nothing.
TEST(DrumLoops, SettleWithinOneBpmOfTheLoopTempoOrAMultiple) {
    const Loop loops[] = {
        {90.0, "backbeat", drumloop::kBackbeat},
        {90.0, "four on the floor", drumloop::kFourOnTheFloor},
        {120.0, "four on the floor", drumloop::kFourOnTheFloor},
        {128.0, "four on the floor", drumloop::kFourOnTheFloor},
        {140.0, "four on the floor", drumloop::kFourOnTheFloor},
        {174.0, "breakbeat", drumloop::kBreakbeat},
        {174.0, "four on the floor", drumloop::kFourOnTheFloor},
    };
    const double seconds = 40.0;
    for (const Loop& loop : loops) {
        SCOPED_TRACE(loop.bpm);
        const Outcome o = feed(loop, seconds);
        std::printf(
            "%6.1f BPM %-18s first tempo %7.2f at %5.2f s, settled (x%.1f) from %5.2f s, last 10 s "
            "%.2f..%.2f\n",
            loop.bpm, loop.style, o.firstTempo, o.firstTempoAt, o.multiple, o.settledAt, o.minTempo,
            o.maxTempo);
        EXPECT_GE(o.firstTempoAt, 0.0);
        EXPECT_LT(o.settledAt, seconds - 10.0);
        EXPECT_NEAR(o.minTempo, o.multiple * loop.bpm, 1.0);
        EXPECT_NEAR(o.maxTempo, o.multiple * loop.bpm, 1.0);
    }
}
