// Check boxes, options, lists and text boxes: the change events that code and user raise.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/toolkit/CheckBox.h"
#include "platform/toolkit/ComboBox.h"
#include "platform/toolkit/Error.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Line.h"
#include "platform/toolkit/OptionButton.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/Simulate.h"
#include "platform/toolkit/TextBox.h"

namespace {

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
    EXPECT_THROW(chk.setValue(3), tk::Error);
}

TEST(OptionButtonTest, SelectingFromCodeRaisesClickAndClearsTheGroup) {
    tk::Form f;
    tk::PictureBox other(&f);
    tk::OptionButton optNoMon(&f), optMonDual(&f), optElsewhere(&other);
    int noMon = 0, dual = 0;
    optNoMon.onClick = [&] { ++noMon; };
    optMonDual.onClick = [&] { ++dual; };
    optElsewhere.setValue(true);
    optNoMon.setValue(true);
    optNoMon.setValue(true);
    EXPECT_EQ(noMon, 1);
    optMonDual.setValue(true);
    EXPECT_EQ(dual, 1);
    EXPECT_FALSE(optNoMon.Value());
    EXPECT_TRUE(optElsewhere.Value());  // another container, another group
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
    EXPECT_EQ(cbo.ListIndex(), -1);
    EXPECT_EQ(changes, 0);
    cbo.setListIndex(0);
    cbo.setListIndex(0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(cbo.Text(), "Device A");
    static_cast<QComboBox*>(cbo.widget())->setCurrentIndex(1);  // as the user's choice arrives
    EXPECT_EQ(changes, 2);
    EXPECT_THROW(cbo.setListIndex(2), tk::Error);
    EXPECT_EQ(cbo.ListIndex(), 1);
}

TEST(TextBoxTest, KeyDownSeesTheOldTextAndKeyCodeZeroStillLetsDigitsThrough) {
    tk::Form f;
    tk::TextBox txt(&f);
    txt.setText("10");
    std::vector<std::string> textAtKey;
    std::vector<int> codes;
    txt.onKeyDown = [&](int& KeyCode, int) {
        textAtKey.push_back(txt.Text());
        codes.push_back(KeyCode);
        KeyCode = 0;
    };
    static_cast<QLineEdit*>(txt.widget())->setCursorPosition(2);
    tk::sim::keyDown(txt, '5');
    EXPECT_EQ(txt.Text(), "105");
    tk::sim::keyDown(txt, Qt::Key_Left);  // types nothing: swallowed
    tk::sim::keyDown(txt, Qt::Key_Backspace);
    EXPECT_EQ(txt.Text(), "10");
    EXPECT_EQ(textAtKey, (std::vector<std::string>{"10", "105", "105"}));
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
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(0, 255, 0));
    EXPECT_EQ(shot.pixelColor(45, 5), QColor(0, 0, 255));

    tk::Line ln(&f);
    ln.setPoints(3120, 240, 3120, 3240);
    EXPECT_EQ(ln.X1(), 3120);
    EXPECT_EQ(ln.Y2(), 3240);
    EXPECT_EQ(ln.Left(), 3120);
    EXPECT_EQ(ln.Height(), 3015);
    f.Hide();
}

}  // namespace
