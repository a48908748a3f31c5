/*
 * Tests the small shared helpers: the status label hook behind showStatus, time text from seconds,
 * the name after the last slash, file existence, and the application folder. LabelSpy installs its
 * callbacks through setStatusLabel and removes them when it goes out of scope, so each status test
 * sees only its own label.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/TempFolder.h"
#include "foundation/modHelpers.h"

namespace {

// Records what showStatus hands to the installed label, starting from values that no call in these
// tests would produce.
struct LabelSpy {
    std::string caption = "before";
    std::uint32_t colour = 0x123456;
    LabelSpy() {
        setStatusLabel(
            {[this](const std::string& t) { caption = t; }, [this](std::uint32_t c) { colour = c; }});
    }
    // Clears the hook so a later showStatus cannot call into a spy that no longer exists.
    ~LabelSpy() { setStatusLabel({}); }
};

TEST(ShowStatus, FlagSelectsColourAndTextAlwaysChanges) {
    LabelSpy label;
    showStatus("kept colour", 5);
    EXPECT_EQ(label.caption, "kept colour");
    EXPECT_EQ(label.colour, 0x123456u);

    // A negative flag gives the colour whose low byte is 250 and next two bytes are 60; a positive
    // one leaves the colour as it was.
    showStatus("error", -1);
    EXPECT_EQ(label.caption, "error");
    EXPECT_EQ(label.colour, 250u + 60u * 256u + 60u * 65536u);

    showStatus("File loaded to player 1.", 0);
    EXPECT_EQ(label.caption, "File loaded to player 1.");
    EXPECT_EQ(label.colour, 250u + 250u * 256u + 250u * 65536u);

    showStatus("again", 1);
    EXPECT_EQ(label.colour, kStatusNormalColour);
}

TEST(ShowStatus, WithoutLabelWritesNowhere) {
    LabelSpy label;
    // Installs a caption callback with an empty colour callback, which showStatus must skip
    // without failing.
    setStatusLabel({[&label](const std::string& t) { label.caption = t; }, {}});
    showStatus("caption only", -1);  // a label without a colour takes the text alone
    EXPECT_EQ(label.caption, "caption only");
    EXPECT_EQ(label.colour, 0x123456u);
    setStatusLabel({});
    showStatus("nobody listens", 0);
    EXPECT_EQ(label.caption, "caption only");
}

// Hundredths are cut, not rounded: 61.1f is a little under 61.1, so it reads 01:01.09. Whole hours
// drop away (3661.5 gives 01:01.50), and -0.5 rolls down to 59:59.50.
TEST(FormatTime, CutsHundredthsDropsHoursAndRollsNegativeDown) {
    const struct {
        float seconds;
        const char* text;
    } cases[] = {
        {0.0f, "00:00.00"},    {59.99f, "00:59.99"},    {61.1f, "01:01.09"},   {0.29f, "00:00.28"},
        {187.25f, "03:07.25"}, {3600.0f, "00:00.00"},   {3661.5f, "01:01.50"}, {3725.5f, "02:05.50"},
        {-0.5f, "59:59.50"},   {35999.99f, "59:59.98"},  // 35999.98828125 in single precision
    };
    for (const auto& c : cases) EXPECT_EQ(formatTime(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(formatTime(std::numeric_limits<float>::quiet_NaN()), "00:00.00");
    EXPECT_EQ(formatTime(std::numeric_limits<float>::infinity()), "00:00.00");
    // Far beyond track lengths the text still keeps its pattern.
    for (float big : {1e7f, 1e20f, -1e30f}) {
        const std::string t = formatTime(big);
        EXPECT_TRUE(
            t.size() == 8 && t[2] == ':' && t[5] == '.' &&
            std::all_of(t.begin(), t.end(), [](char c) { return std::isdigit(c) || c == ':' || c == '.'; }))
            << big << " " << t;
    }
}

// A slash in the last position is never the split point, so "/home/dj/Music/" gives "Music/". A
// path with no slash gives an empty name.
TEST(GetFileName, SplitsAtTheLastSlashButNeverTheLastCharacter) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"/home/dj/Music/a.mp3", "a.mp3"},
        {"/x", "x"},
        {"a.mp3", ""},
        {"/home/dj/Music/", "Music/"},
        {"/", ""},
        {"", ""},
        {"C:\\Music\\a.mp3", ""},  // a backslash is part of a Linux file name
        {"/music/Bj\xC3\xB6rk - J\xC3\xB3ga.mp3", "Bj\xC3\xB6rk - J\xC3\xB3ga.mp3"},
    };
    for (const auto& c : cases) EXPECT_EQ(getFileName(c.path), c.name) << c.path;
}

TEST(FileExists, TrueForAnyReadableLengthFalseOtherwise) {
    TempFolder dir;
    EXPECT_TRUE(fileExists(dir.write("empty.mp3", "")));
    EXPECT_TRUE(fileExists(dir.write("one.mp3", "x")));
    EXPECT_FALSE(fileExists(dir.file("missing.mp3")));
    EXPECT_FALSE(fileExists(dir.file("no/such/folder/a.mp3")));
    EXPECT_FALSE(fileExists(""));
    // The folder exists, yet the check gives false, so a length-less entry counts as no file.
    EXPECT_FALSE(fileExists(dir.path()));  // a folder has no file length
}

TEST(AppPath, IsTheExecutablesFolderNotTheWorkingDirectory) {
    // An empty setting falls back to the folder of /proc/self/exe; the working directory is moved
    // away to show it is not used, and then restored.
    setAppPath("");
    const auto exe = std::filesystem::read_symlink("/proc/self/exe");
    const auto cwd = std::filesystem::current_path();
    TempFolder elsewhere;
    std::filesystem::current_path(elsewhere.path());
    EXPECT_EQ(appPath(), exe.parent_path().string());
    std::filesystem::current_path(cwd);

    // A trailing slash is stripped, and appFile joins with exactly one slash.
    setAppPath(elsewhere.path() + "/");
    EXPECT_EQ(appPath(), elsewhere.path());
    EXPECT_EQ(appFile("playlist.dk"), elsewhere.path() + "/playlist.dk");
    setAppPath("");
    EXPECT_EQ(appPath(), exe.parent_path().string());
}

}  // namespace
