// The icon toolbar: backs in pixels against icons in twips, the 16-bit bound on icon lefts,
// lighting, the one-shot Refresh, unloading and tooltips.
#include <QWidget>
#include <string>
#include <vector>

#include "SkinTestSupport.h"
#include "controls/ctrl_Toolbar.h"
#include "platform/toolkit/DoEvents.h"
#include "platform/toolkit/Error.h"
#include "platform/toolkit/Round.h"
#include "platform/toolkit/Simulate.h"

namespace {

using skintest::BlitLog;

class Host : public tk::Form {
  public:
    Host() { Move(0, 0, 9000, 3000); }
    ctrl_Toolbar tbr{this};
};

class Toolbar : public skintest::SkinTest {
  protected:
    tk::Picture icon() { return tk::LoadPicture(tk::appFolder() + "/images/Plus.bmp"); }
};

// Backs on the strip: x of each copy and the source square it came from.
std::vector<std::pair<int, int>> backs(const BlitLog& log, const ctrl_Toolbar& t) {
    std::vector<std::pair<int, int>> out;
    for (const auto& r : log.to(t.pic_TbrButton)) out.emplace_back(r.dx, r.sx);
    return out;
}

TEST_F(Toolbar, BacksStep29PixelsIconsStep435Twips) {
    for (int tppx : {15, 12}) {
        SCOPED_TRACE(tppx);
        tk::Screen::overrideTwipsPerPixel(tppx, tppx);
        Host h;
        h.tbr.ReadProperties(tk::PropertyBag{});
        BlitLog log;
        for (int k = 0; k < 4; ++k) h.tbr.AddButton(icon());
        EXPECT_EQ(backs(log, h.tbr), (std::vector<std::pair<int, int>>{{0, 0}, {29, 0}, {58, 0}, {87, 0}}));
        for (int k = 0; k < 4; ++k) {
            const tk::Image& i = *h.tbr.img_Icon[size_t(k)];
            EXPECT_EQ(i.Left(), 90 + 435 * k);
            EXPECT_EQ(i.Top(), 90);
            EXPECT_EQ(i.Width(), 180);
            EXPECT_TRUE(i.Visible());
        }
        // At 12 twips per pixel icon 3 sits at 113.75 px against its back at 87: the drift.
        EXPECT_EQ(h.tbr.img_Icon[3]->widget()->x(), tk::R((90 + 435 * 3) / double(tppx)));
        ASSERT_EQ(h.tbr.img_Icon.size(), 5u);  // the next element waits, empty and hidden
        EXPECT_FALSE(h.tbr.img_Icon[4]->Visible());
        EXPECT_EQ(h.tbr.Height(), 360);
    }
}

TEST_F(Toolbar, IconLeftsOverflowPast32767) {
    const struct {
        int iconLeft;
        int buttons;  // the most that fit
    } cases[] = {{90, 76}, {500, 75}, {-32768, 151}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iconLeft);
        Host h;
        h.tbr.ReadProperties(tk::PropertyBag{{"iconleft", c.iconLeft}});
        for (int k = 0; k < c.buttons; ++k) h.tbr.AddButton(icon());
        BlitLog log;
        try {
            h.tbr.AddButton(icon());
            ADD_FAILURE() << "no error";
        } catch (const tk::Error& e) {
            EXPECT_EQ(e.number(), 6);
        }
        EXPECT_EQ(h.tbr.ButtonCount(), c.buttons);
        EXPECT_TRUE(log.all.empty());
        EXPECT_LE(h.tbr.img_Icon[size_t(c.buttons - 1)]->Left(), 32767);
    }
}

TEST_F(Toolbar, LightingAndTheOneShotRefresh) {
    Host h;
    h.tbr.ReadProperties(tk::PropertyBag{{"BackColor", 0x202020}});
    for (int k = 0; k < 3; ++k) h.tbr.AddButton(icon());
    BlitLog log;
    std::vector<int> moves;
    h.tbr.onMouseMove = [&](int& Index, int&, int&, float&, float&) { moves.push_back(Index); };
    tk::sim::mouseMove(*h.tbr.img_Icon[1], tk::vbLeftButton, 2, 2);  // a button held: nothing
    EXPECT_TRUE(moves.empty());
    EXPECT_TRUE(log.all.empty());
    tk::sim::mouseMove(*h.tbr.img_Icon[1], 0, 2, 2);
    EXPECT_EQ(moves, std::vector<int>{1});
    EXPECT_EQ(backs(log, h.tbr), (std::vector<std::pair<int, int>>{{0, 0}, {29, 24}, {58, 0}}));
    EXPECT_EQ(h.tbr.CurrentButton(), 1);
    skintest::expectCopied(h.tbr.pic_TbrButton, 29, 0, h.tbr.pic_Source, 24, 0, 24, 24);
    EXPECT_EQ(h.tbr.pic_TbrButton.Point(26, 5), 0x202020);  // the gap shows the strip's colour

    // A left press makes every back plain, once; a second Refresh draws nothing.
    std::vector<int> clicks;
    h.tbr.onClick = [&](int& Index) { clicks.push_back(Index); };
    log.clear();
    tk::sim::mouseDown(*h.tbr.img_Icon[1], tk::vbLeftButton, 2, 2);
    EXPECT_EQ(backs(log, h.tbr), (std::vector<std::pair<int, int>>{{0, 0}, {29, 0}, {58, 0}}));
    tk::sim::mouseUp(*h.tbr.img_Icon[1], tk::vbLeftButton, 2, 2);
    EXPECT_EQ(clicks, std::vector<int>{1});
    log.clear();
    h.tbr.Refresh();
    EXPECT_TRUE(log.all.empty());
    // A right press does not refresh.
    tk::sim::mouseMove(*h.tbr.img_Icon[2], 0, 2, 2);
    log.clear();
    tk::sim::mouseDown(*h.tbr.img_Icon[2], tk::vbRightButton, 2, 2);
    EXPECT_TRUE(log.all.empty());
}

TEST_F(Toolbar, UnloadingKeepsTheOldBacksAndTooltipsNeedAnIcon) {
    Host h;
    h.tbr.ReadProperties(tk::PropertyBag{});
    for (int k = 0; k < 3; ++k) h.tbr.AddButton(icon());
    h.tbr.AddTooltipText(3, "the waiting element exists");
    h.tbr.AddTooltipText(1, "Add a track");
    EXPECT_EQ(h.tbr.img_Icon[1]->widget()->toolTip().toStdString(), "Add a track");
    for (int missing : {4, -1}) {
        try {
            h.tbr.AddTooltipText(missing, "x");
            ADD_FAILURE() << missing;
        } catch (const tk::Error& e) {
            EXPECT_EQ(e.number(), 340);
        }
    }
    // Unloading from inside an icon's own click leaves nothing dangling.
    h.tbr.onClick = [&](int&) { h.tbr.UnloadButtons(); };
    tk::sim::mouseMove(*h.tbr.img_Icon[2], 0, 2, 2);
    tk::sim::click(*h.tbr.img_Icon[2], 2, 2);
    tk::doEvents();
    EXPECT_EQ(h.tbr.ButtonCount(), 0);
    EXPECT_EQ(h.tbr.img_Icon.size(), 1u);
    EXPECT_FALSE(h.tbr.img_Icon[0]->Visible());
    skintest::expectCopied(h.tbr.pic_TbrButton, 58, 0, h.tbr.pic_Source, 0, 0, 24, 24);  // old backs stay
    // New buttons start again at 0.
    h.tbr.AddButton(icon());
    EXPECT_EQ(h.tbr.img_Icon[0]->Left(), 90);
    EXPECT_TRUE(h.tbr.img_Icon[0]->Visible());
}

}  // namespace
