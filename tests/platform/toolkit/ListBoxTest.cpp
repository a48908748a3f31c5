// The list box of the search results: sorted entries and a selection of several.
#include <gtest/gtest.h>

#include <QListWidget>

#include "platform/toolkit/Error.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/ListBox.h"

namespace {

TEST(ListBoxTest, SortedEntriesAndAnExtendedSelection) {
    tk::Form f;
    tk::ListBox lvGrid(&f);
    lvGrid.setSorted(true);
    lvGrid.setMultiSelect(tk::vbMultiSelectExtended);
    int clicks = 0;
    lvGrid.onClick = [&] { ++clicks; };
    // Sorting ignores case. b.mp3 and B.mp3 keep their insertion order, and the entry with a
    // leading space sorts ahead of the paths.
    for (const char* p : {"/m/b.mp3", "/m/C.ogg", "/m/a.wav", " NO FILES FOUND", "/m/B.mp3"})
        lvGrid.AddItem(p);
    std::vector<std::string> got;
    for (int i = 0; i < lvGrid.ListCount(); ++i) got.push_back(lvGrid.List(i));
    EXPECT_EQ(got,
              (std::vector<std::string>{" NO FILES FOUND", "/m/a.wav", "/m/b.mp3", "/m/B.mp3", "/m/C.ogg"}));
    EXPECT_EQ(clicks, 0);  // filling selects nothing

    lvGrid.setSelected(1, true);
    lvGrid.setSelected(4, true);
    // Selecting an entry that is already selected raises no Click, so the two calls on 4 count
    // once.
    lvGrid.setSelected(4, true);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(lvGrid.SelCount(), 2);
    EXPECT_TRUE(lvGrid.Selected(1));
    EXPECT_FALSE(lvGrid.Selected(2));
    // The user's own selection raises Click too.
    static_cast<QListWidget*>(lvGrid.widget())->item(2)->setSelected(true);
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(lvGrid.SelCount(), 3);

    // After Clear, Selected throws for any index, while List gives an empty string.
    lvGrid.Clear();
    EXPECT_EQ(lvGrid.ListCount(), 0);
    EXPECT_THROW(lvGrid.Selected(0), tk::Error);
    EXPECT_EQ(lvGrid.List(0), "");
}

TEST(ListBoxTest, SingleSelectionLetsThePreviousEntryGo) {
    tk::Form f;
    tk::ListBox lst(&f);
    lst.AddItem("one");
    lst.AddItem("three");
    // Inserting at index 1 puts two between one and three.
    lst.AddItem("two", 1);
    EXPECT_EQ(lst.List(1), "two");
    lst.setListIndex(0);
    // With single selection, choosing entry 2 lets go of entry 0 and moves ListIndex to 2.
    lst.setSelected(2, true);
    EXPECT_FALSE(lst.Selected(0));
    EXPECT_EQ(lst.ListIndex(), 2);
    // 3 is past the last index, 2, and removing index 5 throws likewise.
    EXPECT_THROW(lst.setListIndex(3), tk::Error);
    EXPECT_THROW(lst.RemoveItem(5), tk::Error);
    lst.RemoveItem(0);
    EXPECT_EQ(lst.ListCount(), 2);
}

}  // namespace
