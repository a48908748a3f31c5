/*
 * Checks that noteSwallowed, called inside a catch block, counts every call but writes one
 * standard error line per distinct place and text. Six swallowed failures here, three of them
 * repeats at one place, give four lines.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "foundation/Swallowed.h"

namespace {

// One place that lets a failure go.
void letGo(const std::function<void()>& f) {
    try {
        f();
    } catch (...) {
        noteSwallowed();
    }
}

// Steps one character past each match, so overlapping matches are counted too.
int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(Swallowed, EachFailureIsWrittenOncePerPlaceAndEveryOneCounted) {
    const long start = swallowedCount();
    testing::internal::CaptureStderr();
    for (int tick = 0; tick < 3; ++tick) letGo([] { throw std::runtime_error("disk gone"); });
    letGo([] { throw std::runtime_error("device lost"); });
    letGo([] { throw 42; });
    // Same text as the loop, but from a second place, so it earns its own line.
    try {
        throw std::runtime_error("disk gone");
    } catch (...) {
        noteSwallowed();
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(swallowedCount(), start + 6);
    // A line each: the repeated failure once, the other texts at the first place, the second place.
    EXPECT_EQ(occurrences(said, "\n"), 4) << said;
    EXPECT_EQ(occurrences(said, "SwallowedTest.cpp:"), 4) << said;
    EXPECT_EQ(occurrences(said, "disk gone"), 2) << said;
    EXPECT_EQ(occurrences(said, "device lost"), 1) << said;
    EXPECT_EQ(occurrences(said, "not a standard exception"), 1) << said;
}
