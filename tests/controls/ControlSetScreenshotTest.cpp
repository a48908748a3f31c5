// A window with the five menu, list, toolbar and shaping controls dressed from the generated
// skin, shaped by a point file, written as a PNG for a look by eye (outside the shape the picture
// is transparent).
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>

#include "SkinTestSupport.h"
#include "controls/ctrl_ChannelBar.h"
#include "controls/ctrl_ListObject.h"
#include "controls/ctrl_PullDownMenu.h"
#include "controls/ctrl_Toolbar.h"
#include "controls/ctrl_TransparetForm.h"
#include "platform/toolkit/DoEvents.h"
#include "platform/toolkit/Simulate.h"
#include "platform/toolkit/WindowRegion.h"

namespace {

class ControlSet : public tk::Form {
  public:
    ControlSet() {
        // Each control is placed before it reads its design data, as a window sites its controls.
        Move(0, 0, 7200, 5400);  // 480 x 360 pixels
        setBackColor(0x3A332E);
        menu.Move(300, 300, 6600, 360);
        menu.ReadProperties(tk::PropertyBag{{"ForeColor", 0xF0E0C0}, {"BackColor", 0x3A332E}});
        for (const char* s : {"File", "Decks", "Mixer", "Help"}) menu.AddItem(s);
        bar.Move(300, 810, 6600, 720);
        bar.ReadProperties(tk::PropertyBag{{"forecolor", 0xE0E0E0},
                                           {"MouseMoveColor", 0xFFFFFF},
                                           {"MouseDownColor", 0xFFFFFF},
                                           {"SubItemTop", 435}});
        for (const char* s : {"Deck 1", "Deck 2", "Monitor"}) bar.AddItem(s);
        tbr.Move(300, 1680, 6600, 360);
        tbr.ReadProperties(tk::PropertyBag{{"BackColor", 0x3A332E}});
        list.Move(300, 2190, 3000, 2880);
        list.ReadProperties(tk::PropertyBag{
            {"ForeColor", 0xE0E0E0}, {"MouseMoveColor", 0xFFFFFF}, {"MouseDownColor", 0xFFFFFF}});
        for (const char* s : {"Intro.mp3", "Deep Groove.ogg", "Sunrise Mix.wav", "Outro.mp3", "Encore.mp3"})
            list.AddItem(s);
    }
    ctrl_PullDownMenu menu{this};
    ctrl_ChannelBar bar{this};
    ctrl_Toolbar tbr{this};
    ctrl_ListObject list{this};
    ctrl_TransparetForm shaper{this};
};

class ControlSetScreenshot : public skintest::SkinTest {};

TEST_F(ControlSetScreenshot, DressedAndShaped) {
    ControlSet w;
    for (const char* pic : {"PlayPause.Bmp", "CueIn.bmp", "CueOut.bmp", "Plus.bmp", "Minus.bmp", "Tap.bmp"})
        w.tbr.AddButton(tk::LoadPicture(tk::appFolder() + "/images/" + pic));
    w.Show();
    // A sample of each look: a lit menu item, a lit channel, a pressed sub-item, a lit toolbar
    // back and a lit list row.
    tk::sim::mouseMove(*w.menu.lbl_Item[2], 0, 3, 3);
    tk::sim::mouseMove(*w.bar.lbl_Item[2], 0, 3, 3);
    for (const char* s : {"EQ", "Flanger", "Echo", "Reverb"}) w.bar.AddSubItem(s);
    tk::sim::mouseMove(*w.bar.lbl_SubItem[3], 0, 3, 3);
    tk::sim::mouseDown(w.bar.lbl_SubMouseMove, tk::vbLeftButton, 3, 3);
    tk::sim::mouseMove(*w.tbr.img_Icon[3], 0, 2, 2);
    tk::sim::mouseMove(*w.list.lbl_Item[1], 0, 3, 3);

    // An octagon with its corners cut 30 pixels deep, and a notch in its right edge.
    QTemporaryDir dir;
    skintest::writeFile(dir.path().toStdString() + "/Transparency.ini",
                        "[TRANAPARENY]\r\nPtsCount=11\r\n"
                        "X(1)=30\r\nY(1)=0\r\nX(2)=450\r\nY(2)=0\r\nX(3)=480\r\nY(3)=30\r\n"
                        "X(4)=480\r\nY(4)=150\r\nX(5)=400\r\nY(5)=200\r\nX(6)=480\r\nY(6)=250\r\n"
                        "X(7)=480\r\nY(7)=330\r\nX(8)=450\r\nY(8)=360\r\nX(9)=30\r\nY(9)=360\r\n"
                        "X(10)=0\r\nY(10)=330\r\nX(11)=0\r\nY(11)=30\r\n");
    w.shaper.ShapeForm(w, dir.path().toStdString(), true);
    tk::doEvents();

    QImage shot = w.widget()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shot.size(), QSize(480, 360));
    const tk::Region region = tk::windowRegion(w);
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (!region.contains(x, y)) shot.setPixel(x, y, 0);
    const QString out = qEnvironmentVariable("DECKMORA_TEST_OUT");
    ASSERT_FALSE(out.isEmpty());
    QDir().mkpath(out);
    ASSERT_TRUE(shot.save(out + "/skin_control_set.png"));

    // What was drawn reached the screen: the channel bar's left cap, the toolbar's lit back, the
    // list's top strip; the cut corner and the notch are gone, the outline runs along the cut.
    const QImage barSkin(QString::fromStdString(ctrl::defaultSkinPath() + "/img_ChannelBar.bmp"));
    EXPECT_EQ(shot.pixel(20 + 4, 54 + 10), barSkin.pixel(4, 10));
    const QImage tbrSkin(QString::fromStdString(ctrl::defaultSkinPath() + "/img_ToolbarBtns.bmp"));
    EXPECT_EQ(shot.pixel(20 + 29 * 3 + 2, 112 + 12), tbrSkin.pixel(24 + 2, 12));
    const QImage listSkin(QString::fromStdString(ctrl::defaultSkinPath() + "/img_ListObject.bmp"));
    EXPECT_EQ(shot.pixel(20 + 30, 146 + 12), listSkin.pixel(23 + 10, 12));
    EXPECT_EQ(qAlpha(shot.pixel(2, 2)), 0);
    EXPECT_EQ(qAlpha(shot.pixel(470, 200)), 0);
    int outline = 0;  // on the cut from (0, 30) to (30, 0)
    for (QPoint p : {QPoint(15, 15), QPoint(16, 15), QPoint(15, 16), QPoint(16, 16)})
        outline += shot.pixel(p) == 0xFF000000u;
    EXPECT_GT(outline, 0);
}

}  // namespace
