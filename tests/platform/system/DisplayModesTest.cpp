/*
 * Checks the display-mode wrappers against a fake backend that SetUp installs for each test. The
 * fake returns a fixed list of three modes, records each mode passed to its change call and
 * returns whatever result the test sets. TearDown installs nullptr, so a later test does not run
 * against this fake.
 */
#include <gtest/gtest.h>

#include "platform/system/DisplayModes.h"

using namespace sys;

namespace {

struct FakeDisplay : DisplayBackend {
    std::vector<DisplayMode> list;
    // Points at the fixture's vector. The fake itself is handed to setDisplayBackend as a
    // unique_ptr, so the fixture keeps only a raw pointer for adjusting it.
    std::vector<DisplayMode>* changed;
    std::int32_t result = DISP_CHANGE_SUCCESSFUL;
    explicit FakeDisplay(std::vector<DisplayMode>* c) : changed(c) {}
    std::vector<DisplayMode> modes() override { return list; }
    std::int32_t change(const DisplayMode& m, std::uint32_t) override {
        changed->push_back(m);
        return result;
    }
};

struct DisplayModesTest : ::testing::Test {
    std::vector<DisplayMode> changed;
    FakeDisplay* fake = nullptr;
    void SetUp() override {
        auto f = std::make_unique<FakeDisplay>(&changed);
        // The raw pointer is taken before the move, because f is empty afterwards.
        fake = f.get();
        fake->list = {{800, 600, 16, 60}, {1024, 768, 16, 75}, {1024, 768, 32, 60}};
        setDisplayBackend(std::move(f));
    }
    void TearDown() override { setDisplayBackend(nullptr); }
};

TEST_F(DisplayModesTest, EnumeratesInTheDisplaysOrderAndStopsAfterTheLast) {
    DisplayMode m;
    ASSERT_TRUE(EnumDisplaySettingsA(1, m));
    EXPECT_EQ(1024, m.width);
    EXPECT_EQ(768, m.height);
    EXPECT_EQ(16, m.bitsPerPixel);
    EXPECT_EQ(75, m.refreshRate);
    EXPECT_TRUE(EnumDisplaySettingsA(2, m));
    // Index 3 is one past the three listed modes and -1 is below zero, so both give false.
    EXPECT_FALSE(EnumDisplaySettingsA(3, m));
    EXPECT_FALSE(EnumDisplaySettingsA(-1, m));
}

TEST_F(DisplayModesTest, ChangePassesTheModeAndItsResultAndRefusesUnknownFlags) {
    fake->result = DISP_CHANGE_RESTART;
    EXPECT_EQ(DISP_CHANGE_RESTART, ChangeDisplaySettingsA({1024, 768, 16, 75}, CDS_UPDATEREGISTRY));
    ASSERT_EQ(1u, changed.size());
    EXPECT_EQ(1024, changed[0].width);
    // The unknown flag is refused with DISP_CHANGE_BADFLAGS before the backend is reached, so the
    // record still holds one mode.
    EXPECT_EQ(DISP_CHANGE_BADFLAGS, ChangeDisplaySettingsA({1024, 768, 16, 75}, 0x80));
    EXPECT_EQ(1u, changed.size());
}

}  // namespace
