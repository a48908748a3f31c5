// The channel menu bar: caption places in both rows, the lighting order and its highlight, the
// pressed look, an item click clearing the sub-items, and the stored properties.
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "SkinTestSupport.h"
#include "controls/ctrl_ChannelBar.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Error.h"
#include "platform/toolkit/Round.h"
#include "platform/toolkit/Simulate.h"

namespace {

using skintest::BlitLog;

// A 6000 by 3000 twip form that owns the bar under test.
class Host : public tk::Form {
  public:
    Host() { Move(0, 0, 6000, 3000); }
    ctrl_ChannelBar bar{this};
};

class ChannelBar : public skintest::SkinTest {
  protected:
    // The base setup runs before the host is built; the design data uses mixed-case keys to show
    // that reading ignores key case.
    void SetUp() override {
        SkinTest::SetUp();
        h = std::make_unique<Host>();
        h->bar.ReadProperties(tk::PropertyBag{{"mousemovecolor", 0x00FFFF},
                                              {"MOUSEDOWNCOLOR", 0x0000FF},
                                              {"SubItemTop", 400},
                                              {"submousedowncolor", 0xFF0000}});
    }
    // Rebuilt for each test, so items, highlights and properties never carry over.
    std::unique_ptr<Host> h;
};

double textTwips(const std::string& s) {
    // Converts the default font's text width at 15 twips per pixel, matching how the bar sizes its
    // captions.
    return tk::Canvas::TextWidth(s, tk::Font{}) * 15.0;
}

// Copies of a highlight: the tiles taken from tileX and where the right piece went.
struct Lit {
    // How many copies came from the tile column.
    int tiles = 0;
    // Destination x of the last copy taken from the right piece's column; -1 if none was.
    int rightX = -1;
    // Overwritten on each copy, so this is the source row of the last logged copy; both rows of a
    // highlight should match.
    int fromRow = -1;
};
Lit litCopies(const BlitLog& log, const tk::Surface& pic, int tileX, int rightSrcX) {
    Lit l;
    for (const auto& r : log.to(pic)) {
        if (r.sx == tileX) ++l.tiles;
        if (r.sx == rightSrcX) l.rightX = r.dx;
        l.fromRow = r.sy;
    }
    return l;
}

TEST_F(ChannelBar, CaptionsStartAt300And315With180TwipGaps) {
    const std::vector<std::string> items{"Deck A", "Deck B", "Monitor"}, subs{"EQ", "Flanger"};
    for (const auto& s : items) h->bar.AddItem(s);
    for (const auto& s : subs) h->bar.AddSubItem(s);
    ASSERT_EQ(h->bar.ItemCount(), 3);
    ASSERT_EQ(h->bar.SubItemCount(), 2);
    double left = 300;
    // Each label is its text plus 300 twips; the next starts 180 past its right edge. Example: a
    // 600-twip text makes a 900-wide label at 300, and the next one starts at 1380.
    for (size_t k = 1; k <= items.size(); ++k) {
        const tk::Label& l = *h->bar.lbl_Item[k];
        EXPECT_EQ(l.Left(), left) << k;
        EXPECT_EQ(l.Width(), textTwips(items[k - 1]) + 300);
        EXPECT_EQ(l.Top(), 75);
        EXPECT_EQ(l.Caption(), items[k - 1]);
        EXPECT_TRUE(l.Visible());
        left += l.Width() + 180;
    }
    left = 315;
    for (size_t j = 1; j <= subs.size(); ++j) {
        const tk::Label& l = *h->bar.lbl_SubItem[j];
        EXPECT_EQ(l.Left(), left) << j;
        EXPECT_EQ(l.Top(), 400);  // SubItemTop
        left += l.Width() + 180;
    }
    // Index 0 is the template other labels take their settings from; it is never shown.
    EXPECT_FALSE(h->bar.lbl_Item[0]->Visible());
}

TEST_F(ChannelBar, BackgroundTilesBothRows) {
    BlitLog log;
    // 2835 twips, 189 pixels, is the width the bar already has, so the move draws nothing.
    h->bar.Move(0, 0, 2835, 720);  // unchanged size: nothing drawn
    // 3000 twips is 200 pixels: 25 tiles, and the right cap 8 pixels from the end at 192.
    h->bar.Move(0, 0, 3000, 720);  // 200 px: 25 tiles, right cap at 192
    int tiles[2] = {0, 0}, capX[2] = {-1, -1};
    for (const auto& r : log.to(h->bar.pic_PDMenu)) {
        ASSERT_EQ(r.sy, r.dy);  // each row from its own source row
        // Rows are 24 pixels high, so dy / 24 picks row 0 or row 1.
        if (r.sx == 80) ++tiles[r.dy / 24];
        if (r.sx == 223) capX[r.dy / 24] = r.dx;
    }
    for (int row : {0, 1}) {
        EXPECT_EQ(tiles[row], 25);
        EXPECT_EQ(capX[row], 192);
    }
}

TEST_F(ChannelBar, TheMoveEventComesBeforeTheHighlight) {
    h->bar.AddItem("Deck A");
    h->bar.AddItem("Deck B");
    BlitLog log;
    std::vector<int> seen;
    h->bar.onItemMouseMove = [&](int& Index, int& Button, int&, float&, float&) {
        seen.push_back(Index);
        EXPECT_EQ(Button, 0);
        // Inside the handler the highlight is still hidden and undrawn, which proves the event
        // comes first.
        EXPECT_FALSE(h->bar.pic_MouseMove.Visible());
        EXPECT_TRUE(log.to(h->bar.pic_MouseMove).empty());
    };
    tk::sim::mouseMove(*h->bar.lbl_Item[2], 0, 5, 5);
    EXPECT_EQ(seen, std::vector<int>{2});
    EXPECT_EQ(h->bar.CurrentItem(), 2);

    const tk::Label& item = *h->bar.lbl_Item[2];
    EXPECT_TRUE(h->bar.pic_MouseMove.Visible());
    // The highlight reaches 90 twips past each side of the item.
    EXPECT_EQ(h->bar.pic_MouseMove.Left(), item.Left() - 90);
    EXPECT_EQ(h->bar.pic_MouseMove.Width(), item.Width() + 180);
    EXPECT_EQ(h->bar.pic_MouseMove.Top(), 0);
    // Pixel width of the highlight: 1080 twips gives 72, so R(72 / 22) = 3 tiles and the right
    // piece at 64.
    const double w = (item.Width() + 180) / 15;
    const Lit lit = litCopies(log, h->bar.pic_MouseMove, 172, 212);
    EXPECT_EQ(lit.tiles, tk::R(w / 22));
    EXPECT_EQ(lit.rightX, tk::R(w - 8));
    EXPECT_EQ(lit.fromRow, 0);
    EXPECT_EQ(h->bar.lbl_MouseMove.Caption(), "Deck B");
    EXPECT_EQ(h->bar.lbl_MouseMove.ForeColor(), 0x00FFFFu);
    EXPECT_EQ(h->bar.lbl_MouseMove.Left(), 240);
    EXPECT_EQ(h->bar.lbl_MouseMove.Top(), 75);
    EXPECT_EQ(h->bar.lbl_MouseMove.Width(), item.Width());
}

TEST_F(ChannelBar, SubItemHighlightSitsInTheLowerRow) {
    h->bar.AddItem("Deck A");
    tk::sim::mouseMove(*h->bar.lbl_Item[1], 0, 5, 5);
    h->bar.AddSubItem("EQ");
    h->bar.AddSubItem("Echo");
    BlitLog log;
    std::vector<std::pair<int, int>> seen;
    h->bar.onSubItemMouseMove = [&](int& ItemIndex, int& SubItemIndex, int&, int&, float&, float&) {
        seen.emplace_back(ItemIndex, SubItemIndex);
    };
    tk::sim::mouseMove(*h->bar.lbl_SubItem[2], 0, 5, 5);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 2}}));
    // The sub-item highlight sits in the lower row, 360 twips down, and copies from source row 24.
    EXPECT_EQ(h->bar.pic_SubMouseMove.Top(), 360);
    EXPECT_EQ(h->bar.pic_SubMouseMove.Left(), h->bar.lbl_SubItem[2]->Left() - 90);
    EXPECT_EQ(litCopies(log, h->bar.pic_SubMouseMove, 172, 212).fromRow, 24);
    EXPECT_EQ(h->bar.lbl_SubMouseMove.Top(), 400 - 365);
    EXPECT_EQ(h->bar.lbl_SubMouseMove.Left(), 210);
    EXPECT_EQ(h->bar.lbl_SubMouseMove.ForeColor(), tk::kWhite);  // SubMouseMoveColor default

    std::vector<std::pair<int, int>> clicks;
    h->bar.onSubClick = [&](int& Index, int& SubIndex) { clicks.emplace_back(Index, SubIndex); };
    log.clear();
    // The press repaints from the pressed columns 30 and 70 and takes SubMouseDownColor, still on
    // row 24.
    tk::sim::mouseDown(h->bar.lbl_SubMouseMove, tk::vbLeftButton, 3, 3);
    EXPECT_EQ(h->bar.lbl_SubMouseMove.ForeColor(), 0xFF0000u);
    EXPECT_EQ(litCopies(log, h->bar.pic_SubMouseMove, 30, 70).fromRow, 24);
    tk::sim::mouseUp(h->bar.lbl_SubMouseMove, tk::vbLeftButton, 3, 3);
    EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{1, 2}}));
    // The sub-item click leaves the sub-items in place, unlike an item click.
    EXPECT_EQ(h->bar.SubItemCount(), 2);  // a sub-item click changes nothing else
}

TEST_F(ChannelBar, AnItemClickRemovesTheSubItems) {
    h->bar.AddItem("Deck A");
    h->bar.AddItem("Deck B");
    tk::sim::mouseMove(*h->bar.lbl_Item[2], 0, 5, 5);
    h->bar.AddSubItem("EQ");
    h->bar.AddSubItem("Echo");
    tk::sim::mouseMove(*h->bar.lbl_SubItem[2], 0, 5, 5);
    ASSERT_TRUE(h->bar.pic_SubMouseMove.Visible());

    // A right press changes nothing; a left press draws the pressed highlight in its colour.
    BlitLog log;
    // The right button neither draws nor recolours the highlight.
    tk::sim::mouseDown(h->bar.lbl_MouseMove, tk::vbRightButton, 3, 3);
    tk::sim::mouseUp(h->bar.lbl_MouseMove, tk::vbRightButton, 3, 3);
    EXPECT_TRUE(log.all.empty());
    EXPECT_EQ(h->bar.lbl_MouseMove.ForeColor(), 0x00FFFFu);
    std::vector<int> clicks;
    h->bar.onClick = [&](int& Index) {
        clicks.push_back(Index);
        // onClick runs only after the sub-items are gone, so handlers see a count of 0.
        EXPECT_EQ(h->bar.SubItemCount(), 0);  // removed before the event
    };
    tk::sim::mouseDown(h->bar.lbl_MouseMove, tk::vbLeftButton, 3, 3);
    EXPECT_EQ(h->bar.lbl_MouseMove.ForeColor(), 0x0000FFu);
    const double w = h->bar.pic_MouseMove.Width() / 15;
    const Lit pressed = litCopies(log, h->bar.pic_MouseMove, 30, 70);
    EXPECT_EQ(pressed.tiles, tk::R(w / 22));
    EXPECT_EQ(pressed.rightX, tk::R(w - 8));
    EXPECT_TRUE(clicks.empty());  // no event for a press
    tk::sim::mouseUp(h->bar.lbl_MouseMove, tk::vbLeftButton, 3, 3);

    EXPECT_EQ(clicks, std::vector<int>{2});
    // Only the hidden template at index 0 is left.
    EXPECT_EQ(h->bar.lbl_SubItem.size(), 1u);
    EXPECT_FALSE(h->bar.pic_SubMouseMove.Visible());
    EXPECT_TRUE(h->bar.pic_MouseMove.Visible());  // the item highlight stays
    // The current sub-item index outlives the removal, even though its label is gone.
    EXPECT_EQ(h->bar.CurrentSubItem(), 2);        // kept

    // New sub-items start again at 315; their events report the item lit now.
    tk::sim::mouseMove(*h->bar.lbl_Item[1], 0, 5, 5);
    // With the old labels removed, the first new one starts again at 315.
    h->bar.AddSubItem("Reverb");
    EXPECT_EQ(h->bar.lbl_SubItem[1]->Left(), 315);
    int reported = -1;
    h->bar.onSubItemMouseMove = [&](int& ItemIndex, int&, int&, int&, float&, float&) {
        reported = ItemIndex;
    };
    tk::sim::mouseMove(*h->bar.lbl_SubItem[1], 0, 5, 5);
    // Sub-item events report the item lit at the moment, here 1, not the item lit when the row was
    // built.
    EXPECT_EQ(reported, 1);
}

TEST_F(ChannelBar, StoredPropertiesAndAMissingBitmap) {
    // Read with keys in any case; written back in order, defaults left out.
    tk::PropertyBag bag;
    h->bar.WriteProperties(bag);
    // Only the four values set in SetUp differ from their defaults, and they are written in a
    // fixed order.
    EXPECT_EQ(bag.keys(), (std::vector<std::string>{"MouseMoveColor", "MouseDownColor", "SubItemTop",
                                                    "SubMouseDownColor"}));
    // Reading back uses a lower-case key, showing that lookups ignore case.
    EXPECT_EQ(bag.ReadProperty<int>("subitemtop", 0), 400);
    h->bar.setForeColor(0x123456);
    EXPECT_EQ(h->bar.lbl_Item[0]->ForeColor(), 0u);  // stored only
    // 395 is the default, so SubItemTop drops out of the next write.
    h->bar.setSubItemTop(395);
    h->bar.WriteProperties(bag);
    EXPECT_FALSE(bag.contains("SubItemTop"));
    EXPECT_EQ(bag.keys().front(), "MouseMoveColor");
    EXPECT_TRUE(bag.contains("ForeColor"));

    // The template takes ForeColor from the design data, and items take it from the template.
    Host other;
    // Read through a lower-case key; AddItem copies ForeColor from the template onto the new
    // label.
    other.bar.ReadProperties(tk::PropertyBag{{"forecolor", 0x00AA00}});
    other.bar.AddItem("Deck A");
    EXPECT_EQ(other.bar.lbl_Item[1]->ForeColor(), 0x00AA00u);

    QTemporaryDir empty;
    h->bar.setSkinPath(empty.path().toStdString());
    try {
        // DrawMenu loads the skin bitmap, so an empty folder throws file-not-found.
        h->bar.DrawMenu();
        FAIL() << "no error";
    } catch (const tk::Error& e) {
        EXPECT_EQ(e.number(), tk::kErrFileNotFound);
    }
}

}  // namespace
