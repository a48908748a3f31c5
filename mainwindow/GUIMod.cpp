#include "mainwindow/GUIMod.h"

#include <memory>

#include "deck/frmPlayer.h"
#include "mainwindow/Windows.h"
#include "mainwindow/frmMain.h"
#include "mixer/frmMixer.h"
#include "platform/toolkit/AppFolder.h"
#include "platform/toolkit/Error.h"

namespace {

constexpr tk::Color kSkinBack = 0xCECECE;

// A frame whose skin file is missing or unreadable stops there; the other windows are still
// dressed, and the first error goes to the caller once all have been tried.
void layFrame(ctrl_SkinableForm& frame, tk::Form& window, std::unique_ptr<tk::Error>& firstError) {
    try {
        frame.LoadSkin(window);
    } catch (const tk::Error& e) {
        if (!firstError) firstError = std::make_unique<tk::Error>(e);
    }
}

void skinDeck(frmPlayer& deck, const std::string& caption, std::unique_ptr<tk::Error>& firstError) {
    deck.Load();
    deck.skinPlayer.setCaption(caption);
    deck.skinPlayer.setSkinPath(skinFolder());
    deck.skinPlayer.setBackColor(kSkinBack);
    deck.skinPlayer.setCaptionTop(300);
    deck.skinPlayer.setCaptionColor(0);
    for (ctrl_Panel* p : {&deck.panelPlayer, &deck.panelXtra}) {
        p->setSkinPath(skinFolder());
        p->Refresh();
    }
    for (ctrl_SkinableButton* b :
         {&deck.butEQ, &deck.butDelay, &deck.butReverb, &deck.butOptions, &deck.butFlange}) {
        b->setSkinPath(skinFolder());
        b->setForeColor(0);
        b->Refresh();
        try {
            b->LoadSkin();
        } catch (const tk::Error& e) {
            if (!firstError) firstError = std::make_unique<tk::Error>(e);
        }
    }
    layFrame(deck.skinPlayer, deck, firstError);
}

}  // namespace

std::string skinFolder() {
    return tk::appFolder() + "/Skins/Deco";
}

void skinMainWindow() {
    frmMainWnd().ctrl_SkinableForm.LoadSkin(frmMainWnd());
}

void skinAllWindows() {
    std::unique_ptr<tk::Error> firstError;
    frmMixer& mixer = frmMixerWnd();
    mixer.Load();
    mixer.skinMixer.setSkinPath(skinFolder());
    mixer.skinMixer.setBackColor(kSkinBack);
    mixer.skinMixer.setCaptionTop(300);
    mixer.panelMixerTop.setSkinPath(skinFolder());
    mixer.panelMixerTop.Refresh();
    mixer.panLevels.setSkinPath(skinFolder());
    mixer.panLevels.Refresh();
    mixer.skinMixer.setCaptionColor(0);
    layFrame(mixer.skinMixer, mixer, firstError);

    skinDeck(frmPlayer1(), "Player 1", firstError);
    skinDeck(frmPlayer2(), "Player 2", firstError);

    frmMain& main = frmMainWnd();
    main.ctrl_SkinableForm.setSkinPath(skinFolder());
    main.ctrl_SkinableForm.setBackColor(kSkinBack);
    main.ctrl_SkinableForm.setCaptionTop(300);
    main.ctrl_SkinableForm.setCaptionColor(0);
    layFrame(main.ctrl_SkinableForm, main, firstError);
    main.ctrl_PanelMain.setSkinPath(skinFolder());
    main.ctrl_PanelMain.Refresh();
    if (firstError) throw *firstError;
}
