// The skinned list: viewport rows, item places and their 16-bit bound, lighting and pressing,
// the scroll hot spots and the stored properties.
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "SkinTestSupport.h"
#include "controls/ctrl_ListObject.h"
#include "platform/toolkit/Error.h"
#include "platform/toolkit/Simulate.h"

namespace {

using skintest::BlitLog;

class Host : public tk::Form {
  public:
    // The 6000 x 6000 twip form gives the list room for the sizes the tests set later; the list is
    // a member, so it is built with the form as its parent.
    Host() { Move(0, 0, 6000, 6000); }
    ctrl_ListObject list{this};
};

class ListObject : public skintest::SkinTest {
  protected:
    void SetUp() override {
        // The base fixture's setup runs before the host and its list are built.
        SkinTest::SetUp();
        h = std::make_unique<Host>();
        // The keys are spelled in mixed case, yet later tests see these three colours on the
        // items, the lit row and the pressed row, so reading matches keys whatever their case.
        h->list.ReadProperties(tk::PropertyBag{
            {"forecolor", 0x111111}, {"MouseMoveColor", 0x00FFFF}, {"mousedowncolor", 0x0000FF}});
    }
    std::unique_ptr<Host> h;
};

// Gathers the destination y of every copy into pic whose source is column 0 at source row sourceY,
// so a test can tell which skin row was drawn where.
std::vector<int> rowsAt(const BlitLog& log, const tk::Surface& pic, int sourceY) {
    std::vector<int> ys;
    for (const auto& r : log.to(pic))
        if (r.sx == 0 && r.sy == sourceY) ys.push_back(r.dy);
    return ys;
}

TEST_F(ListObject, ViewportRowsFillTheHeightBetweenTheStrips) {
    BlitLog log;
    h->list.Move(0, 0, 2100, 3000);  // a size change lays out again
    // 360 twips is 24 pixels at 15 twips per pixel; the height is 3000 minus the two 360-twip
    // strips.
    EXPECT_EQ(h->list.pic_Viewport.Top(), 360);
    EXPECT_EQ(h->list.pic_Viewport.Height(), 2280);  // 152 pixels
    EXPECT_EQ(h->list.pic_DownBorder.Top(), 3000 - 360);
    // Seven 24-pixel rows start at 0 through 144, so the last one reaches past the 152-pixel
    // height to 168.
    EXPECT_EQ(rowsAt(log, h->list.pic_Viewport, 24), (std::vector<int>{0, 24, 48, 72, 96, 120, 144}));
    EXPECT_EQ(rowsAt(log, h->list.pic_UpBorder, 0), std::vector<int>{0});
    EXPECT_EQ(rowsAt(log, h->list.pic_DownBorder, 96), std::vector<int>{0});
    // Refresh takes the tile from x 20, DrawMenu from x 23: 2100 twips are 140 px, 7 tiles.
    for (auto [refresh, tileX] : {std::pair{true, 20}, std::pair{false, 23}}) {
        log.clear();
        refresh ? h->list.Refresh() : h->list.DrawMenu();
        int tiles = 0, capX = -1;
        for (const auto& r : log.to(h->list.pic_UpBorder)) {
            tiles += r.sx == tileX;
            // The copy from source x 44 is the right end piece; both paths put it at 117.
            if (r.sx == 44) capX = r.dx;
        }
        EXPECT_EQ(tiles, 7);
        EXPECT_EQ(capX, 140 - 23);
    }
}

TEST_F(ListObject, ItemTopsStepBy360AndTheNinetySecondOverflows) {
    for (int k = 0; k < 91; ++k) h->list.AddItem("Track " + std::to_string(k));
    ASSERT_EQ(h->list.ItemCount(), 91);
    for (int k : {0, 1, 2, 90}) {
        const tk::Label& l = *h->list.lbl_Item[size_t(k)];
        // Item 90 sits at 32475; a 92nd item would sit at 91 * 360 + 75 = 32835, past the 16-bit
        // limit of 32767.
        EXPECT_EQ(l.Top(), 360 * k + 75) << k;
        EXPECT_EQ(l.Left(), 0);
        EXPECT_EQ(l.Width(), 2100);
        EXPECT_TRUE(l.Visible());
        EXPECT_EQ(l.ForeColor(), 0x111111u);  // copied from caption 0
    }
    try {
        h->list.AddItem("one too many");
        FAIL() << "no error";
    } catch (const tk::Error& e) {
        EXPECT_EQ(e.number(), 6);
    }
    // The failed add leaves neither a new item nor a new label behind.
    EXPECT_EQ(h->list.ItemCount(), 91);
    EXPECT_EQ(h->list.lbl_Item.size(), 91u);
}

TEST_F(ListObject, LightingPressingAndClicking) {
    for (const char* s : {"Intro", "Verse", "Outro"}) h->list.AddItem(s);
    BlitLog log;
    std::vector<int> moves;
    h->list.onMouseMove = [&](int& Index, int&, int&, float&, float&) {
        moves.push_back(Index);
        // The handler runs before the lit row is shown.
        EXPECT_FALSE(h->list.pic_MouseMove.Visible());
    };
    tk::sim::mouseMove(*h->list.lbl_Item[2], 0, 5, 5);
    EXPECT_EQ(moves, std::vector<int>{2});
    EXPECT_TRUE(h->list.pic_MouseMove.Visible());
    // The lit row's top is the item's top less its 75-twip inset: 795 - 75 = 720.
    EXPECT_EQ(h->list.pic_MouseMove.Top(), 360 * 2);
    EXPECT_EQ(rowsAt(log, h->list.pic_MouseMove, 48), std::vector<int>{0});
    EXPECT_EQ(h->list.lbl_MouseMove.Caption(), "Outro");
    EXPECT_EQ(h->list.lbl_MouseMove.ForeColor(), 0x00FFFFu);

    // Any button draws the pressed row; only a left click reports the item.
    std::vector<int> clicks;
    h->list.onClick = [&](int& Index) { clicks.push_back(Index); };
    for (int button : {tk::vbRightButton, tk::vbLeftButton}) {
        log.clear();
        // Clearing the colour first shows that the press itself sets the pressed colour on each
        // pass.
        h->list.lbl_MouseMove.setForeColor(0);
        tk::sim::mouseDown(h->list.lbl_MouseMove, button, 3, 3);
        EXPECT_EQ(rowsAt(log, h->list.pic_MouseMove, 72), std::vector<int>{0}) << button;
        EXPECT_EQ(h->list.lbl_MouseMove.ForeColor(), 0x0000FFu);
        tk::sim::mouseUp(h->list.lbl_MouseMove, button, 3, 3);
    }
    EXPECT_EQ(clicks, std::vector<int>{2});
}

TEST_F(ListObject, HotSpotsScrollByOneRowWithoutBound) {
    for (const char* s : {"Intro", "Verse"}) h->list.AddItem(s);
    tk::sim::mouseMove(*h->list.lbl_Item[1], 0, 5, 5);
    EXPECT_EQ(h->list.img_MoveUp.Width(), 300);
    EXPECT_EQ(h->list.img_MoveDown.Height(), 360);
    tk::sim::click(h->list.img_MoveDown);
    EXPECT_FALSE(h->list.pic_MouseMove.Visible());
    // Each step moves every item by one 360-twip row; the lit row is hidden.
    EXPECT_EQ(h->list.lbl_Item[0]->Top(), 75 - 360);
    EXPECT_EQ(h->list.lbl_Item[1]->Top(), 435 - 360);
    h->list.AddItem("Outro");  // placed as if nothing had scrolled
    // Item 2 gets 360 * 2 + 75 = 795, ignoring the earlier step down.
    EXPECT_EQ(h->list.lbl_Item[2]->Top(), 795);
    for (int i = 0; i < 3; ++i) tk::sim::click(h->list.img_MoveUp);
    // Three steps up from -285 take item 0 to 795, below its first place, so scrolling has no
    // bound.
    EXPECT_EQ(h->list.lbl_Item[0]->Top(), 75 + 720);
    EXPECT_EQ(h->list.lbl_Item[2]->Top(), 795 + 1080);
    tk::sim::mouseMove(*h->list.lbl_Item[2], 0, 5, 5);
    EXPECT_EQ(h->list.pic_MouseMove.Top(), 795 + 1080 - 75);  // the highlight follows the item
}

TEST_F(ListObject, ForeColorRecoloursEveryItemAtOnce) {
    for (const char* s : {"Intro", "Verse"}) h->list.AddItem(s);
    h->list.setForeColor(0x00FF00);
    for (const auto& l : h->list.lbl_Item) EXPECT_EQ(l->ForeColor(), 0x00FF00u);
    h->list.setMouseMoveColor(0x0000FF);
    // The lit label keeps the colour read in SetUp until it is next lit.
    EXPECT_EQ(h->list.lbl_MouseMove.ForeColor(), 0x00FFFFu);  // stored only
    tk::PropertyBag bag;
    h->list.WriteProperties(bag);
    EXPECT_EQ(bag.keys(), (std::vector<std::string>{"ForeColor", "MouseMoveColor", "MouseDownColor"}));

    QTemporaryDir dir;
    // A skin bitmap holding text makes DrawMenu fail with the invalid picture error.
    skintest::writeFile(dir.path().toStdString() + "/img_ListObject.bmp", "not a picture");
    h->list.setSkinPath(dir.path().toStdString());
    try {
        h->list.DrawMenu();
        FAIL() << "no error";
    } catch (const tk::Error& e) {
        EXPECT_EQ(e.number(), tk::kErrInvalidPicture);
    }
}

}  // namespace
