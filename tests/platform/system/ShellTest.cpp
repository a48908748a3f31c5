#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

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

}  // namespace
