#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include "beatgauge/BeatgaugeLoader.h"

namespace {

std::string appFile(const char* name) {
    const char* dir = std::getenv("DECKMORA_APP_DIR");
    return std::string(dir != nullptr ? dir : ".") + "/" + name;
}

// A soft 86 Hz tone (bin 2) swelling over the first eighth of every 1920 ms bar: a steady
// four-beat repetition at 125 BPM for the refinement, with no onset pattern the voting takes.
float bars(long i, float amplitude) {
    const long bar = 84672;  // 1920 ms
    if (i % bar >= bar / 8) return 0.0f;
    const double envelope = std::sin(std::numbers::pi * (i % bar) / (bar / 8));  // no clicks
    return static_cast<float>(amplitude * envelope * envelope *
                              std::sin(2 * std::numbers::pi * 86.1328125 * i / 44100.0));
}

// Feeds 32 s of quiet bars with the refinement on and returns the tempo it settles on.
double refinedTempoOfQuietBars(BeatgaugeLoader& copy) {
    const intptr_t h = copy.BPM_Create();
    EXPECT_NE(h, 0);
    copy.BPM_setParameter(h, 5, 1.0);
    for (long i = 0; i < 44100L * 32; ++i) copy.BPM_AddSample(h, bars(i, 10.0f));
    const double tempo = copy.BPM_getParameter(h, 0);
    copy.BPM_Destroy(h);
    return tempo;
}

}  // namespace

TEST(BeatgaugeLoader, OpensAtTheFirstCallAndBindsTheRoutines) {
    BeatgaugeLoader copy(appFile("beatgauge_1a.so"));
    EXPECT_EQ(copy.status(), BeatgaugeLoader::Status::NotLoaded);
    const intptr_t h = copy.BPM_Create();
    EXPECT_EQ(copy.status(), BeatgaugeLoader::Status::Loaded) << copy.errorText();
    ASSERT_NE(h, 0);
    EXPECT_TRUE(copy.errorText().empty());
    copy.BPM_AddSample(h, 100.0f);
    EXPECT_EQ(copy.BPM_getParameter(h, 0), 0.0);
    copy.BPM_setParameter(h, 5, 1.0);
    EXPECT_EQ(copy.BPM_getParameter(h, 5), 1.0);
    const int16_t stereo[] = {-1, 2, -3, 4};
    EXPECT_EQ(copy.getShortIntFromArray(stereo, 2), -3);
    const float floats[] = {1.5f, -2.5f};
    EXPECT_EQ(copy.getFloatFromArray(floats, 1), -2.5f);
    copy.BPM_Destroy(h);
    copy.BPM_Destroy(0);
}

TEST(BeatgaugeLoader, TheTwoFilesAreSeparateCopiesWithSeparateState) {
    BeatgaugeLoader deck1(appFile("beatgauge_1a.so"));
    BeatgaugeLoader deck2(appFile("beatgauge_2a.so"));
    ASSERT_TRUE(deck1.load()) << deck1.errorText();
    ASSERT_TRUE(deck2.load()) << deck2.errorText();

    // A loud passage in copy 1 raises its band normalisers far above the quiet bars.
    const intptr_t loud = deck1.BPM_Create();
    for (long i = 0; i < 44100; ++i) deck1.BPM_AddSample(loud, bars(i % 10000, 30000.0f));
    deck1.BPM_Destroy(loud);

    // Copy 2 never heard it: its quiet bars normalise to full scale and refine to 125 BPM.
    EXPECT_NEAR(refinedTempoOfQuietBars(deck2), 125.0, 1.0);  // lag 160 steps, give or take one
    // Copy 1's next detector inherits the loud peak: the bars vanish below the refinement's
    // resolution and no tempo is taken.
    EXPECT_EQ(refinedTempoOfQuietBars(deck1), 0.0);
}

TEST(BeatgaugeLoader, MissingFileIsReportedAndEveryRoutineIsHarmless) {
    BeatgaugeLoader copy(appFile("no_such_beatgauge.so"));
    EXPECT_EQ(copy.BPM_Create(), 0);
    EXPECT_EQ(copy.status(), BeatgaugeLoader::Status::MissingFile);
    EXPECT_FALSE(copy.errorText().empty());
    EXPECT_FALSE(copy.load());
    copy.BPM_AddSample(1234, 1.0f);
    copy.BPM_Destroy(1234);
    EXPECT_EQ(copy.BPM_getParameter(1234, 0), 0.0);
    EXPECT_EQ(copy.BPM_setParameter(1234, 5, 1.0), 0);
    const int16_t data[] = {5};
    EXPECT_EQ(copy.getShortIntFromArray(data, 0), 0);
}

TEST(BeatgaugeLoader, AFileThatIsNoLibraryIsReported) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "beatgauge_not_a_library.so";
    std::ofstream(file) << "not a shared object\n";
    BeatgaugeLoader copy(file.string());
    EXPECT_FALSE(copy.load());
    EXPECT_EQ(copy.status(), BeatgaugeLoader::Status::MissingFile);
    std::filesystem::remove(file);
}

TEST(BeatgaugeLoader, ALibraryWithoutTheRoutinesIsReported) {
    BeatgaugeLoader copy(BEATGAUGE_PARTIAL_LIBRARY);
    EXPECT_EQ(copy.BPM_Create(), 0);
    EXPECT_EQ(copy.status(), BeatgaugeLoader::Status::MissingSymbol);
    EXPECT_NE(copy.errorText().find("BPM_Destroy"), std::string::npos) << copy.errorText();
}
