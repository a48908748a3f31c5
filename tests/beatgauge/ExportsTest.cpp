/*
 * Calls the tempo library's exported C routines directly. A zero handle and null arrays read 0,
 * and every index reads 0 on a fresh handle. Index 5 is a switch that turns on only at exactly
 * 1.0, and a write to index 4 resets the readings. The allocation probe then fails each of
 * BPM_Create's allocations in turn, and checks that feeding and polling allocate nothing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "DrumLoop.h"
#include "beatgauge/beatgauge.h"
#include "support/AllocationProbe.h"

TEST(Exports, NullHandleIsHarmless) {
    BPM_Destroy(0);
    BPM_AddSample(0, 1000.0f);
    EXPECT_EQ(BPM_getParameter(0, 0), 0.0);
    EXPECT_EQ(BPM_setParameter(0, 5, 1.0), 0);
    EXPECT_EQ(BPM_setParameter(0, 4, 0.0), 0);
    EXPECT_EQ(getShortIntFromArray(nullptr, 3), 0);
    EXPECT_EQ(getFloatFromArray(nullptr, 3), 0.0f);
}

TEST(Exports, ParameterIndexes) {
    const intptr_t h = BPM_Create();
    ASSERT_NE(h, 0);
    for (int index : {-1, 0, 1, 2, 3, 4, 5, 6, 1000}) EXPECT_EQ(BPM_getParameter(h, index), 0.0) << index;

    struct Switch {
        double value;
        double reads;
    };
    // Only exactly 1.0 turns index 5 on: 0.999 and 2.0 read back 0, and every write returns 0.
    for (Switch s : {Switch{1.0, 1.0}, Switch{0.999, 0.0}, Switch{1.0, 1.0}, Switch{2.0, 0.0},
                     Switch{1.0, 1.0}, Switch{0.0, 0.0}}) {
        EXPECT_EQ(BPM_setParameter(h, 5, s.value), 0);
        EXPECT_EQ(BPM_getParameter(h, 5), s.reads) << "after setting " << s.value;
    }
    // Other indexes change nothing, and index 4 never reads back.
    BPM_setParameter(h, 5, 1.0);
    for (int index : {-1, 0, 1, 2, 3, 6}) BPM_setParameter(h, index, 1.0);
    EXPECT_EQ(BPM_getParameter(h, 5), 1.0);
    EXPECT_EQ(BPM_getParameter(h, 0), 0.0);
    EXPECT_EQ(BPM_getParameter(h, 4), 0.0);
    BPM_Destroy(h);
}

TEST(Exports, ResetThroughIndex4KeepsTheRefinementFlag) {
    const intptr_t h = BPM_Create();
    BPM_setParameter(h, 5, 1.0);
    for (float s : drumloop::makeLoop(120.0, 12.0)) BPM_AddSample(h, s);
    ASSERT_GT(BPM_getParameter(h, 0), 0.0);
    // Any value written to index 4 resets; here 123 clears readings 0 to 3 while the switch stays
    // at 1.
    BPM_setParameter(h, 4, 123.0);
    for (int index : {0, 1, 2, 3}) EXPECT_EQ(BPM_getParameter(h, index), 0.0) << index;
    EXPECT_EQ(BPM_getParameter(h, 5), 1.0);
    BPM_Destroy(h);
}

// The index counts whole 16-bit elements, not bytes, and the expected values assume a
// little-endian host.
TEST(Exports, ArrayReadersTakeTheElementAtItsByteOffset) {
    const unsigned char bytes[] = {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x7F};
    EXPECT_EQ(getShortIntFromArray(bytes, 0), 1);
    EXPECT_EQ(getShortIntFromArray(bytes, 1), -1);  // sign-extended
    EXPECT_EQ(getShortIntFromArray(bytes, 2), -32768);
    EXPECT_EQ(getShortIntFromArray(bytes, 3), 32767);
    // Interleaved stereo, as the deck's feed reads it: element 2 * i is frame i's left sample.
    const int16_t stereo[] = {100, -5, -200, 7, 300, 9};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(getShortIntFromArray(stereo, 2 * i), stereo[2 * i]);

    const float floats[] = {0.5f, -1.25f, 3.0e9f};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(getFloatFromArray(floats, i), floats[i]);
}

TEST(Exports, CreateReturnsZeroOnEveryFailedAllocationAndLeavesNothing) {
    allocprobe::arm();
    const intptr_t probe = BPM_Create();
    const long needed = allocprobe::allocations();
    allocprobe::disarm();
    ASSERT_NE(probe, 0);
    // More than one allocation must be needed, so that the loop below also fails later ones, after
    // earlier blocks already exist that have to be freed.
    ASSERT_GT(needed, 1);
    BPM_Destroy(probe);

    // failAt is 0-based, so each counted allocation fails once. A liveBlocks count of 0 means
    // every block taken before the failure was given back.
    for (long failAt = 0; failAt < needed; ++failAt) {
        allocprobe::arm(failAt);
        const intptr_t h = BPM_Create();
        const long live = allocprobe::liveBlocks();
        allocprobe::disarm();
        EXPECT_EQ(h, 0) << "allocation " << failAt << " failed";
        EXPECT_EQ(live, 0) << "allocation " << failAt << " failed";
    }
}

// Polls all six indexes every 882 samples, the deck's 20 ms. The positive sum shows that the
// reading paths produced values while the probe was counting.
TEST(Exports, FeedingAndReadingNeverAllocate) {
    const std::vector<float> music = drumloop::makeMusic(128.0, 20.0);
    const intptr_t h = BPM_Create();
    BPM_setParameter(h, 5, 1.0);  // the refinement too
    allocprobe::arm();
    double sum = 0;
    for (size_t i = 0; i < music.size(); ++i) {
        BPM_AddSample(h, music[i]);
        if (i % 882 == 0)
            for (int index = 0; index <= 5; ++index) sum += BPM_getParameter(h, index);
    }
    const long count = allocprobe::allocations();
    allocprobe::disarm();
    EXPECT_EQ(count, 0);
    EXPECT_GT(sum, 0.0);
    BPM_Destroy(h);
}
