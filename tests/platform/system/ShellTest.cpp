#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <vector>

#include "platform/system/Program.h"
#include "platform/system/Shell.h"

namespace {

TEST(ShellTest, AMissingOrNonProgramFailsQuietly) {
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    EXPECT_FALSE(sys::shellOpenProgram(base + "/DeckmoraGrab"));
    EXPECT_FALSE(sys::shellOpenProgram(base));
    EXPECT_FALSE(sys::shellOpenProgram(""));
    // Text that a shell would act on is only ever a file name here.
    EXPECT_FALSE(sys::shellOpenProgram("true; touch " + base + "/x"));
    EXPECT_FALSE(QDir(dir.path()).exists("x"));
}

TEST(ShellTest, OnlyWebPagesAreOpened) {
    EXPECT_FALSE(sys::openWebPage("file:///etc/passwd"));
    EXPECT_FALSE(sys::openWebPage("not a url"));
}

TEST(ProgramTest, TheEndHandlerSeesTheEndAndTheCallReturns) {
    int seen = -1;
    sys::setEndHandler([&](int code) { seen = code; });
    sys::endProgram(3);
    EXPECT_EQ(3, seen);
    sys::setEndHandler(nullptr);
}

void pump() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// The signals that ask the program to end run its exit from the event loop, never inside the
// handler, and not before the start-up lets them.
TEST(ProgramTest, EndSignalsRunFromTheEventLoopOnceReleased) {
    std::vector<int> seen;
    sys::catchEndSignals([&](int sig) { seen.push_back(sig); });
    ::raise(SIGTERM);
    pump();
    EXPECT_TRUE(seen.empty()) << "held until released";
    sys::releaseEndSignals();
    EXPECT_TRUE(seen.empty()) << "not inside the handler";
    pump();
    EXPECT_EQ(std::vector<int>{SIGTERM}, seen);
    for (int sig : {SIGINT, SIGHUP, SIGTERM}) {
        seen.clear();
        ::raise(sig);
        EXPECT_TRUE(seen.empty());
        pump();
        EXPECT_EQ(std::vector<int>{sig}, seen);
    }
    sys::stopCatchingEndSignals();
    struct sigaction now {};
    ::sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(SIG_DFL, now.sa_handler);
}

// The program holds the signals before anything else, long before its windows are there to run
// the exit: one that comes then is not the default end, and runs once the exit can.
TEST(ProgramTest, ASignalHeldBeforeCatchingRunsOnceReleased) {
    sys::holdEndSignals();
    ::raise(SIGTERM);
    ::raise(SIGHUP);
    std::vector<int> seen;
    sys::catchEndSignals([&](int sig) { seen.push_back(sig); });
    pump();
    EXPECT_TRUE(seen.empty()) << "held until released";
    sys::releaseEndSignals();
    pump();
    EXPECT_EQ((std::vector<int>{SIGTERM, SIGHUP}), seen);
    sys::stopCatchingEndSignals();
}

}  // namespace
