// Runs under a virtual X server of 1024 x 768 at 16 bits (see CMakeLists.txt).
#include <gtest/gtest.h>

#include "platform/system/XRandrDisplay.h"

using namespace sys;

namespace {

TEST(XRandrDisplayTest, TheScreensModeIsListedAndCanBeChosenAgain) {
    XRandrDisplay d;
    const auto modes = d.modes();
    ASSERT_FALSE(modes.empty());
    bool found = false;
    // Any listed mode with the screen's 1024 x 768 size at 16 bits counts, and refresh rates are
    // not compared.
    for (const auto& m : modes) found = found || (m.width == 1024 && m.height == 768 && m.bitsPerPixel == 16);
    EXPECT_TRUE(found);
    EXPECT_EQ(DISP_CHANGE_SUCCESSFUL, d.change({1024, 768, 16, 0}, CDS_UPDATEREGISTRY));
}

TEST(XRandrDisplayTest, ModesTheServerDoesNotOfferAreRefused) {
    XRandrDisplay d;
    // A depth the server does not run at, or a size one pixel off in each direction, is refused as
    // a bad mode.
    EXPECT_EQ(DISP_CHANGE_BADMODE, d.change({1024, 768, 24, 0}, 0));
    EXPECT_EQ(DISP_CHANGE_BADMODE, d.change({1023, 767, 16, 0}, 0));
}

}  // namespace
