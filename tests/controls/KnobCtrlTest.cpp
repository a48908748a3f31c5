// The rotary knob: limiting, the change event on every application by code or mouse (not on a
// repaint), the dot on its arc and the vertical drag.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "controls/KnobCtrl.h"
#include "platform/toolkit/DoEvents.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Simulate.h"

namespace {

class KnobTest : public ::testing::Test {
  protected:
    void SetUp() override {
        frm.Move(0, 0, 1500, 1500);
        knb.onValueChanged = [this](short v) { seen.push_back(v); };
    }
    tk::Form frm;
    KnobCtrl knb{&frm};
    std::vector<short> seen;
};

TEST_F(KnobTest, ValuesAreLimitedAndEveryApplicationIsAnnounced) {
    knb.value(150);
    EXPECT_EQ(knb.value(), 100);
    short v = -7;
    knb.setValue(v);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(knb.value(), 0);
    knb.value(0);
    knb.value(0);
    EXPECT_EQ(seen, (std::vector<short>{100, 0, 0, 0}));

    // A handler that changes its argument does not change the knob.
    knb.onValueChanged = [](short value) {
        value = 3;
        (void)value;
    };
    knb.value(40);
    EXPECT_EQ(knb.value(), 40);
}

TEST_F(KnobTest, ShowingAndRepaintingDrawTheHeldValueAndAnnounceOnlyANewOne) {
    knb.value(60);
    const double x = knb.dotX(), y = knb.dotY();
    seen.clear();
    frm.Show();
    tk::doEvents();
    knb.Refresh();
    knb.Refresh();
    EXPECT_TRUE(seen.empty());
    // The dot stands at the held value after every repaint.
    EXPECT_EQ(knb.dotX(), x);
    EXPECT_EQ(knb.dotY(), y);
    EXPECT_EQ(knb.face().Point(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)) - 1),
              0xFFFFFF);
    // A held value nobody was told of yet (reset by InitProperties) is announced by the repaint.
    knb.InitProperties();
    knb.Refresh();
    EXPECT_EQ(seen, (std::vector<short>{0}));
    knb.Refresh();
    EXPECT_EQ(seen, (std::vector<short>{0}));
    frm.Hide();
}

TEST_F(KnobTest, TheDotRunsOnAClockwiseArcOfRadiusTen) {
    // Face 41 x 41 pixels: centre (19.5, 20).
    struct Case {
        short value;
        double theta;
    } cases[] = {{0, 45}, {5, 58}, {15, 86}, {25, 112}, {50, 180}, {100, 315}};
    for (const Case& c : cases) {
        knb.value(c.value);
        const double rad = c.theta * 3.14159265358979 / 180.0;
        EXPECT_NEAR(knb.dotX(), 19.5 - 10 * std::sin(rad), 1e-9) << c.value;
        EXPECT_NEAR(knb.dotY(), 20 + 10 * std::cos(rad), 1e-9) << c.value;
    }
    knb.value(25);  // left of and above the centre
    EXPECT_NEAR(knb.dotX() - 19.5, -9.27, 0.005);
    EXPECT_NEAR(knb.dotY() - 20, -3.75, 0.005);
    // The dot is drawn in light grey around a white centre.
    EXPECT_EQ(knb.face().Point(static_cast<int>(std::lround(knb.dotX())),
                               static_cast<int>(std::lround(knb.dotY())) - 1),
              0xFFFFFF);
}

TEST_F(KnobTest, DragVerticallyWithAnyButtonOneStepPerPixel) {
    tk::Control& face = const_cast<tk::PictureBox&>(knb.face());
    knb.value(50);
    tk::sim::mouseMove(face, 0, 20, 20);  // the pointer arrives
    tk::sim::mouseDown(face, tk::vbRightButton, 20, 20);
    seen.clear();
    tk::sim::mouseMove(face, tk::vbRightButton, 20, 19);
    EXPECT_EQ(knb.value(), 51);
    tk::sim::mouseMove(face, tk::vbRightButton, 35, 19);  // sideways: same value, still announced
    tk::sim::mouseMove(face, tk::vbRightButton, 35, 24);
    EXPECT_EQ(seen, (std::vector<short>{51, 51, 46}));
    tk::sim::mouseUp(face, tk::vbRightButton, 35, 24);
    seen.clear();
    tk::sim::mouseMove(face, 0, 35, 10);  // no drag: nothing
    EXPECT_TRUE(seen.empty());

    knb.value(100);
    tk::sim::mouseDown(face, tk::vbLeftButton, 35, 10);
    seen.clear();
    tk::sim::mouseMove(face, tk::vbLeftButton, 35, 8);
    tk::sim::mouseMove(face, tk::vbLeftButton, 35, 6);
    EXPECT_EQ(seen, (std::vector<short>{100, 100}));
    tk::sim::mouseUp(face, tk::vbLeftButton, 35, 6);
}

TEST_F(KnobTest, StoredPropertiesAndTheNumberLabel) {
    knb.InitProperties();
    EXPECT_EQ(knb.Title(), "Caption");
    seen.clear();
    knb.ReadProperties(tk::PropertyBag{{"value", "75"}, {"showvalue", false}});
    EXPECT_EQ(knb.Title(), "Title");
    EXPECT_FALSE(knb.showValue());
    EXPECT_EQ(seen, (std::vector<short>{75}));
    knb.Title("Master");
    tk::PropertyBag out;
    knb.WriteProperties(out);
    EXPECT_EQ(out.keys(), (std::vector<std::string>{"value", "showValue", "title"}));
    EXPECT_EQ(out.ReadProperty("value", "0"), "75");
    EXPECT_EQ(seen, (std::vector<short>{75, 75}));
    EXPECT_EQ(KnobCtrl::defaultFace().Width(), 40);
    EXPECT_EQ(KnobCtrl::defaultFace().Height(), 40);
}

}  // namespace
