// The skinned panel: tile counts of the 10- and 20-pixel drawings, what Refresh leaves after
// DrawPanel, the 12-twips-per-pixel strips and a missing bitmap.
#include <QTemporaryDir>

#include "SkinTestSupport.h"
#include "controls/ctrl_Panel.h"
#include "platform/toolkit/Color.h"
#include "platform/toolkit/Error.h"

namespace {

using skintest::BlitLog;

class Host : public tk::Form {
  public:
    Host() { Move(0, 0, 15360, 4155); }
    ctrl_Panel panel{this};
};

class Panel : public skintest::SkinTest {};

struct StripCopies {
    int tiles = 0;
    int rightCornerX = -1;
    int count = 0;
    int lastY = -1;
};

StripCopies copiesTo(const BlitLog& log, const tk::Surface& strip, int tileX, int cornerX) {
    StripCopies c;
    for (const auto& r : log.to(strip)) {
        ++c.count;
        c.lastY = r.dy;
        if (r.sx == tileX && r.dx > 0) ++c.tiles;
        if (r.sx == cornerX) c.rightCornerX = r.dx;
    }
    return c;
}

// The main window's panel, 1025 x 275 pixels.
TEST_F(Panel, MainWindowPanelTiles) {
    Host h;
    h.panel.ReadProperties(tk::PropertyBag{{"backcolor", 0x808080}});
    BlitLog log;
    h.panel.Move(0, 0, 15375, 4125);  // a size change runs Refresh
    auto top = copiesTo(log, h.panel.pic_UpBorder, 10, 63);
    EXPECT_EQ(top.tiles, 102);
    EXPECT_EQ(top.rightCornerX, 1015);
    auto bottom = copiesTo(log, h.panel.pic_DownBorder, 10, 63);
    EXPECT_EQ(bottom.tiles, 102);
    EXPECT_EQ(bottom.rightCornerX, 1015);
    for (const tk::Surface* side : {&h.panel.pic_LeftBorder, &h.panel.pic_RightBorder}) {
        auto s = copiesTo(log, *side, -1, -1);
        EXPECT_EQ(s.count, 29);  // 27.5 rounds to 28: y 0 to 280
        EXPECT_EQ(s.lastY, 280);
        EXPECT_EQ(side->pixelHeight(), 255);
    }
    EXPECT_EQ(h.panel.pic_RightBorder.Left(), 15375 - 150);
    EXPECT_EQ(h.panel.pic_DownBorder.Top(), 4125 - 150);

    log.clear();
    h.panel.DrawPanel();
    top = copiesTo(log, h.panel.pic_UpBorder, 20, 53);
    EXPECT_EQ(top.tiles, 51);
    EXPECT_EQ(top.rightCornerX, 1005);
}

// Refresh after DrawPanel at the same size copies every column of the top and bottom strips and
// every row of the side strips again: nothing of the 20-pixel drawing is left.
TEST_F(Panel, RefreshCoversTheWholeWideDrawing) {
    Host h;
    h.panel.Move(240, 720, 4335, 2775);
    h.panel.DrawPanel();
    h.panel.Refresh();
    const tk::Surface& src = h.panel.pic_Source;
    const int W = h.panel.pixelWidth(), rightX = W - 10;
    for (int row : {0, 65}) {
        const tk::Surface& strip = row == 0 ? h.panel.pic_UpBorder : h.panel.pic_DownBorder;
        for (int x = 0; x < W; ++x) {
            const int sx = x < 10 ? x : x >= rightX ? 63 + (x - rightX) : 10 + x % 10;
            for (int y = 0; y < 10; ++y)
                ASSERT_EQ(strip.Point(x, y), src.Point(sx, row + y)) << "row " << row << " x " << x;
        }
    }
    for (const tk::Surface* side : {&h.panel.pic_LeftBorder, &h.panel.pic_RightBorder}) {
        const int sx = side == &h.panel.pic_LeftBorder ? 0 : 63;
        for (int y = 0; y < side->pixelHeight(); ++y)
            for (int x = 0; x < 10; ++x) ASSERT_EQ(side->Point(x, y), src.Point(sx + x, 10 + y % 10)) << y;
    }
}

// At 12 twips per pixel the 150-twip strips are 12 pixels: the 20-pixel side pieces reach across
// them, the 10-pixel ones leave the inner columns in the strip's own background.
TEST_F(Panel, StripsThickerThanTheTilesAtTwelveTwipsPerPixel) {
    tk::Screen::overrideTwipsPerPixel(12, 12);
    Host h;
    h.panel.Move(0, 0, 2400, 1800);
    h.panel.DrawPanel();
    ASSERT_EQ(h.panel.pic_LeftBorder.pixelWidth(), 12);
    EXPECT_EQ(h.panel.pic_LeftBorder.Point(11, 0), h.panel.pic_Source.Point(11, 10));
    const int oldHeight = h.panel.pic_LeftBorder.pixelHeight();
    h.panel.Move(0, 0, 2400, 2400);  // taller: Refresh draws the new rows 10 pixels wide
    const long long face = tk::resolveColor(tk::kButtonFace);
    for (int y = oldHeight; y < h.panel.pic_LeftBorder.pixelHeight(); ++y) {
        EXPECT_EQ(h.panel.pic_LeftBorder.Point(10, y), face) << y;
        EXPECT_EQ(h.panel.pic_LeftBorder.Point(9, y), h.panel.pic_Source.Point(9, 10 + y % 10)) << y;
    }
}

TEST_F(Panel, BackColorComesFromTheDesignDataOnly) {
    Host h;
    h.panel.ReadProperties(tk::PropertyBag{{"BACKCOLOR", 0x404040}});
    EXPECT_EQ(h.panel.tk::Surface::BackColor(), 0x404040u);
    h.panel.setBackColor(0x00FF00);
    EXPECT_EQ(h.panel.BackColor(), 0x00FF00u);
    EXPECT_EQ(h.panel.tk::Surface::BackColor(), 0x404040u);
    tk::PropertyBag bag;
    h.panel.setBackColor(0);
    h.panel.WriteProperties(bag);
    EXPECT_TRUE(bag.empty());
}

TEST_F(Panel, MissingBitmapAndTinyPanel) {
    QTemporaryDir empty;
    Host h;
    h.panel.setSkinPath(empty.path().toStdString());
    try {
        h.panel.DrawPanel();
        ADD_FAILURE() << "no error";
    } catch (const tk::Error& e) {
        EXPECT_EQ(e.number(), tk::kErrFileNotFound);
    }
    // Lower than its two strips and narrower than a corner: empty side strips, no failure.
    h.panel.setSkinPath(ctrl::defaultSkinPath());
    h.panel.DrawPanel();
    h.panel.Move(0, 0, 225, 200);
    EXPECT_EQ(h.panel.pic_LeftBorder.Height(), 0);
}

}  // namespace
