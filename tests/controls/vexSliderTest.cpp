// The value slider: value rules and their events, drags in value steps, the resize rule and
// the rails it draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/vexSlider.h"
#include "platform/toolkit/Error.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Simulate.h"

namespace {

// Three distinct colours, so a sampled pixel tells whether thumb, rail or background was drawn
// there.
constexpr tk::Color kThumb = tk::RGB(255, 0, 0);
constexpr tk::Color kRail = tk::RGB(0, 0, 255);
constexpr tk::Color kBack = tk::RGB(0, 128, 0);

tk::Picture solid(int w, int h, tk::Color c) {
    return tk::Canvas(w, h, c).toPicture();
}

// A slider with an 11 x 20 thumb that records its events.
class SliderTest : public ::testing::Test {
  protected:
    // Sizes are given in pixels and passed to Move as 15 twips each; `extra` adds to or replaces
    // the base properties before they are read.
    void make(int orientation, int widthPx, int heightPx, tk::PropertyBag extra = {}) {
        tk::PropertyBag bag{{"Orientation", orientation},
                            {"BackColor", static_cast<long long>(kBack)},
                            {"SliderIcon", solid(11, 20, kThumb)}};
        for (const std::string& k : extra.keys()) bag.set(k, *extra.find(k));
        sld.ReadProperties(bag);
        sld.Move(0, 0, widthPx * 15.0, heightPx * 15.0);
        // Each handler appends a line to `events`, so a test can compare the exact order in which
        // the slider raised them.
        sld.onClick = [this] { events.push_back("Click"); };
        sld.onArrivedFirst = [this] { events.push_back("ArrivedFirst"); };
        sld.onArrivedLast = [this] { events.push_back("ArrivedLast"); };
        sld.onValueChanged = [this] { events.push_back("valueChanged " + std::to_string(sld.value())); };
        sld.onMouseDown = [this](int Shift) { events.push_back("MouseDown " + std::to_string(Shift)); };
        sld.onMouseUp = [this](int Shift) { events.push_back("MouseUp " + std::to_string(Shift)); };
    }
    using Events = std::vector<std::string>;

    tk::Form frm;
    vexSlider sld{&frm};
    Events events;
};

TEST_F(SliderTest, ValueRulesAndTheirEvents) {
    make(0, 111, 20);  // track of 100 pixels
    sld.setValue(0);
    EXPECT_TRUE(events.empty());  // the value it already has: nothing
    sld.setValue(10);
    EXPECT_EQ(events, (Events{"valueChanged 10", "ArrivedLast"}));
    // 111 pixels less the 11-pixel thumb leaves a 100-pixel track; over values 0 to 10 that is 10
    // pixels a step, so value 10 puts the thumb's left at 100.
    EXPECT_FLOAT_EQ(sld.thumbLeft(), 100);
    events.clear();
    sld.setValue(0);
    EXPECT_EQ(events, (Events{"valueChanged 0", "ArrivedFirst"}));

    events.clear();
    // A value outside Min..Max raises error 380, keeps the old value and raises no event.
    for (int bad : {-1, 11}) {
        try {
            sld.setValue(bad);
            FAIL() << bad;
        } catch (const tk::Error& e) {
            EXPECT_EQ(e.number(), 380);
        }
    }
    EXPECT_EQ(sld.value(), 0);
    EXPECT_TRUE(events.empty());

    // The setter that refuses instead of throwing: the same rules, the answer as a value.
    const struct {
        int value;
        bool taken;
        Events events;
    } tries[] = {{-1, false, {}},
                 {11, false, {}},
                 {0, true, {}},
                 {10, true, {"valueChanged 10", "ArrivedLast"}},
                 {11, false, {}}};
    for (const auto& t : tries) {
        SCOPED_TRACE(t.value);
        const int before = sld.value();
        events.clear();
        EXPECT_EQ(sld.trySetValue(t.value), t.taken);
        EXPECT_EQ(sld.value(), t.taken ? t.value : before);
        EXPECT_EQ(events, t.events);
    }
}

TEST_F(SliderTest, MinMovesTheValueMaxChangesNothingAndBadEndsFail) {
    make(0, 111, 20);
    sld.setValue(5);
    events.clear();
    sld.setMax(20);
    EXPECT_EQ(sld.value(), 5);
    EXPECT_FLOAT_EQ(sld.thumbLeft(), 50);  // not placed again
    EXPECT_TRUE(events.empty());
    // Raising Min to 2 pulls the value of 5 down to the new minimum and reports it as an arrival
    // at the first end.
    sld.setMin(2);
    EXPECT_EQ(sld.value(), 2);
    EXPECT_EQ(events, (Events{"valueChanged 2", "ArrivedFirst"}));
    EXPECT_FLOAT_EQ(sld.thumbLeft(), 0);
    // Min may not reach Max, nor Max fall to Min; a refused end leaves both ends as they were.
    EXPECT_THROW(sld.setMin(20), tk::Error);
    EXPECT_THROW(sld.setMax(2), tk::Error);
    EXPECT_EQ(sld.min(), 2);
    EXPECT_EQ(sld.max(), 20);
}

TEST_F(SliderTest, DragMovesInValueStepsRoundingHalvesToEven) {
    make(0, 111, 20);
    // Grabbing at x 5 on a thumb whose left is 0 keeps that offset, so a later move to x sets the
    // thumb's left to x - 5 before it is rounded to a step of 10 pixels.
    tk::sim::mouseDown(sld, tk::vbLeftButton, 5, 5, tk::vbShiftMask);  // on the thumb: grab (5, 5)
    EXPECT_EQ(events, (Events{"MouseDown 1"}));
    tk::sim::mouseMove(sld, tk::vbLeftButton, 30, 5);  // left 25: R(2.5) = 2
    EXPECT_EQ(sld.value(), 2);
    EXPECT_FLOAT_EQ(sld.thumbLeft(), 20);
    tk::sim::mouseMove(sld, tk::vbLeftButton, 40, 5);  // left 35: R(3.5) = 4
    EXPECT_EQ(sld.value(), 4);
    EXPECT_FLOAT_EQ(sld.thumbLeft(), 40);
    tk::sim::mouseMove(sld, 0, 500, 5);  // moves count while dragging, whatever the buttons
    EXPECT_EQ(sld.value(), 10);
    tk::sim::mouseUp(sld, tk::vbLeftButton, 500, 5);  // outside: no Click
    // The Shift mask shows as 1 in MouseDown, while MouseUp reports 0; ArrivedLast comes after the
    // valueChanged that reached 10.
    EXPECT_EQ(events, (Events{"MouseDown 1", "valueChanged 2", "valueChanged 4", "valueChanged 10",
                              "ArrivedLast", "MouseUp 0"}));
    EXPECT_FALSE(sld.isDragging());
}

TEST_F(SliderTest, PressBesideTheThumbJumpsItsCentreUnderThePointerFirst) {
    make(0, 111, 20);
    // The thumb's centre goes under the pointer: 60 - 5.5 = 54.5 pixels, 5.45 steps, rounded to 5.
    tk::sim::mouseDown(sld, tk::vbLeftButton, 60, 10);  // left 54.5: R(5.45) = 5
    EXPECT_EQ(sld.value(), 5);
    EXPECT_FLOAT_EQ(sld.thumbLeft(), 50);
    tk::sim::mouseUp(sld, tk::vbLeftButton, 60, 10);
    // The jump's valueChanged is raised before MouseDown, and Click follows because the release is
    // inside the control.
    EXPECT_EQ(events, (Events{"valueChanged 5", "MouseDown 0", "Click", "MouseUp 0"}));
    events.clear();
    // 110 - 5.5 = 104.5 is past the 100-pixel track, so the value stops at 10.
    tk::sim::mouseDown(sld, tk::vbLeftButton, 110, 10);  // limited to the track's end
    EXPECT_EQ(events, (Events{"valueChanged 10", "ArrivedLast", "MouseDown 0"}));
}

TEST_F(SliderTest, RightButtonDoesNothingAndDisabledStillClicks) {
    make(0, 111, 20);
    tk::sim::mouseDown(sld, tk::vbRightButton, 60, 10);
    tk::sim::mouseMove(sld, tk::vbRightButton, 80, 10);
    tk::sim::mouseUp(sld, tk::vbRightButton, 80, 10);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(sld.value(), 0);

    // While disabled, a press starts no drag and raises neither MouseDown nor MouseUp, yet Click
    // still fires.
    sld.setEnabled(false);
    tk::sim::mouseDown(sld, tk::vbLeftButton, 60, 10);
    tk::sim::mouseMove(sld, tk::vbLeftButton, 80, 10);
    tk::sim::mouseUp(sld, tk::vbLeftButton, 80, 10);
    EXPECT_EQ(events, (Events{"Click"}));  // no drag, no MouseUp
    sld.setValue(3);                       // code still sets it
    EXPECT_EQ(sld.value(), 3);
}

TEST_F(SliderTest, VerticalHasItsMinimumAtTheBottom) {
    make(1, 11, 120);
    // A 120-pixel height less the 20-pixel thumb leaves 100, and value 0 sits at the bottom, so
    // each step moves the thumb 10 pixels up.
    EXPECT_FLOAT_EQ(sld.thumbTop(), 100);  // H - th
    sld.setValue(10);
    EXPECT_FLOAT_EQ(sld.thumbTop(), 0);
    sld.setValue(5);
    EXPECT_FLOAT_EQ(sld.thumbTop(), 50);
    tk::sim::mouseDown(sld, tk::vbLeftButton, 5, 95);  // centre at 95: top 85, R(1.5) = 2
    EXPECT_EQ(sld.value(), 2);
    EXPECT_FLOAT_EQ(sld.thumbTop(), 80);
    tk::sim::mouseUp(sld, tk::vbLeftButton, 5, 95);
    EXPECT_EQ(sld.pixelWidth(), 11);  // an edge style takes the thumb's width
}

TEST_F(SliderTest, PictureRailSizesTheControl) {
    // RailStyle 99 with a picture sets the control's size from it: 104 pixels wide for a 100-pixel
    // rail, and 20 high, the thumb's height, when the rail is only 8 high.
    make(0, 300, 50, {{"RailStyle", 99}, {"RailPicture", solid(100, 8, kRail)}});
    EXPECT_EQ(sld.pixelWidth(), 104);
    EXPECT_EQ(sld.pixelHeight(), 20);
    EXPECT_EQ(sld.Width(), 104 * 15);
    EXPECT_FLOAT_EQ(sld.thumbTop(), 0);
    sld.setValue(10);  // thumb to the right end, off the rail's start
    // The rail is drawn from (2, 6), (20 - 8) / 2 = 6 centring it vertically; the pixels just
    // above and just left of it show the background.
    EXPECT_EQ(sld.Point(2, 6), kRail);
    EXPECT_EQ(sld.Point(2, 5), kBack);
    EXPECT_EQ(sld.Point(1, 6), kBack);

    // A 30-pixel rail is taller than the thumb, so the control grows to 30 and the thumb is
    // centred at (30 - 20) / 2 = 5.
    sld.setRailPicture(solid(100, 30, kRail));
    EXPECT_EQ(sld.pixelWidth(), 104);
    EXPECT_EQ(sld.pixelHeight(), 30);
    EXPECT_FLOAT_EQ(sld.thumbTop(), 5);
}

TEST_F(SliderTest, RailStylesDrawTheirGrooveOrNothing) {
    // RailStyle 99 without a picture sizes like an edge style and draws no rail; 7 draws nothing.
    for (int style : {99, 7, 4}) {
        SCOPED_TRACE(style);
        make(0, 111, 50, {{"RailStyle", style}});
        sld.setRailStyle(style);
        EXPECT_EQ(sld.pixelWidth(), 111);
        EXPECT_EQ(sld.pixelHeight(), 20);
        // With no groove drawn, a point where a groove would lie still shows the background
        // colour.
        EXPECT_EQ(sld.Point(60, 8), kBack);
    }
    sld.setRailStyle(0);  // sunken groove: from 2 before the thumb's centre, 4 high
    const tk::RECT& r = sld.edgeRect();
    EXPECT_EQ(r.Left, 4);  // R(5.5 - 2) = R(3.5)
    EXPECT_EQ(r.Top, 8);
    // At value 10 the thumb's centre is at 100 + 5.5 = 105.5; 2 beyond it gives 107.5, which
    // rounds to 108.
    EXPECT_EQ(r.Right, 108);
    EXPECT_EQ(r.Bottom, 12);
    EXPECT_EQ(sld.Point(60, 8), tk::RGB(128, 128, 128));
}

TEST_F(SliderTest, StoredPropertiesInTheirOrderWithoutDefaults) {
    make(0, 111, 20);
    sld.ReadProperties(tk::PropertyBag{
        {"orientation", 0}, {"min", -100}, {"max", 100}, {"value", 50}, {"showvaluetip", false}});
    EXPECT_TRUE(events.empty());  // reading raises nothing
    EXPECT_EQ(sld.value(), 50);
    sld.setValue(50);
    EXPECT_TRUE(events.empty());  // the value read counts as announced
    sld.setRailStyle(2);
    // A ButtonFace background and an empty icon are left out of what is written, while RailStyle 2
    // is kept, so the written keys show which properties are stored.
    sld.setBackColor(tk::kButtonFace);
    sld.setSliderIcon(tk::Picture());
    tk::PropertyBag out;
    sld.WriteProperties(out);
    EXPECT_EQ(out.keys(),
              (std::vector<std::string>{"Orientation", "RailStyle", "ShowValueTip", "Min", "Max", "Value"}));
    // ShowValueTip is written as the false that was read, so reading it back with a default of
    // true still gives false.
    EXPECT_FALSE(out.ReadProperty("ShowValueTip", true));

    vexSlider fresh(&frm);
    fresh.InitProperties();
    // 240 twips is the 16-pixel default icon at 15 twips a pixel; the 780-twip height is kept.
    EXPECT_EQ(fresh.Width(), 240);  // placed at 525 x 780, then narrowed to the 16-pixel icon
    EXPECT_EQ(fresh.Height(), 780);
    EXPECT_EQ(fresh.SliderIcon().Width(), 16);
    EXPECT_EQ(fresh.SliderIcon().Height(), 16);
    EXPECT_EQ(fresh.max(), 10);
    EXPECT_EQ(fresh.Orientation(), 1);
}

}  // namespace
