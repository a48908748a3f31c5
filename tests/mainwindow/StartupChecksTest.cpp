// The DirectX check and the display-mode switch of the start-up.
#include <gtest/gtest.h>

#include <vector>

#include "mainwindow/DXMod.h"
#include "mainwindow/ScreenMod.h"
#include "platform/system/DisplayModes.h"
#include "platform/system/Registry.h"
#include "platform/toolkit/Dialogs.h"

namespace {

// Tests two start-up helpers that need no window set. The DirectX check reads its version string
// from a faked registry, and the display-mode switch is driven through a fake display backend and
// a dialog responder that records every message box. Each fixture restores the global it replaces
// in TearDown, so one test's registry values, backend or responder do not carry into the next.
struct DirectXCheckTest : ::testing::Test {
    void TearDown() override { sys::Registry::instance().reset(); }
    static void setVersion(const std::string& v) {
        sys::Registry::instance().setValue(sys::HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\DirectX", "Version",
                                           v);
    }
};

// Each row pairs a version text with the expected result. 4.09.00.0904 and later pass and an
// earlier fourth part fails. Three parts, empty text or letters fail, while a fifth part does not
// stop a pass.
TEST_F(DirectXCheckTest, VersionTexts) {
    struct Row {
        const char* text;
        bool ok;
    } rows[] = {
        {"4.09.00.0904", true}, {"4.08.01.0881", false}, {"4.09.00", false},       {"", false},
        {"4.10.0.1", true},     {"4.x.0.1", false},      {"4.09.00.0904.7", true}, {"a.b.c.d", false},
    };
    for (const auto& r : rows) {
        setVersion(r.text);
        EXPECT_EQ(r.ok, hasDirectX9()) << r.text;
    }
}

TEST_F(DirectXCheckTest, OnlyTheFirstTwelveCharactersCount) {
    // "4.09.00.0904" is twelve characters; a longer fourth part is cut, the version still counts.
    setVersion("4.09.00.09041234");
    EXPECT_TRUE(hasDirectX9());
    // Cut after twelve characters, "4.1.0.1.2.3" keeps four parts; "4.1111111111.0.1" loses them.
    setVersion("4.1111111111.0.1");
    EXPECT_FALSE(hasDirectX9());
}

// Both absences are covered: first only the value is removed, then the whole key. Either must give
// false.
TEST_F(DirectXCheckTest, MissingKeyOrValueGivesFalse) {
    sys::Registry::instance().removeValue(sys::HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\DirectX", "Version");
    EXPECT_FALSE(hasDirectX9());
    sys::Registry::instance().removeKey(sys::HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\DirectX");
    EXPECT_FALSE(hasDirectX9());
}

TEST(SplitVersionTest, FourPartsOrNothing) {
    // All four outputs start at 9, so the test can see that a three-part text writes zero to each
    // of them rather than leaving them as they were.
    std::int32_t a = 9, b = 9, c = 9, d = 9;
    splitVersion("4.09.00.0904", a, b, c, d);
    EXPECT_EQ(4, a);
    EXPECT_EQ(9, b);
    EXPECT_EQ(0, c);
    EXPECT_EQ(904, d);
    splitVersion("1.2.3", a, b, c, d);
    EXPECT_EQ(0, a + b + c + d);
    // swapLongBytes reverses the order of the four bytes: 12 34 56 78 becomes 78 56 34 12.
    EXPECT_EQ(0x78563412, swapLongBytes(0x12345678));
}

// Stands in for the system display. modes() returns the preset list in its order. change() checks
// that the registry-update flag was passed, records the requested mode into the vector owned by
// the fixture, and returns the preset result.
struct FakeDisplay : sys::DisplayBackend {
    std::vector<sys::DisplayMode> list;
    std::vector<sys::DisplayMode>* changed = nullptr;
    std::int32_t result = 0;
    std::vector<sys::DisplayMode> modes() override { return list; }
    std::int32_t change(const sys::DisplayMode& m, std::uint32_t flags) override {
        EXPECT_EQ(sys::CDS_UPDATEREGISTRY, flags);
        changed->push_back(m);
        return result;
    }
};

struct SetDisplayModeTest : ::testing::Test {
    std::vector<sys::DisplayMode> changed;
    std::vector<tk::DialogRequest> boxes;
    FakeDisplay* fake = nullptr;
    void SetUp() override {
        auto f = std::make_unique<FakeDisplay>();
        f->changed = &changed;
        // Two 1024x768 16-bit modes are listed, at 60 Hz and then 85 Hz, so a request must take
        // the first match. The 32-bit entry of the same size must be passed over.
        f->list = {{800, 600, 16, 60}, {1024, 768, 32, 60}, {1024, 768, 16, 60}, {1024, 768, 16, 85}};
        fake = f.get();
        sys::setDisplayBackend(std::move(f));
        // Every box is recorded and answered OK, so setDisplayMode never waits for a user.
        tk::setDialogResponder([this](const tk::DialogRequest& r) {
            boxes.push_back(r);
            tk::DialogReply reply;
            reply.result = tk::vbOK;
            return reply;
        });
    }
    void TearDown() override {
        sys::setDisplayBackend(nullptr);
        tk::setDialogResponder(nullptr);
    }
};

// Each result code from the backend maps to exactly one prompt and one icon. A code outside the
// table, 7 at the end, must produce no box at all.
TEST_F(SetDisplayModeTest, TakesTheFirstMatchingModeAndReportsEachResult) {
    struct Row {
        std::int32_t result;
        int icon;
        const char* text;
    } rows[] = {
        {0, tk::vbInformation, "The display settings change was successful"},
        {1, tk::vbQuestion, "The computer must be restarted in order for the graphics mode to work"},
        {-1, tk::vbCritical, "The display driver failed the specified graphics mode"},
        {-2, tk::vbCritical, "The graphics mode is not supported"},
        {-3, tk::vbCritical, "Unable to write settings to the registry"},
        {-4, tk::vbCritical, "An invalid set of flags was passed in"},
    };
    for (const auto& r : rows) {
        changed.clear();
        boxes.clear();
        fake->result = r.result;
        setDisplayMode(1024, 768, 16);
        ASSERT_EQ(1u, changed.size());
        EXPECT_EQ(16, changed[0].bitsPerPixel);
        EXPECT_EQ(60, changed[0].refreshRate);  // the first in the display's order
        ASSERT_EQ(1u, boxes.size()) << r.result;
        EXPECT_EQ(r.text, boxes[0].prompt);
        EXPECT_EQ(tk::vbOKOnly | r.icon, boxes[0].buttons);
        EXPECT_EQ("", boxes[0].title);  // the program's own title
    }
    fake->result = 7;
    boxes.clear();
    setDisplayMode(1024, 768, 16);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SetDisplayModeTest, NoSuchModeChangesNothingAndSaysNothing) {
    // One request has a size that is not listed and the other a colour depth that is not listed.
    // Neither may reach change() or show a message.
    setDisplayMode(1280, 1024, 16);
    setDisplayMode(800, 600, 32);
    EXPECT_TRUE(changed.empty());
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
