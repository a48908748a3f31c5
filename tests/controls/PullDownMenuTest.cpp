// The pull-down menu bar: item places, the lit-item rectangle and the published selection box,
// the colours and the border choice.
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <string>
#include <vector>

#include "SkinTestSupport.h"
#include "controls/ctrl_PullDownMenu.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Simulate.h"

namespace {

// A form 6000 by 3000 twips that holds the menu under test as its child.
class Host : public tk::Form {
  public:
    Host() { Move(0, 0, 6000, 3000); }
    ctrl_PullDownMenu menu{this};
};

class PullDownMenu : public skintest::SkinTest {};

// Scales the canvas text width by 15, the twips-per-pixel factor the label widths are checked
// against.
double textTwips(const std::string& s) {
    return tk::Canvas::TextWidth(s, tk::Font{}) * 15.0;
}

TEST_F(PullDownMenu, ItemsStartAt115With75TwipGaps) {
    Host h;
    const std::vector<std::string> items{"File", "Decks", "Help"};
    for (const auto& s : items) h.menu.AddItem(s);
    double left = 115;
    // Items are numbered from 1; slot 0 is the template label that the real items are made from.
    for (size_t k = 1; k <= items.size(); ++k) {
        const tk::Label& l = *h.menu.lbl_Item[k];
        EXPECT_EQ(l.Left(), left) << k;
        // Each label is its text plus 150 twips, and the next one starts 75 twips after it ends.
        EXPECT_EQ(l.Width(), textTwips(items[k - 1]) + 150);
        EXPECT_EQ(l.Top(), 75);
        EXPECT_TRUE(l.Visible());
        left += l.Width() + 75;
    }
    EXPECT_EQ(h.menu.shp_Border.Width(), 5325);
    EXPECT_EQ(h.menu.shp_Border.Height(), 360);
    // The line sits 15 twips (one pixel) above the bottom: at 360 high it is at 345, and after the
    // move to 600 high it is at 585.
    EXPECT_EQ(h.menu.lin_Line.Y1(), 345);
    h.menu.Move(0, 0, 6000, 600);  // the layout follows the size
    EXPECT_EQ(h.menu.shp_Border.Width(), 6000);
    EXPECT_EQ(h.menu.lin_Line.Y2(), 585);
    EXPECT_EQ(h.menu.lin_Line.X2(), 6000);
}

TEST_F(PullDownMenu, SelectionIsEmptyUntilFirstLitThenBottomIs305) {
    Host h;
    for (const char* s : {"File", "Decks"}) h.menu.AddItem(s);
    EXPECT_FALSE(h.menu.pSelectionLeft.has_value());
    EXPECT_FALSE(h.menu.shp_MouseMove.Visible());
    std::vector<int> moves;
    h.menu.onMouseMove = [&](int& Index, int&, int&, float&, float&) {
        moves.push_back(Index);
        if (moves.size() == 1) {
            // The move event is raised before the selection is published, so a handler still sees
            // the old, empty value.
            EXPECT_FALSE(h.menu.pSelectionLeft.has_value());  // event first
        }
    };
    // Lighting item 2 and then item 1 shows that the box and the published left follow the latest
    // item, not only the first.
    for (int k : {2, 1}) {
        tk::sim::mouseMove(*h.menu.lbl_Item[size_t(k)], 0, 3, 3);
        const tk::Label& item = *h.menu.lbl_Item[size_t(k)];
        EXPECT_TRUE(h.menu.shp_MouseMove.Visible());
        // The highlight is one pixel (15 twips) wider than the label on each side: left minus 15,
        // width plus 30.
        EXPECT_EQ(h.menu.shp_MouseMove.Left(), item.Left() - 15);
        EXPECT_EQ(h.menu.shp_MouseMove.Width(), item.Width() + 30);
        EXPECT_EQ(h.menu.shp_MouseMove.Top(), 45);
        ASSERT_TRUE(h.menu.pSelectionLeft.has_value());
        EXPECT_EQ(*h.menu.pSelectionLeft, item.Left() - 15);
        EXPECT_EQ(h.menu.pSelectionBottom, 305);
    }
    EXPECT_EQ(moves, (std::vector<int>{2, 1}));
    std::vector<int> clicks;
    h.menu.onClick = [&](int& Index) { clicks.push_back(Index); };
    tk::sim::click(*h.menu.lbl_Item[2]);
    EXPECT_EQ(clicks, std::vector<int>{2});
}

TEST_F(PullDownMenu, ColoursReachTheScreenAtRefresh) {
    Host h;
    // Property names are given in mixed case; both must be found, with forecolor setting the
    // outline and backcolor the surface.
    h.menu.ReadProperties(tk::PropertyBag{{"forecolor", 0x0000FF}, {"BACKCOLOR", 0x202020}});
    EXPECT_EQ(h.menu.shp_Border.BorderColor(), 0x0000FFu);
    EXPECT_EQ(h.menu.tk::Surface::BackColor(), 0x202020u);
    h.menu.AddItem("File");  // takes the outline's colour of this moment
    EXPECT_EQ(h.menu.lbl_Item[1]->ForeColor(), 0x0000FFu);
    h.menu.setForeColor(0x00FF00);
    h.menu.setBackColor(0x101010);
    EXPECT_EQ(h.menu.lbl_Item[1]->ForeColor(), 0x0000FFu);  // stored only
    h.menu.Refresh();
    // Refresh pushes the stored fore colour to every item label, the outline, the highlight box
    // and the line.
    for (tk::Color c : {h.menu.lbl_Item[1]->ForeColor(), h.menu.shp_Border.BorderColor(),
                        h.menu.shp_MouseMove.BorderColor(), h.menu.lin_Line.BorderColor()})
        EXPECT_EQ(c, 0x00FF00u);
    EXPECT_NE(h.menu.lbl_Item[0]->ForeColor(), 0x00FF00u);  // not the template
    EXPECT_EQ(h.menu.tk::Surface::BackColor(), 0x101010u);

    // The outline is drawn along the control's edge in its colour.
    h.Show();
    const QImage shot = h.menu.widget()->grab().toImage();
    EXPECT_EQ(shot.pixel(0, 10) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(shot.pixel(h.menu.pixelWidth() - 1, 10) & 0xFFFFFF, 0x00FF00u);
    // At 360 twips the control is 24 pixels high, so row 23 is its bottom edge; pixel (3, 10) lies
    // inside the outline.
    EXPECT_EQ(shot.pixel(3, 23) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(shot.pixel(3, 10) & 0xFFFFFF, 0x101010u);
}

TEST_F(PullDownMenu, HideBorderSwapsOutlineForLineWhenRead) {
    // Each case gets a new Host, so the setting read in one pass cannot leak into the next.
    for (bool hide : {false, true}) {
        Host h;
        h.menu.ReadProperties(tk::PropertyBag{{"hideborder", hide}});
        EXPECT_EQ(h.menu.shp_Border.Visible(), !hide);
        EXPECT_EQ(h.menu.lin_Line.Visible(), hide);
        h.menu.setHideBorder(!hide);  // only at the next read
        EXPECT_EQ(h.menu.shp_Border.Visible(), !hide);
        tk::PropertyBag bag;
        h.menu.WriteProperties(bag);
        // The key is written only when the stored value is true, which here is when hide was
        // false.
        EXPECT_EQ(bag.contains("HideBorder"), hide == false);
    }
}

}  // namespace
