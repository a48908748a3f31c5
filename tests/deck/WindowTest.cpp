// The deck window as the start-up skinning dresses it, written as a picture for a look.
#include <QPixmap>
#include <QWidget>
#include <cstdlib>

#include "DeckFixture.h"
#include "platform/toolkit/AppFolder.h"

namespace {

// What the start-up skinning does for one deck.
void dress(DeckView d, const std::string& caption) {
    std::string skin = tk::appFolder() + "\\Skins\\Deco";
    d.ui().skinPlayer.setCaption(caption);
    d.ui().skinPlayer.setSkinPath(skin);
    d.ui().skinPlayer.setBackColor(0xCECECE);
    d.ui().skinPlayer.setCaptionTop(300);
    d.ui().skinPlayer.setCaptionColor(0);
    for (ctrl_Panel* p : {&d.ui().panelPlayer, &d.ui().panelXtra}) {
        p->setSkinPath(skin);
        p->Refresh();
    }
    for (ctrl_SkinableButton* b :
         {&d.ui().butEQ, &d.ui().butDelay, &d.ui().butReverb, &d.ui().butOptions, &d.ui().butFlange}) {
        b->setSkinPath(skin);
        b->setForeColor(0);
        b->Refresh();
        b->LoadSkin();
    }
    d.ui().skinPlayer.LoadSkin(d.window());
}

}  // namespace

using WindowTest = DeckAloneTest;

TEST_F(WindowTest, DressedDeckWithATrack) {
    DeckView d = deck1();
    dress(d, "Player 1");
    d.port().loadTrack(writeTrack("08 - deep house groove.wav", {.seconds = 2}));
    d.ui().sldPitch.setValue(25);
    d.window().Show();
    EXPECT_EQ(d.window().widget()->width(), 374);
    EXPECT_EQ(d.window().widget()->height(), 457);
    const char* out = std::getenv("DECKMORA_TEST_OUT");
    if (out) {
        EXPECT_TRUE(d.window().widget()->grab().save(QString(out) + "/deck1.png"));
    }
}

// Each option page, as its page button will show it.
TEST_F(WindowTest, OptionPages) {
    DeckView d = deck2();
    dress(d, "Player 2");
    d.window().Show();
    tk::PictureBox* pages[] = {&d.ui().picOptions, &d.ui().picEQ, &d.ui().picFlange, &d.ui().picDelay,
                               &d.ui().picReverb};
    const char* names[] = {"options", "eq", "flange", "delay", "reverb"};
    const char* out = std::getenv("DECKMORA_TEST_OUT");
    for (int i = 0; i < 5; ++i) {
        for (tk::PictureBox* p : pages) p->setVisible(p == pages[i]);
        if (out) {
            EXPECT_TRUE(pages[i]->widget()->grab().save(QString(out) + "/deck2-" + names[i] + ".png"));
        }
    }
}
