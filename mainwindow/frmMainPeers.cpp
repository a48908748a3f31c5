// Everything the main window asks of the decks and the mixer, in one place, with the laying of
// the skin on all four windows: no other file of the main window includes another window's
// header. The start-up sequence builds every window before it asks them anything; a window test
// may leave one out, and a window that does not exist is simply not asked.
#include <memory>
#include <string>
#include <vector>

#include "deck/BPMMod.h"
#include "deck/frmPlayer.h"
#include "foundation/modHelpers.h"
#include "mainwindow/GUIMod.h"
#include "mainwindow/Windows.h"
#include "mainwindow/frmMain.h"
#include "mixer/frmMixer.h"
#include "platform/toolkit/Error.h"
#include "platform/toolkit/Screen.h"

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

void frmMain::showDecksAndMixer() {
    frmPlayer1().Show();
    frmPlayer2().Show();
    frmMixerWnd().Show();
}

// The decks stand on either side of the mixer, all three above the main window.
void frmMain::placeWindows() {
    const double H = tk::Screen::Height();
    const double W = tk::Screen::Width();
    frmPlayer& deck1 = frmPlayer1();
    frmPlayer& deck2 = frmPlayer2();
    frmMixer& mixer = frmMixerWnd();
    setTop((H - (Height() + deck1.Height())) / 2 + deck1.Height() - 200);
    setLeft((W - Width()) / 2);
    deck1.Move(Left(), Top() - deck1.Height());
    mixer.Move(deck1.Left() + deck1.Width(), Top() - mixer.Height());
    deck2.Move(mixer.Left() + mixer.Width(), Top() - deck1.Height());
}

std::vector<std::string> frmMain::saveDecks() {
    std::vector<std::string> failed;
    for (frmPlayer* deck : {&frmPlayer1(), &frmPlayer2()})
        if (deck->isLoaded && !deck->savesettings()) failed.push_back(getFileName(deck->trackPath()));
    return failed;
}

void frmMain::closeDeckEngines() {
    frmPlayer1().closeFMod();
    frmPlayer2().closeFMod();
}

void frmMain::reopenDeck(int deck) {
    frmPlayer* d = windows().deck(deck);
    if (!d) return;
    d->Load();
    d->initSoundA();
    d->initSoundB();
}

void frmMain::mixerAdjustMixMode() {
    frmMixerWnd().Load();
    frmMixerWnd().adjustMixMode();
}

std::string frmMain::deckTempoLibraryFile(int deck) {
    return tempoLibraryFile(deck);
}

bool frmMain::deckLoaded(int deck) const {
    const frmPlayer* d = windows().deck(deck);
    return d && d->isLoaded;
}

bool frmMain::deckPlaying(int deck) const {
    const frmPlayer* d = windows().deck(deck);
    return d && d->isPlaying;
}

void frmMain::loadToDeck(int deck, const std::string& path) {
    if (frmPlayer* d = windows().deck(deck)) d->loadFile(path, true);
}

// Without the effects library the decks' effects are unticked, greyed and marked disabled.
void frmMain::prepareNonDXMode() {
    for (frmPlayer* deck : {&frmPlayer1(), &frmPlayer2()}) {
        deck->lblReverbDisabled.setVisible(true);
        deck->lblDelayDisabled.setVisible(true);
        deck->lblEQDisabled.setVisible(true);
        deck->lblFlangeDisabled.setVisible(true);
        for (tk::CheckBox* box :
             {&deck->chkApplyReverb, &deck->chkApplyEQ, &deck->chkApplyFlange, &deck->chkApplyDelay}) {
            box->setValue(tk::vbUnchecked);
            box->setEnabled(false);
        }
    }
}
