// The skinned button: tile counts and caps, the three looks, presses on the caption band and
// its stored properties.
#include <QTemporaryDir>

#include "SkinTestSupport.h"
#include "controls/ctrl_SkinableButton.h"
#include "platform/toolkit/Color.h"
#include "platform/toolkit/Error.h"
#include "platform/toolkit/Simulate.h"

namespace {

using skintest::BlitLog;

class Host : public tk::Form {
  public:
    Host() { Move(0, 0, 6000, 3000); }
    ctrl_SkinableButton but{this};
};

class Button : public skintest::SkinTest {};

// The start-up order: skin folder and colour, Refresh, then LoadSkin.
void skinAtStartUp(ctrl_SkinableButton& b) {
    b.setSkinPath(ctrl::defaultSkinPath());
    b.setForeColor(0);
    b.Refresh();
    b.LoadSkin();
}

// Tiles of the idle look drawn by one LoadSkin, and where its right cap went.
struct Drawn {
    int tiles = 0;
    int rightCapX = -1;
};

Drawn idleDrawing(const BlitLog& log, const ctrl_SkinableButton& b) {
    Drawn d;
    for (const auto& r : log.to(b.pic_Button)) {
        if (r.sx == 15) ++d.tiles;
        if (r.sx == 55) d.rightCapX = r.dx;
    }
    return d;
}

TEST_F(Button, TileCountsAndRightCapFollowTheWidth) {
    const struct {
        int twipsPerPixel;
        double width;
        int tiles;
        int rightCapX;
    } cases[] = {
        {15, 855, 4, 41},   // the decks' page buttons: 57 px, 3.8 -> 4 tiles, cap at 41
        {12, 1350, 8, 96},  // 112.5 px: 7.5 -> 8
        {12, 1170, 6, 82},  // 97.5 px: 6.5 -> 6
        {15, 300, 1, 4},    // narrower than both caps: the right cap lands on the left one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        tk::Screen::overrideTwipsPerPixel(c.twipsPerPixel, c.twipsPerPixel);
        Host h;
        h.but.Move(210, 360, c.width, 375);
        BlitLog log;
        skinAtStartUp(h.but);
        log.clear();
        h.but.LoadSkin();
        const Drawn d = idleDrawing(log, h.but);
        EXPECT_EQ(d.tiles, c.tiles);
        EXPECT_EQ(d.rightCapX, c.rightCapX);
        // The cap is drawn over the tiles (and over the left cap when the button is that narrow).
        const int visible = std::min(16, h.but.pic_Button.pixelWidth() - c.rightCapX);
        skintest::expectCopied(h.but.pic_Button, c.rightCapX, 0, h.but.pic_Buttons, 55, 0, visible, 24);
        EXPECT_EQ(h.but.lbl_Caption.Top(), 60);
        EXPECT_EQ(h.but.lbl_Caption.Width(), c.width);
    }
}

TEST_F(Button, StripIs24PixelsOfSkinAndTheRestShowsItsBackground) {
    Host h;
    h.but.Move(210, 360, 855, 375);
    skinAtStartUp(h.but);
    EXPECT_EQ(h.but.pic_Button.pixelWidth(), 57);
    EXPECT_EQ(h.but.pic_Button.pixelHeight(), 24);
    skintest::expectCopied(h.but.pic_Button, 0, 0, h.but.pic_Buttons, 0, 0, 15, 24);
    skintest::expectCopied(h.but.pic_Button, 15, 0, h.but.pic_Buttons, 15, 0, 15, 24);
    // 375 twips are 25 pixels: the control's last row is its own background.
    const long long face = tk::resolveColor(tk::kButtonFace);
    EXPECT_EQ(h.but.Point(30, 24), face);

    // At 12 twips per pixel the 360-twip strip is 30 pixels high: 6 rows below the slices.
    tk::Screen::overrideTwipsPerPixel(12, 12);
    Host h12;
    h12.but.Move(0, 0, 1350, 375);
    skinAtStartUp(h12.but);
    ASSERT_EQ(h12.but.pic_Button.pixelHeight(), 30);
    for (int y = 24; y < 30; ++y) EXPECT_EQ(h12.but.pic_Button.Point(50, y), face) << y;
    EXPECT_NE(h12.but.pic_Button.Point(50, 23), face);
}

TEST_F(Button, OnlyTheLeftButtonPressesAndAReleaseAnywhereClicks) {
    Host h;
    h.but.Move(210, 360, 855, 375);
    skinAtStartUp(h.but);
    std::vector<std::string> events;
    h.but.onMouseDown = [&](int& b, int&, float& x, float&) {
        events.push_back("down " + std::to_string(b) + " " + std::to_string(static_cast<int>(x)));
    };
    h.but.onMouseMove = [&](int&, int&, float&, float&) { events.push_back("move"); };
    h.but.onMouseUp = [&](int&, int&, float&, float&) { events.push_back("up"); };
    h.but.onClick = [&] { events.push_back("click"); };
    BlitLog log;

    tk::sim::mouseDown(h.but.lbl_Caption, tk::vbRightButton, 10, 5);
    tk::sim::mouseUp(h.but.lbl_Caption, tk::vbRightButton, 10, 5);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(log.all.empty()) << "a right press drew something";

    tk::sim::mouseDown(h.but.lbl_Caption, tk::vbLeftButton, 10, 5);
    ASSERT_EQ(events, (std::vector<std::string>{"down 1 150"}));
    EXPECT_EQ(log.all.front().sx, 144);  // the pressed look
    EXPECT_EQ(h.but.lbl_Caption.Top(), 75);
    log.clear();

    // Dragged off the control and released there: still MouseUp and Click, after the hover look.
    tk::sim::mouseUp(h.but.lbl_Caption, tk::vbLeftButton, -200, 90);
    EXPECT_EQ(events, (std::vector<std::string>{"down 1 150", "move", "up", "click"}));
    ASSERT_FALSE(log.all.empty());
    EXPECT_EQ(log.all.front().sx, 72);  // the hover look
}

TEST_F(Button, EnabledFalseStopsOnlyTheHover) {
    Host h;
    h.but.Move(210, 360, 855, 375);
    skinAtStartUp(h.but);
    int moves = 0, clicks = 0;
    h.but.onMouseMove = [&](int&, int&, float&, float&) { ++moves; };
    h.but.onClick = [&] { ++clicks; };
    BlitLog log;
    tk::sim::mouseMove(h.but.pic_Button, 0, 20, 2);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(log.all.front().sx, 72);

    h.but.setEnabled(false);
    log.clear();
    tk::sim::mouseMove(h.but.pic_Button, 0, 20, 2);
    EXPECT_EQ(moves, 1);
    EXPECT_TRUE(log.all.empty());
    tk::sim::click(h.but.lbl_Caption, 10, 5);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log.all.front().sx, 144);
}

TEST_F(Button, LoadedFromDesignData) {
    Host h;
    h.but.ReadProperties(tk::PropertyBag{{"caption", "Flange"}, {"ENABLED", 0}});
    EXPECT_EQ(h.but.lbl_Caption.Caption(), "Flange");
    EXPECT_EQ(h.but.lbl_Caption.ForeColor(), tk::kWhite);
    EXPECT_FALSE(h.but.Enabled());
    EXPECT_FALSE(h.but.lbl_Caption.Enabled());

    // A caption written later is stored, not shown; defaults are not stored.
    h.but.setCaption("Delay");
    EXPECT_EQ(h.but.lbl_Caption.Caption(), "Flange");
    tk::PropertyBag bag;
    h.but.setEnabled(true);
    h.but.setCaption("Caption");
    h.but.WriteProperties(bag);
    EXPECT_TRUE(bag.empty());
    h.but.setCaption("EQ");
    h.but.setForeColor(0);
    h.but.setEnabled(false);
    h.but.setSkinPath("/elsewhere");
    h.but.WriteProperties(bag);
    EXPECT_EQ(bag.keys(), (std::vector<std::string>{"SkinPath", "Caption", "ForeColor", "Enabled"}));
}

TEST_F(Button, MissingBitmapFailsAndDrawsNothing) {
    QTemporaryDir empty;
    Host h;
    h.but.setSkinPath(empty.path().toStdString());
    BlitLog log;
    try {
        h.but.LoadSkin();
        ADD_FAILURE() << "no error";
    } catch (const tk::Error& e) {
        EXPECT_EQ(e.number(), tk::kErrFileNotFound);
    }
    EXPECT_TRUE(log.all.empty());
    // Without a bitmap Refresh copies the empty source: blank, but no failure.
    h.but.Refresh();
}

}  // namespace
