// The deck window as the start-up skinning dresses it: what reaches the screen, also written as a
// picture for a look (DECKMORA_TEST_OUT).
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <set>

#include "DeckFixture.h"
#include "platform/toolkit/AppFolder.h"
#include "platform/toolkit/DoEvents.h"

namespace {

// What the start-up skinning does for one deck.
void dress(frmPlayer& d, const std::string& caption) {
    std::string skin = tk::appFolder() + "\\Skins\\Deco";
    d.skinPlayer.setCaption(caption);
    d.skinPlayer.setSkinPath(skin);
    d.skinPlayer.setBackColor(0xCECECE);
    d.skinPlayer.setCaptionTop(300);
    d.skinPlayer.setCaptionColor(0);
    for (ctrl_Panel* p : {&d.panelPlayer, &d.panelXtra}) {
        p->setSkinPath(skin);
        p->Refresh();
    }
    for (ctrl_SkinableButton* b : {&d.butEQ, &d.butDelay, &d.butReverb, &d.butOptions, &d.butFlange}) {
        b->setSkinPath(skin);
        b->setForeColor(0);
        b->Refresh();
        b->LoadSkin();
    }
    d.skinPlayer.LoadSkin(d);
}

}  // namespace

using WindowTest = DeckAloneTest;

TEST_F(WindowTest, DressedDeckWithATrack) {
    frmPlayer& d = deck1();
    dress(d, "Player 1");
    d.loadFile(writeTrack("08 - deep house groove.wav", {.seconds = 2}), true);
    d.sldPitch.setValue(25);
    d.Show();
    EXPECT_EQ(d.widget()->width(), 374);
    EXPECT_EQ(d.widget()->height(), 457);
    tk::doEvents();
    const QImage shot = d.widget()->grab().toImage();
    if (const char* out = std::getenv("DECKMORA_TEST_OUT")) {
        EXPECT_TRUE(shot.save(QString(out) + "/deck1.png"));
    }
    // The skin reached the screen: the caption's left piece and the frame's bottom-right corner
    // are the skin's own pictures. The track's name stands in light text on the dark display.
    const QString skin = QString::fromStdString(tk::appFolder() + "/Skins/Deco/");
    EXPECT_EQ(shot.pixel(30, 5), QImage(skin + "img_Caption_Left.bmp").pixel(30, 5));
    EXPECT_EQ(shot.pixel(shot.width() - 1, shot.height() - 1), QImage(skin + "img_Borders.bmp").pixel(49, 9));
    int title = 0;
    for (int y = 64; y < 79; ++y)
        for (int x = 36; x < 206; ++x) title = std::max(title, qGray(shot.pixel(x, y)));
    EXPECT_GT(title, 200);
}

// Each option page, as its page button will show it.
TEST_F(WindowTest, OptionPages) {
    frmPlayer& d = deck2();
    dress(d, "Player 2");
    d.Show();
    tk::PictureBox* pages[] = {&d.picOptions, &d.picEQ, &d.picFlange, &d.picDelay, &d.picReverb};
    const char* names[] = {"options", "eq", "flange", "delay", "reverb"};
    const char* out = std::getenv("DECKMORA_TEST_OUT");
    for (int i = 0; i < 5; ++i) {
        for (tk::PictureBox* p : pages) p->setVisible(p == pages[i]);
        tk::doEvents();
        const QImage shot = pages[i]->widget()->grab().toImage();
        if (out) {
            EXPECT_TRUE(shot.save(QString(out) + "/deck2-" + names[i] + ".png"));
        }
        // The page shows its controls: it is not one plain colour.
        std::set<QRgb> colours;
        for (int y = 0; y < shot.height(); y += 2)
            for (int x = 0; x < shot.width(); x += 2) colours.insert(shot.pixel(x, y));
        EXPECT_GT(colours.size(), 8u) << names[i];
    }
}
