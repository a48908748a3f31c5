/*
 * Drives clsTimer through a Source built from a frequency and two callbacks, and splits paths with
 * clsFilename. FakeClock hands the timer callbacks that read its fields, so a test moves time just
 * by changing them. A zero frequency makes the timer use the 32-bit tick count instead of the
 * high-resolution counter.
 */
#include <gtest/gtest.h>

#include "foundation/clsFilename.h"
#include "foundation/clsTimer.h"

namespace {

// A counter the test moves by hand.
struct FakeClock {
    std::int64_t counts = 1'000'000;
    std::uint32_t ticks = 0;
    // The lambdas capture this, so the clock must outlive any timer built from the source.
    clsTimer::Source source(std::int64_t frequency) {
        return {frequency, [this] { return counts; }, [this] { return ticks; }};
    }
};

TEST(ClsTimer, MeasuresWithTheHighResolutionCounter) {
    FakeClock clock;
    clsTimer t(clock.source(10'000));
    EXPECT_TRUE(t.IsHiTimer());
    EXPECT_EQ(t.Elapsed(), 0.0);  // before any start

    t.StartTimer();
    // Elapsed is counts over frequency in milliseconds: 25 / 10000 s gives 2.5.
    clock.counts += 25;  // 2.5 ms at 10 kHz
    EXPECT_DOUBLE_EQ(t.Elapsed(), 2.5);
    clock.counts += 75;
    EXPECT_DOUBLE_EQ(t.Elapsed(), 10.0);  // measured afresh while running
    t.EndTimer();
    clock.counts += 1'000;
    EXPECT_DOUBLE_EQ(t.Elapsed(), 10.0);  // kept after the end

    t.StartTimer();  // restart resets
    EXPECT_DOUBLE_EQ(t.Elapsed(), 0.0);
}

TEST(ClsTimer, FallsBackToTheTickCountAcrossItsWrapAround) {
    FakeClock clock;
    // Sixteen ticks before the 32-bit wrap; adding 0x20 leaves 0x10. Unsigned subtraction still
    // gives 32.
    clock.ticks = 0xFFFFFFF0u;
    clsTimer t(clock.source(0));
    EXPECT_FALSE(t.IsHiTimer());
    t.StartTimer();
    clock.ticks += 0x20;  // wraps past zero
    EXPECT_DOUBLE_EQ(t.Elapsed(), 32.0);
}

// Uses the real system source, which reports a high-resolution counter.
TEST(ClsTimer, SystemClockGrowsWhileRunning) {
    clsTimer t;
    EXPECT_TRUE(t.IsHiTimer());
    t.StartTimer();
    const double a = t.Elapsed();
    const double b = t.Elapsed();
    EXPECT_GE(a, 0.0);
    EXPECT_GE(b, a);
    t.EndTimer();
    const double kept = t.Elapsed();
    EXPECT_EQ(t.Elapsed(), kept);
}

// Extension is everything after the file part's first dot, so "Deep.House.mp3" gives "House.mp3".
// Text with no dot is taken as a folder and gets a trailing slash, even when it is empty.
TEST(ClsFilename, SplitsPathsAtSlashesOnly) {
    const struct {
        const char *full, *drive, *path, *file, *ext;
    } cases[] = {
        // A backslash is an ordinary character of a Linux file name, never a separator.
        {"C:\\Music\\Deep.House.mp3", "C:", "", "C:\\Music\\Deep.House.mp3", "House.mp3"},
        {"C:\\Music\\", "C:", "C:\\Music\\/", "", ""},
        {"/home/dj/Artist\\Song.mp3", "", "/home/dj/", "Artist\\Song.mp3", "mp3"},
        {"song.mp3", "", "", "song.mp3", "mp3"},
        {"C:/a/b.ogg", "C:", "C:/a/", "b.ogg", "ogg"},
        {"/home/dj/Deep.House.mp3", "", "/home/dj/", "Deep.House.mp3", "House.mp3"},
        {"/home/dj/Music", "", "/home/dj/Music/", "", ""},  // no dot: the separator is added
        {"/home/dj/", "", "/home/dj/", "", ""},
        {"/home/my.dir/readme", "", "/home/my.dir/", "readme", "readme"},
        {"", "", "/", "", ""},
    };
    // One object is reused, so each setFullPath must replace every part left by the case before.
    clsFilename f;
    for (const auto& c : cases) {
        f.setFullPath(c.full);
        EXPECT_EQ(f.FullPath(), c.full);
        EXPECT_EQ(f.Drive(), c.drive) << c.full;
        EXPECT_EQ(f.Path(), c.path) << c.full;
        EXPECT_EQ(f.File(), c.file) << c.full;
        EXPECT_EQ(f.Extension(), c.ext) << c.full;
    }
}

}  // namespace
