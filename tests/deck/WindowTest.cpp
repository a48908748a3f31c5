// The deck window as the start-up skinning dresses it, written as a picture for a look.
#include <QPixmap>
#include <QWidget>
#include <cstdlib>

#include "DeckFixture.h"
#include "platform/toolkit/AppFolder.h"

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
    const char* out = std::getenv("DECKMORA_TEST_OUT");
    if (out) {
        EXPECT_TRUE(d.widget()->grab().save(QString(out) + "/deck1.png"));
    }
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
        if (out) {
            EXPECT_TRUE(pages[i]->widget()->grab().save(QString(out) + "/deck2-" + names[i] + ".png"));
        }
    }
}
