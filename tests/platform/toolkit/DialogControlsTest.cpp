// The controls of the plain dialogs: the menu bar, the push button, the horizontal scroll bar and
// the window-system border.
#include <gtest/gtest.h>

#include <QWidget>
#include <string>
#include <vector>

#include "platform/toolkit/CommandButton.h"
#include "platform/toolkit/Error.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/MenuBar.h"
#include "platform/toolkit/ScrollBar.h"
#include "platform/toolkit/Simulate.h"
#include "platform/toolkit/WindowStyle.h"

namespace {

// A form whose menu bar is a member built with the form as its parent.
struct MenuWindow : tk::Form {
    tk::MenuBar bar{this};
};

TEST(MenuBarTest, ItemsRunTheirCommandsAndCaptionsChange) {
    MenuWindow w;
    w.Move(0, 0, 6000, 3000);
    std::vector<std::string> ran;
    tk::MenuBar::Item& file = w.bar.AddMenu("&File");
    tk::MenuBar::Item& exitItem = w.bar.AddItem(file, "E&xit");
    tk::MenuBar::Item& search = w.bar.AddCommand("&Search");
    exitItem.onClick = [&] { ran.push_back("exit"); };
    search.onClick = [&] { ran.push_back(search.Caption()); };
    file.onClick = [&] { ran.push_back("file"); };

    // Tracing the clicks: the first records &Search, the second records &Stop after the rename,
    // and the exit item records exit. The menu click and the click while disabled add nothing,
    // which leaves three entries.
    search.Click();
    search.Caption("&Stop");
    search.Click();
    exitItem.Click();
    file.Click();  // a menu opens; it is no command
    search.setEnabled(false);
    search.Click();
    EXPECT_EQ((std::vector<std::string>{"&Search", "&Stop", "exit"}), ran);
    EXPECT_EQ("&Stop", search.Caption());
    // Items belong to menus only.
    EXPECT_THROW(w.bar.AddItem(search, "x"), tk::Error);
}

TEST(MenuBarTest, TheBarLiesAlongTheTopAndKeepsTheWindowsWidth) {
    MenuWindow w;
    w.Move(0, 0, 6000, 3000);
    w.bar.AddCommand("&Search");
    w.Show();
    EXPECT_EQ(0, w.bar.Top());
    EXPECT_GT(w.bar.Height(), 0);
    EXPECT_EQ(w.pixelWidth(), w.bar.pixelWidth());
    // After widening the form, the bar's pixel width must again match the form's, not only at show
    // time.
    w.Move(0, 0, 9000, 3000);
    EXPECT_EQ(w.pixelWidth(), w.bar.pixelWidth());
}

TEST(CommandButtonTest, APressOrClickRunsTheHandlerUnlessDisabled) {
    tk::Form w;
    w.Move(0, 0, 3000, 2000);
    tk::CommandButton b{&w};
    b.Move(120, 120, 1215, 375);
    b.Caption("Start Search");
    int clicks = 0;
    b.onClick = [&] { ++clicks; };
    w.Show();
    // sim::click presses inside the button the way a user would, while Click() calls the handler
    // path directly. Disabling stops both.
    tk::sim::click(b, 10, 10);
    EXPECT_EQ(1, clicks);
    b.Click();
    EXPECT_EQ(2, clicks);
    b.setEnabled(false);
    b.Click();
    tk::sim::click(b, 10, 10);
    EXPECT_EQ(2, clicks);
    EXPECT_EQ("Start Search", b.Caption());
}

TEST(ScrollBarTest, ValuesStayInTheRangeAndOnlyChangesAreReported) {
    tk::Form w;
    tk::HScrollBar s{&w};
    int changes = 0;
    s.onChange = [&] { ++changes; };
    s.setMin(-32767);
    s.setMax(0);
    s.setLargeChange(30);
    EXPECT_EQ(0, changes);  // 0 lies in the new range
    // Setting the same value twice counts once, because only real changes call onChange.
    s.setValue(-32767);
    s.setValue(-32767);
    EXPECT_EQ(1, changes);
    EXPECT_EQ(-32767, s.Value());
    // Values outside -32767..0 throw tk::Error and leave the value at -32767.
    EXPECT_THROW(s.setValue(1), tk::Error);
    EXPECT_THROW(s.setValue(-32768), tk::Error);
    EXPECT_EQ(-32767, s.Value());
    EXPECT_EQ(30, s.LargeChange());
    // A range that leaves the value outside pulls it in and reports the change.
    s.setMin(-100);
    // -32767 lies below the new minimum of -100, so the value rises to -100 and the change count
    // reaches 2.
    EXPECT_EQ(-100, s.Value());
    EXPECT_EQ(2, changes);
}

TEST(WindowStyleTest, PlainDialogsTakeTheWindowSystemsFrame) {
    tk::Form sizable, tool;
    sizable.Move(0, 0, 6090, 5595);
    tool.Move(0, 0, 3375, 1485);
    tk::setBorderStyle(sizable, tk::vbSizable, true);
    tk::setBorderStyle(tool, tk::vbFixedToolWindow, false);
    // Neither style is frameless. The sizable form is a plain Qt::Window, and the fixed one is a
    // Qt::Tool without minimise or maximise hints.
    const Qt::WindowFlags s = sizable.widget()->windowFlags();
    EXPECT_FALSE(s.testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(Qt::Window, s & Qt::WindowType_Mask);
    const Qt::WindowFlags t = tool.widget()->windowFlags();
    EXPECT_FALSE(t.testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(Qt::Tool, t & Qt::WindowType_Mask);
    EXPECT_FALSE(t.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(t.testFlag(Qt::WindowMaximizeButtonHint));
    // The fixed one keeps its size.
    EXPECT_EQ(tool.widget()->minimumSize(), tool.widget()->maximumSize());
    // The outer height is checked to be no less than the form's own Height.
    EXPECT_GE(tk::outerHeight(sizable), sizable.Height());
}

}  // namespace
