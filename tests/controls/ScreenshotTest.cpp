// A window dressed as the program dresses a deck: frame, panels, a row of page buttons and a few
// picture buttons, rendered offscreen and written as a PNG for a look by eye.
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <memory>

#include "SkinTestSupport.h"
#include "controls/ctrl_Panel.h"
#include "controls/ctrl_SkinableButton.h"
#include "controls/ctrl_SkinableForm.h"
#include "platform/toolkit/DoEvents.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Picture.h"
#include "platform/toolkit/Simulate.h"

namespace {

class DressedWindow : public tk::Form {
  public:
    DressedWindow() {
        Move(0, 0, 5610, 4800);
        skin.ReadProperties(
            tk::PropertyBag{{"Caption", "Player 1"}, {"MaximizeBtn", false}, {"MinimizeBtn", false}});
        panelTop.ReadProperties(tk::PropertyBag{{"backcolor", 0x404040}});
        panelTop.Move(240, 720, 5130, 1200);
        panelXtra.ReadProperties(tk::PropertyBag{{"backcolor", 0x404040}});
        panelXtra.Move(1080, 2700, 4290, 1575);
        const char* captions[] = {"Options", "EQ", "Flange", "Delay", "Reverb"};
        for (int i = 0; i < 5; ++i) {
            pages[i] = std::make_unique<ctrl_SkinableButton>(this);
            pages[i]->ReadProperties(tk::PropertyBag{{"caption", captions[i]}});
            pages[i]->Move(210, 2700 + 360 * i, 855, 375);
        }
        const char* pictures[] = {"PlayPause.Bmp", "CueOn.bmp", "CueIn.bmp", "CueOut.bmp"};
        for (int i = 0; i < 4; ++i) {
            buttons[i] = std::make_unique<tk::Image>(this);
            buttons[i]->setPicture(tk::LoadPicture(tk::appFolder() + "/images/" + pictures[i]));
            buttons[i]->Move(240 + 900 * i, 2040);
        }
        const char* small[] = {"REW.bmp", "FFOn.bmp", "REWStart.bmp", "FFEnd.bmp"};
        for (int i = 0; i < 4; ++i) {
            transport[i] = std::make_unique<tk::Image>(this);
            transport[i]->setPicture(tk::LoadPicture(tk::appFolder() + "/images/" + small[i]));
            transport[i]->Move(3840 + 450 * (i % 2), 2040 + 300 * (i / 2));
        }
    }
    // The frame is created first and so lies behind everything else.
    ctrl_SkinableForm skin{this};
    ctrl_Panel panelTop{this};
    ctrl_Panel panelXtra{this};
    std::array<std::unique_ptr<ctrl_SkinableButton>, 5> pages;
    std::array<std::unique_ptr<tk::Image>, 4> buttons;
    std::array<std::unique_ptr<tk::Image>, 4> transport;
};

class Screenshot : public skintest::SkinTest {};

TEST_F(Screenshot, DressedWindow) {
    DressedWindow w;
    // The start-up skinning of a deck window.
    w.skin.setCaption("Player 1");
    w.skin.setSkinPath(ctrl::defaultSkinPath());
    w.skin.setBackColor(0xCECECE);
    w.skin.setCaptionTop(300);
    w.skin.setCaptionColor(0);
    for (ctrl_Panel* p : {&w.panelTop, &w.panelXtra}) {
        p->setSkinPath(ctrl::defaultSkinPath());
        p->Refresh();
    }
    for (auto& b : w.pages) {
        b->setSkinPath(ctrl::defaultSkinPath());
        b->setForeColor(0);
        b->Refresh();
        b->LoadSkin();
    }
    w.skin.LoadSkin(w);
    w.Show();
    // One button lit by the pointer, one held down.
    tk::sim::mouseMove(w.pages[1]->pic_Button, 0, 30, 1);
    tk::sim::mouseDown(w.pages[2]->lbl_Caption, tk::vbLeftButton, 20, 5);
    tk::doEvents();

    const QImage shot = w.widget()->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(w.pixelWidth(), w.pixelHeight()));
    const QString out = qEnvironmentVariable("DECKMORA_TEST_OUT");
    ASSERT_FALSE(out.isEmpty());
    QDir().mkpath(out);
    ASSERT_TRUE(shot.save(out + "/skin_window.png"));

    // What was drawn reached the screen: the caption's left piece, the window's grey inside the
    // borders, the bottom-right corner tile.
    const QImage left(QString::fromStdString(ctrl::defaultSkinPath() + "/img_Caption_Left.bmp"));
    EXPECT_EQ(shot.pixel(30, 5), left.pixel(30, 5));
    EXPECT_EQ(shot.pixel(361, 150) & 0xFFFFFF, 0xCECECEu);
    const QImage borders(QString::fromStdString(ctrl::defaultSkinPath() + "/img_Borders.bmp"));
    EXPECT_EQ(shot.pixel(shot.width() - 1, shot.height() - 1), borders.pixel(49, 9));
}

}  // namespace
