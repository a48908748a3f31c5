// The list view in report view: sorting by a column, hit testing, check boxes, selection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

#include "platform/toolkit/Error.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/ListView.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/Screen.h"
#include "platform/toolkit/Simulate.h"

namespace {

// Fixture that mimics a playlist window: a form, a picture box inside it, and a list view with
// check boxes inside that. Sizes are in twips, so at 15 twips per pixel the list is 750 by 224
// pixels.
struct Playlist {
    tk::Form f;
    tk::PictureBox pFileList{&f};
    tk::ListView lv{&pFileList};

    Playlist() {
        f.Move(0, 0, 12000, 4000);
        pFileList.Move(0, 0, 12000, 4000);
        lv.Move(0, 0, 11250, 3360);
        lv.setCheckboxes(true);
        // The seven columns are numbered 1 to 7 by Column() and 0 to 6 in the underlying tree.
        // "Path" has width 0, which the header test later expects to hide tree column 5.
        for (auto [text, width] : std::vector<std::pair<const char*, double>>{{"Filename", 3800},
                                                                              {"Artist", 1800},
                                                                              {"Genre", 900},
                                                                              {"BPM", 860},
                                                                              {"Notes", 2700},
                                                                              {"Path", 0},
                                                                              {"Time", 860}})
            lv.AddColumn(text, width);
        // Showing the form and processing events lays out the rows, so row points, hit tests and
        // grabs work on real geometry.
        f.Show();
        QApplication::processEvents();
    }
    // Appends a row and fills sub-items 1 to 6 from subs[i] into sub-item i+1. The BPM text
    // therefore lands in sub-item 3, and Path becomes "/music/" plus the name.
    tk::ListItem& add(const std::string& name, const std::string& bpm = "--.--") {
        tk::ListItem& r = lv.AddItem(name);
        const std::vector<std::string> subs{"-", "-", bpm, "-", "/music/" + name, "--:--"};
        for (int i = 0; i < 6; ++i) r.setSubItems(i + 1, subs[i]);
        return r;
    }
    // Reads one column of every row, top to bottom, using 1-based row indices up to ItemCount
    // inclusive. Column 0 is the item's own text and any other c is sub-item c.
    std::vector<std::string> column(int c) {
        std::vector<std::string> v;
        for (int i = 1; i <= lv.ItemCount(); ++i)
            v.push_back(c == 0 ? lv.Item(i).Text() : lv.Item(i).SubItems(c));
        return v;
    }
};

TEST(ListViewTest, ColumnClickSortsOnceByTextAndLaterRowsAppend) {
    Playlist p;
    p.add("b.mp3", "128.00");
    p.add("A.mp3", "95.50");
    p.add("c.mp3", "--.--");
    p.add("B.mp3", "100.10");
    int clicked = 0;
    // The playlist's one-time sort: sort by the clicked column, then switch sorting off.
    p.lv.onColumnClick = [&](tk::ColumnHeader& c) {
        // ColumnHeader indices are 1-based while the sort key is 0-based with 0 meaning the item
        // text. Clicking column 4 (BPM) therefore sorts by sub-item 3.
        clicked = c.Index();
        p.lv.setSortKey(c.Index() - 1);
        p.lv.setSorted(true);
        // Turning sorting off keeps the order just made but stops placing later rows, which is why
        // "0.mp3" is appended as row 5 below.
        p.lv.setSorted(false);
        p.lv.setSortKey(0);
    };
    tk::sim::clickColumn(p.lv, 4);
    EXPECT_EQ(clicked, 4);
    // Text order, not number order.
    EXPECT_EQ(p.column(3), (std::vector<std::string>{"--.--", "100.10", "128.00", "95.50"}));
    tk::sim::clickColumn(p.lv, 1);
    // Without regard to case; equal texts keep the order they had (B came before b).
    EXPECT_EQ(p.column(0), (std::vector<std::string>{"A.mp3", "B.mp3", "b.mp3", "c.mp3"}));
    p.add("0.mp3");
    EXPECT_EQ(p.lv.Item(5).Text(), "0.mp3");
    EXPECT_EQ(p.lv.Item(5).Index(), 5);

    // Descending keeps B ahead of b here as well, as the expected order shows.
    p.lv.setSortOrder(tk::lvwDescending);
    p.lv.setSorted(true);
    EXPECT_EQ(p.column(0), (std::vector<std::string>{"c.mp3", "B.mp3", "b.mp3", "A.mp3", "0.mp3"}));
    p.lv.AddItem("bb.mp3");  // while sorted: to its place
    // Case is ignored and '.' sorts before 'b', so "b.mp3" < "bb.mp3" < "c.mp3". Descending, that
    // places bb right after c, at row 2.
    EXPECT_EQ(p.lv.Item(2).Text(), "bb.mp3");
}

TEST(ListViewTest, HitTestFindsTheRowUnderThePointInTheMouseScale) {
    Playlist p;
    for (const char* n : {"one.mp3", "two.mp3", "three.mp3"}) p.add(n);
    // rowPoint gives a row's point in pixels, and multiplying by twips per pixel turns it into the
    // twips HitTest expects.
    const int tpp = tk::Screen::TwipsPerPixelX();
    for (int i = 1; i <= 3; ++i) {
        double x, y;
        tk::sim::rowPoint(p.lv, i, x, y);
        tk::ListItem* hit = p.lv.HitTest(static_cast<float>(x * tpp), static_cast<float>(y * tpp));
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->Index(), i);
    }
    double x, y;
    tk::sim::rowPoint(p.lv, 3, x, y);
    // 200 pixels below row 3's point lies past every row, so no item is found.
    EXPECT_EQ(p.lv.HitTest(static_cast<float>(x * tpp), static_cast<float>((y + 200) * tpp)), nullptr);
    EXPECT_EQ(p.lv.HitTest(static_cast<float>(x * tpp), 2.0f * tpp), nullptr);  // the header

    // A right release reports the same coordinates HitTest takes, as the track menu needs.
    std::string selected;
    // The handler receives button, shift, x and y, with x and y already in HitTest's scale. It
    // selects the row under the pointer and reads it back through SelectedItem.
    p.lv.onMouseUp = [&](int button, int, float mx, float my) {
        if (button != tk::vbRightButton) return;
        if (tk::ListItem* r = p.lv.HitTest(mx, my)) {
            r->setSelected(true);
            selected = p.lv.SelectedItem()->Text();
        }
    };
    tk::sim::rowPoint(p.lv, 2, x, y);
    tk::sim::click(p.lv, x, y, tk::vbRightButton);
    EXPECT_EQ(selected, "two.mp3");
}

TEST(ListViewTest, CheckBoxesRaiseItemCheckFromTheUserAndFromCode) {
    Playlist p;
    p.add("one.mp3");
    p.add("two.mp3");
    std::vector<int> checks;
    // Records each event as the row index, positive when the row is now checked and negative when
    // unchecked. The expected {2, 1, -2} is the user's check of row 2, the code's check of row 1,
    // then the code's uncheck of row 2.
    p.lv.onItemCheck = [&](tk::ListItem& r) { checks.push_back(r.Index() * (r.Checked() ? 1 : -1)); };
    tk::sim::clickCheck(p.lv, 2);
    EXPECT_TRUE(p.lv.Item(2).Checked());
    EXPECT_FALSE(p.lv.Item(1).Checked());
    p.lv.Item(1).setChecked(true);
    p.lv.Item(1).setChecked(true);  // no change, no event
    p.lv.Item(2).setChecked(false);
    EXPECT_EQ(checks, (std::vector<int>{2, 1, -2}));
    // The mark travels with its row through a sort.
    p.lv.setSortOrder(tk::lvwDescending);
    p.lv.setSorted(true);
    EXPECT_EQ(p.lv.Item(1).Text(), "two.mp3");
    EXPECT_TRUE(p.lv.Item(2).Checked());
}

TEST(ListViewTest, SelectionFromCodeInsertRemoveAndBounds) {
    Playlist p;
    p.add("one.mp3");
    p.add("three.mp3");
    EXPECT_EQ(p.lv.SelectedItem(), nullptr);
    // Inserting at index 2 pushes "three.mp3" down to row 3.
    p.lv.AddItem("two.mp3", 2);
    EXPECT_EQ(p.column(0), (std::vector<std::string>{"one.mp3", "two.mp3", "three.mp3"}));
    p.lv.Item(1).setSelected(true);
    p.lv.Item(3).setSelected(true);  // single selection: the first one is let go
    EXPECT_FALSE(p.lv.Item(1).Selected());
    ASSERT_NE(p.lv.SelectedItem(), nullptr);
    EXPECT_EQ(p.lv.SelectedItem()->Index(), 3);
    p.lv.Item(3).setSelected(false);
    EXPECT_EQ(p.lv.SelectedItem(), nullptr);

    p.lv.Item(2).setSelected(true);
    // Removing the selected row moves the rows after it up one place.
    p.lv.RemoveItem(2);
    EXPECT_EQ(p.lv.ItemCount(), 2);
    EXPECT_EQ(p.lv.Item(2).Text(), "three.mp3");

    // Two rows remain, so valid indices are 1 and 2, and both 0 and 3 throw.
    for (auto bad : {0, 3}) EXPECT_THROW(p.lv.Item(bad), tk::Error) << bad;
    EXPECT_THROW(p.lv.AddItem("x", 4), tk::Error);
    // Sub-items run from 1 to 6 for these seven columns, so 0 and 7 are both rejected.
    EXPECT_THROW(p.lv.Item(1).SubItems(7), tk::Error);
    EXPECT_THROW(p.lv.Item(1).SubItems(0), tk::Error);
    try {
        p.lv.RemoveItem(9);
        FAIL();
    } catch (const tk::Error& e) {
        // Beyond the throw itself, this checks the error number for an out-of-range index.
        EXPECT_EQ(e.number(), tk::kErrIndexOutOfBounds);
    }
    p.lv.Clear();
    EXPECT_EQ(p.lv.ItemCount(), 0);
    EXPECT_EQ(p.lv.SelectedItem(), nullptr);
}

TEST(ListViewTest, DoubleClickKeysAndHeaderText) {
    Playlist p;
    p.add("one.mp3");
    int dbl = 0;
    std::vector<int> keys;
    p.lv.onDblClick = [&] { ++dbl; };
    p.lv.onKeyDown = [&](int& code, int) { keys.push_back(code); };
    double x, y;
    tk::sim::rowPoint(p.lv, 1, x, y);
    tk::sim::dblClick(p.lv, x, y);
    EXPECT_EQ(dbl, 1);
    tk::sim::keyDown(p.lv, Qt::Key_Delete);
    // The key handler receives the toolkit's key code 46, not Qt's value for Key_Delete.
    EXPECT_EQ(keys, std::vector<int>{46});

    p.lv.Column(1).setText("Filename (loading... please wait)");
    // Column(1) of the toolkit is header column 0 of the tree.
    EXPECT_EQ(p.lv.tree()->headerItem()->text(0).toStdString(), "Filename (loading... please wait)");
    EXPECT_TRUE(p.lv.tree()->isColumnHidden(5));  // "Path" has width 0
    EXPECT_EQ(p.lv.Column(6).Width(), 0);
    // Only seven columns exist, so Column(8) is out of range.
    EXPECT_THROW(p.lv.Column(8), tk::Error);
}

TEST(ListViewTest, PictureOfAPlaylist) {
    Playlist p;
    p.lv.setBackColor(tk::RGB(64, 64, 64));
    p.lv.setForeColor(tk::kWhite);
    p.add("Opening Track.mp3", "128.00").setChecked(true);
    p.add("Deep Groove.ogg", "122.40");
    // Non-ASCII letters in the name exercise text conversion into the rows.
    p.add("Café Ñandú.wav").setSelected(true);
    p.lv.Item(1).setSubItems(1, "DJ Example");
    p.lv.Item(1).setSubItems(6, "05:12.34");
    QApplication::processEvents();
    const QImage shot = p.lv.tree()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // The screenshot goes to the folder named by the environment variable, or to the temp folder
    // when it is unset, so the picture can be inspected.
    const QString out = qEnvironmentVariable("DECKMORA_TEST_OUT", QDir::tempPath());
    QDir().mkpath(out);
    EXPECT_TRUE(shot.save(out + "/toolkit2_listview.png"));

    // What reached the screen: the back colour below the rows, the selected row lit across, a
    // check mark in the checked row only, and the names in the fore colour.
    auto rowMiddle = [&](int row) {
        double x = 0, y = 0;
        tk::sim::rowPoint(p.lv, row, x, y);
        return static_cast<int>(y);
    };
    // The lightest grey in a band of a row, from x0 up to x1.
    auto lightest = [&](int row, int x0, int x1) {
        int most = 0;
        for (int y = rowMiddle(row) - 5; y <= rowMiddle(row) + 5; ++y)
            for (int x = x0; x < x1; ++x) most = std::max(most, qGray(shot.pixel(x, y)));
        return most;
    };
    const QColor back(64, 64, 64);
    // Ten pixels above the bottom lies below all three rows, where only the back colour shows.
    EXPECT_EQ(shot.pixelColor(400, shot.height() - 10), back);
    // Row 3 is the selected one, so its highlight spans out to x = 600, while unselected row 2
    // still shows the back colour there.
    EXPECT_NE(shot.pixelColor(600, rowMiddle(3)), back);
    EXPECT_EQ(shot.pixelColor(600, rowMiddle(2)), back);
    // The first 18 pixels hold the check box. Only checked row 1 has a light mark there, and row 2
    // stays darker than 100.
    EXPECT_GT(lightest(1, 0, 18), 150);  // the check mark
    EXPECT_LT(lightest(2, 0, 18), 100);
    EXPECT_GT(lightest(2, 20, 200), 200);  // "Deep Groove.ogg" in white
}

}  // namespace
