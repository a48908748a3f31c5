// Check boxes, options, lists and text boxes: the change events that code and user raise, and a
// failing handler of any event, which ends quietly.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <functional>
#include <stdexcept>

#include "foundation/Swallowed.h"
#include "platform/toolkit/CheckBox.h"
#include "platform/toolkit/ComboBox.h"
#include "platform/toolkit/CommandButton.h"
#include "platform/toolkit/DoEvents.h"
#include "platform/toolkit/Error.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Line.h"
#include "platform/toolkit/ListBox.h"
#include "platform/toolkit/OptionButton.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/ScrollBar.h"
#include "platform/toolkit/Simulate.h"
#include "platform/toolkit/TextBox.h"
#include "platform/toolkit/Timer.h"

namespace {

// Setting 0 when already 0 raises nothing. 0 to 1 raises one click, 1 to 1 none, and 1 to 0 the
// second.
TEST(CheckBoxTest, ValueFromCodeRaisesClickOnlyWhenItChanges) {
    tk::Form f;
    tk::CheckBox chk(&f);
    int clicks = 0;
    chk.onClick = [&] { ++clicks; };
    chk.setValue(0);
    EXPECT_EQ(clicks, 0);
    chk.setValue(1);
    chk.setValue(1);
    EXPECT_EQ(clicks, 1);
    chk.setValue(0);
    EXPECT_EQ(clicks, 2);
    // The user's click toggles and raises it too.
    static_cast<QCheckBox*>(chk.widget())->click();
    EXPECT_EQ(chk.Value(), 1);
    EXPECT_EQ(clicks, 3);
    // 3 is not an accepted value and raises the toolkit's error.
    EXPECT_THROW(chk.setValue(3), tk::Error);
}

TEST(OptionButtonTest, SelectingFromCodeRaisesClickAndClearsTheGroup) {
    tk::Form f;
    tk::PictureBox other(&f);
    // optElsewhere sits in another container, so it forms its own group apart from the two on the
    // form.
    tk::OptionButton optNoMon(&f), optMonDual(&f), optElsewhere(&other);
    int noMon = 0, dual = 0;
    optNoMon.onClick = [&] { ++noMon; };
    optMonDual.onClick = [&] { ++dual; };
    // Selecting it first shows that later selections in the form's group leave it set.
    optElsewhere.setValue(true);
    optNoMon.setValue(true);
    optNoMon.setValue(true);
    EXPECT_EQ(noMon, 1);
    optMonDual.setValue(true);
    EXPECT_EQ(dual, 1);
    EXPECT_FALSE(optNoMon.Value());
    EXPECT_TRUE(optElsewhere.Value());  // another container, another group
    // Only a change to selected raises Click, so clearing a button does not.
    optMonDual.setValue(false);         // clearing raises nothing
    EXPECT_FALSE(optMonDual.Value());
    EXPECT_EQ(dual, 1);
    static_cast<QRadioButton*>(optNoMon.widget())->click();
    EXPECT_EQ(noMon, 2);
}

TEST(ComboBoxTest, SelectionChangesRaiseChangeAndFillingSelectsNothing) {
    tk::Form f;
    tk::ComboBox cbo(&f);
    int changes = 0;
    cbo.onChange = [&] { ++changes; };
    cbo.AddItem("Device A");
    cbo.AddItem("Device B");
    // Filling the list leaves it at -1, meaning nothing selected, and raises no change.
    EXPECT_EQ(cbo.ListIndex(), -1);
    EXPECT_EQ(changes, 0);
    cbo.setListIndex(0);
    cbo.setListIndex(0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(cbo.Text(), "Device A");
    // Setting the index on the Qt widget stands for the user's choice and raises the second
    // change.
    static_cast<QComboBox*>(cbo.widget())->setCurrentIndex(1);  // as the user's choice arrives
    EXPECT_EQ(changes, 2);
    // With two items, index 2 is out of range. The throw leaves the earlier choice, index 1, in
    // place.
    EXPECT_THROW(cbo.setListIndex(2), tk::Error);
    EXPECT_EQ(cbo.ListIndex(), 1);
}

TEST(TextBoxTest, KeyDownSeesTheOldTextAndKeyCodeZeroStillLetsDigitsThrough) {
    tk::Form f;
    tk::TextBox txt(&f);
    txt.setText("10");
    std::vector<std::string> textAtKey;
    std::vector<int> codes;
    // The handler runs before the key is applied, so it sees the old text. Zeroing KeyCode still
    // lets the digit and Backspace edit the text.
    txt.onKeyDown = [&](int& KeyCode, int) {
        textAtKey.push_back(txt.Text());
        codes.push_back(KeyCode);
        KeyCode = 0;
    };
    // Position 2 is the end of "10", so the typed 5 appends.
    static_cast<QLineEdit*>(txt.widget())->setCursorPosition(2);
    tk::sim::keyDown(txt, '5');
    EXPECT_EQ(txt.Text(), "105");
    tk::sim::keyDown(txt, Qt::Key_Left);  // types nothing: swallowed
    tk::sim::keyDown(txt, Qt::Key_Backspace);
    EXPECT_EQ(txt.Text(), "10");
    EXPECT_EQ(textAtKey, (std::vector<std::string>{"10", "105", "105"}));
    // '5' arrives as its character code 53, and Left and Backspace arrive as the toolkit's codes
    // 37 and 8.
    EXPECT_EQ(codes, (std::vector<int>{53, 37, 8}));
}

TEST(LabelAndLine, TransparentLabelsShowTheSurfaceAndLinesKeepTheirEnds) {
    tk::Form f;
    f.Move(0, 0, 1500, 1500);
    f.setBackColor(tk::RGB(0, 0, 255));
    tk::Label opaque(&f), clear(&f);
    opaque.Move(0, 0, 300, 300);
    clear.Move(600, 0, 300, 300);
    opaque.setBackColor(tk::RGB(0, 255, 0));
    clear.setBackStyle(tk::vbTransparent);
    f.Show();
    QImage shot = f.widget()->grab().toImage();
    // Both labels span 300 twips, which is 20 pixels. Pixel 5 is inside the green opaque label,
    // and pixel 45 is inside the transparent one at 40 pixels, where the form's blue shows
    // through.
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(0, 255, 0));
    EXPECT_EQ(shot.pixelColor(45, 5), QColor(0, 0, 255));

    tk::Line ln(&f);
    ln.setPoints(3120, 240, 3120, 3240);
    EXPECT_EQ(ln.X1(), 3120);
    EXPECT_EQ(ln.Y2(), 3240);
    EXPECT_EQ(ln.Left(), 3120);
    // The ends are 3000 twips apart. Height reports 15 more, one pixel at 15 twips per pixel.
    EXPECT_EQ(ln.Height(), 3015);
    f.Hide();
}

// Whatever event reaches a handler that fails, the failure ends the handler: it never unwinds
// through the event loop (nor out of the user's action here), and it is noted, once per event.
TEST(FailingHandlers, EndQuietlyAndAreNoted) {
    tk::Form f;
    f.Move(0, 0, 4000, 3000);
    tk::CheckBox chk(&f);
    tk::OptionButton opt(&f);
    tk::ComboBox cbo(&f);
    tk::TextBox txt(&f);
    tk::CommandButton cmd(&f);
    tk::ListBox lst(&f);
    tk::HScrollBar bar(&f);
    tk::PictureBox pic(&f);
    tk::PictureBox drawn(&f);
    // Interval 0 never ticks by itself, so this timer fires only through Tick().
    tk::Timer tick(0);
    cbo.AddItem("a");
    cbo.AddItem("b");
    lst.AddItem("row");
    bar.setMax(10);
    drawn.Move(0, 0, 600, 600);
    // With AutoRedraw off, Refresh raises onPaint, which the repaint case relies on.
    drawn.setAutoRedraw(false);
    f.Show();
    tk::doEvents();

    auto fail = [] { throw std::runtime_error("handler failed"); };
    // Every plain handler of type std::function<void()> gets the same throwing lambda through a
    // pointer to it.
    for (std::function<void()>* h : {&chk.onClick, &opt.onClick, &cbo.onChange, &txt.onChange, &cmd.onClick,
                                     &lst.onDblClick, &bar.onChange, &drawn.onPaint})
        *h = fail;
    txt.onKeyDown = [](int&, int) { throw std::runtime_error("key failed"); };
    pic.onMouseDown = [](int, int, float, float) { throw std::logic_error("press failed"); };
    tick.onTimer = fail;

    struct Case {
        const char* event;
        std::function<void()> raise;
    } cases[] = {
        {"check box click", [&] { static_cast<QCheckBox*>(chk.widget())->click(); }},
        {"option click", [&] { static_cast<QRadioButton*>(opt.widget())->click(); }},
        {"combo box choice", [&] { static_cast<QComboBox*>(cbo.widget())->setCurrentIndex(1); }},
        {"text change", [&] { static_cast<QLineEdit*>(txt.widget())->setText("x"); }},
        {"key press", [&] { tk::sim::keyDown(txt, Qt::Key_F5); }},
        {"button click", [&] { static_cast<QPushButton*>(cmd.widget())->click(); }},
        {"list double click",
         [&] {
             auto* l = static_cast<QListWidget*>(lst.widget());
             emit l->itemDoubleClicked(l->item(0));
         }},
        {"scroll", [&] { static_cast<QScrollBar*>(bar.widget())->setValue(5); }},
        {"mouse press", [&] { tk::sim::mouseDown(pic, tk::vbLeftButton, 2, 2); }},
        {"repaint", [&] { drawn.Refresh(); }},
        {"timer tick", [&] { tick.Tick(); }},
        {"call on the clock",
         [&] {
             bool ran = false;
             // Each case must raise exactly one failure. This one waits, up to 5 seconds, for the
             // clock to run the call.
             tk::detail::clockCall(0, 1, [&] {
                 ran = true;
                 fail();
             });
             QElapsedTimer waited;
             waited.start();
             while (!ran && waited.elapsed() < 5000) tk::doEvents();
         }},
    };
    // Standard error is captured so the noted failure text can be checked at the end.
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        const long before = swallowedCount();
        EXPECT_NO_THROW(c.raise()) << c.event;
        // Exactly one swallowed failure per event: none means the handler was never reached, and
        // two would mean it was noted twice.
        EXPECT_EQ(swallowedCount(), before + 1) << c.event;
    }
    // Ends the press begun by the failing mouse-press case.
    tk::sim::mouseUp(pic, tk::vbLeftButton, 2, 2);
    const std::string said = testing::internal::GetCapturedStderr();
    // The failing press's message must appear on standard error.
    EXPECT_NE(said.find("press failed"), std::string::npos) << said;
}

}  // namespace
