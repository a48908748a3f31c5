// The main window's load sequence: screen check, splash steps, DirectX check, skins and placing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <fstream>

#include "foundation/modHelpers.h"
#include "mainwindow/GUIMod.h"
#include "mainwindow/frmLoading.h"
#include "platform/sound/Engines.h"
#include "platform/system/DisplayModes.h"
#include "platform/system/Registry.h"
#include "platform/toolkit/Screen.h"
#include "platform/toolkit/Simulate.h"
#include "support/WindowSet.h"

namespace {

using testwin::WindowSetTest;

// Drives the main window's start-up on the shared window-set fixture and reads the journal it
// fills. Each splash pause is logged as "pause" with its length and the splash text, each message
// box as "box" with its title, and each program end as "end". The tests check the order of these
// events, how the four windows are placed in twips, that a missing DirectX turns the deck effects
// off, the screen-size question, skins, leftover save files and the missing tempo library notice.
// The four entries below are the expected pauses in order, each 500 ms with its splash message.
const std::vector<std::string> kSplashSteps = {
    "pause 500 Please wait... checking DirectX version.",
    "pause 500 Please wait... initialising audio drivers.",
    "pause 500 Please wait... initialising monitor driver.",
    "pause 500 Please wait... loading GUI.",
};

TEST_F(WindowSetTest, StartUpRunsItsStepsInOrderAndShowsEveryWindow) {
    startUp();
    // Only the pause entries are kept, so boxes or ends between them do not disturb the comparison
    // with the four expected steps.
    std::vector<std::string> pauses;
    for (const auto& e : journal.events)
        if (e.rfind("pause", 0) == 0) pauses.push_back(e);
    EXPECT_EQ(kSplashSteps, pauses);
    EXPECT_TRUE(journal.boxes.empty());
    EXPECT_TRUE(main->bDXOK);

    EXPECT_TRUE(main->Visible());
    EXPECT_TRUE(deck1().window().Visible());
    EXPECT_TRUE(deck2().window().Visible());
    EXPECT_TRUE(mixer->Visible());
    EXPECT_FALSE(main->splash().Visible());
    EXPECT_TRUE(main->tmrLoad.Enabled());
    EXPECT_EQ(0, journal.ends);

    // Every engine is set up.
    for (auto id : {snd::EngineId::Deck1Out, snd::EngineId::Deck2Out, snd::EngineId::Deck1Analysis,
                    snd::EngineId::Deck2Analysis, snd::EngineId::Monitor, snd::EngineId::Scan})
        EXPECT_TRUE(snd::engine(id).isInitialised()) << static_cast<int>(id);

    // The one-shot playlist loader ticks once and stops.
    main->tmrLoad.Tick();
    EXPECT_FALSE(main->tmrLoad.Enabled());
}

// At 15 twips per pixel a 1024x768 screen is 15360 by 11520 twips. The main window sits at the
// left edge, 6910 down. The decks and the mixer sit 55 from the top, with the mixer at 5610 across
// and deck 2 at 9720.
TEST_F(WindowSetTest, PlacementOnA1024By768Screen) {
    startUp();
    EXPECT_EQ(0, main->Left());
    EXPECT_EQ(6910, main->Top());
    EXPECT_EQ(55, deck1().window().Top());
    EXPECT_EQ(55, mixer->Top());
    EXPECT_EQ(55, deck2().window().Top());
    EXPECT_EQ(0, deck1().window().Left());
    EXPECT_EQ(5610, mixer->Left());
    EXPECT_EQ(9720, deck2().window().Left());
}

TEST_F(WindowSetTest, PlacementOnALargerScreenCentresTheBlock) {
    // At 15 twips per pixel this screen is 19200 by 15360 twips, and the block of windows is
    // centred in it.
    tk::Screen::overrideSizePixels(1280, 1024);
    startUp();
    // (19200 - 15360) / 2 across; (15360 - (4155 + 6855)) / 2 + 6855 - 200 down.
    EXPECT_EQ(1920, main->Left());
    EXPECT_EQ(8830, main->Top());
    // Deck 2 keeps the same offsets as on the smaller screen: 6855 above the main window (6910 -
    // 55) and 4110 to the right of the mixer (9720 - 5610).
    EXPECT_EQ(8830 - 6855, deck2().window().Top());
    EXPECT_EQ(1920 + 5610 + 4110, deck2().window().Left());
}

TEST_F(WindowSetTest, WithoutDirectX9TheWarningComesOnceBetweenTheFirstTwoStepsAndEffectsGoOff) {
    // A registry version older than 4.09.00.0904 makes the check fail. The windows are built
    // before start-up so that deck 1's EQ box can be ticked first and then seen to be cleared.
    sys::Registry::instance().setValue(sys::HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\DirectX", "Version",
                                       "4.08.01.0881");
    buildWindows();
    deck1().ui().chkApplyEQ.setValue(1);
    startUp();
    EXPECT_FALSE(main->bDXOK);
    ASSERT_EQ(1u, journal.boxes.size());
    const auto& box = journal.boxes[0];
    EXPECT_EQ("DirectX 9.0 Missing", box.title);
    EXPECT_EQ(tk::vbOKOnly | tk::vbExclamation, box.buttons);
    EXPECT_EQ(
        "Deckmora could not detect DirectX version 9 or later.\r\n\r\nDeckmora will disable effects "
        "functions.\r\nPlease download the latest version of DirectX from Microsoft.",
        box.prompt);
    // The box must come straight after the first splash pause and before the second, while the
    // DirectX message is on the splash.
    const int at = journal.indexOf("box DirectX 9.0 Missing");
    EXPECT_EQ(journal.indexOf(kSplashSteps[0]) + 1, at);
    EXPECT_LT(at, journal.indexOf(kSplashSteps[1]));

    // On both decks all four "disabled" labels must be shown and all four effect boxes unticked
    // and disabled, even where a box was ticked before.
    for (DeckView deck : {deck1(), deck2()}) {
        for (tk::Label* l : {&deck.ui().lblReverbDisabled, &deck.ui().lblDelayDisabled,
                             &deck.ui().lblEQDisabled, &deck.ui().lblFlangeDisabled}) {
            EXPECT_TRUE(l->Visible());
            EXPECT_EQ("Disabled - Requires DirectX 9", l->Caption());
        }
        for (tk::CheckBox* c : {&deck.ui().chkApplyReverb, &deck.ui().chkApplyEQ, &deck.ui().chkApplyFlange,
                                &deck.ui().chkApplyDelay}) {
            EXPECT_EQ(tk::vbUnchecked, c->Value());
            EXPECT_FALSE(c->Enabled());
        }
    }
}

TEST_F(WindowSetTest, WithDirectX9TheEffectsStayOn) {
    startUp();
    EXPECT_FALSE(deck1().ui().lblEQDisabled.Visible());
    EXPECT_TRUE(deck1().ui().chkApplyEQ.Enabled());
    EXPECT_TRUE(deck2().ui().chkApplyReverb.Enabled());
}

// Offers only 1024x768 at 16 bits and answers every change with the restart code, so a Yes answer
// is followed by the restart notice.
struct NoModes : sys::DisplayBackend {
    std::vector<sys::DisplayMode>* changed;
    explicit NoModes(std::vector<sys::DisplayMode>* c) : changed(c) {}
    std::vector<sys::DisplayMode> modes() override { return {{1024, 768, 16, 60}}; }
    std::int32_t change(const sys::DisplayMode& m, std::uint32_t) override {
        changed->push_back(m);
        return sys::DISP_CHANGE_RESTART;
    }
};

TEST_F(WindowSetTest, ScreenCheck) {
    const std::string question =
        "Your screen resolution must be set to 1024 x 768.\r\n\r\nDo you want Deckmora to automatically set "
        "the "
        "resolution?\r\n(Warning: If your unsure that your video card can handle 1024 x 768,\r\nthen you "
        "should "
        "manually change the settings from the Control Panel.)";
    {
        // At 767 pixels the screen is one pixel short of the required height. A No answer must end
        // the program right after the question, with no splash, no engines and no track data.
        SCOPED_TRACE("767 pixels high, answered No: the program ends before anything else");
        tk::Screen::overrideSizePixels(1024, 767);
        yesNoAnswer = tk::vbNo;
        startUp();
        ASSERT_FALSE(journal.boxes.empty());
        EXPECT_EQ("Resolution Settings?", journal.boxes[0].title);
        EXPECT_EQ(tk::vbYesNo, journal.boxes[0].buttons);
        EXPECT_EQ(question, journal.boxes[0].prompt);
        EXPECT_EQ((std::vector<std::string>{"box Resolution Settings?", "end"}), journal.events);
        EXPECT_FALSE(main->splash().isLoaded());
        EXPECT_FALSE(snd::engine(snd::EngineId::Scan).isInitialised());
        EXPECT_TRUE(QDir(QString::fromStdString(appDir() + "/trackdata")).isEmpty());
    }
}

TEST_F(WindowSetTest, ScreenCheckAnsweredYesSwitchesAndGoesOn) {
    std::vector<sys::DisplayMode> changed;
    sys::setDisplayBackend(std::make_unique<NoModes>(&changed));
    // 800x600 triggers the question. The Yes answer switches mode through NoModes, whose restart
    // result adds a second box at event 1, and start-up still goes on to the first splash pause at
    // event 2.
    tk::Screen::overrideSizePixels(800, 600);
    yesNoAnswer = tk::vbYes;
    startUp();
    sys::setDisplayBackend(nullptr);
    ASSERT_EQ(1u, changed.size());
    EXPECT_EQ(16, changed[0].bitsPerPixel);
    ASSERT_GE(journal.events.size(), 3u);
    EXPECT_EQ("box Resolution Settings?", journal.events[0]);
    ASSERT_EQ(2u, journal.boxes.size());
    EXPECT_EQ("The computer must be restarted in order for the graphics mode to work",
              journal.boxes[1].prompt);
    EXPECT_EQ(tk::vbOKOnly | tk::vbQuestion, journal.boxes[1].buttons);
    EXPECT_EQ(kSplashSteps[0], journal.events[2]);
    EXPECT_EQ(0, journal.ends);
    EXPECT_TRUE(main->Visible());
}

TEST_F(WindowSetTest, AScreenExactly768HighAsksNothing) {
    // Exactly 768 pixels high is enough: the first event is the first splash pause, with no
    // question before it.
    tk::Screen::overrideSizePixels(1024, 768);
    startUp();
    EXPECT_EQ(kSplashSteps[0], journal.events.at(0));
}

TEST_F(WindowSetTest, SkinsAreLaidOnEveryWindow) {
    startUp();
    // Every window's skin control must point at the Deco skin folder copied into the temporary
    // application folder.
    const std::string skins = appDir() + "/Skins/Deco";
    EXPECT_EQ(skins, skinFolder());
    EXPECT_EQ(skins, mixer->skinMixer.SkinPath());
    EXPECT_EQ(0xCECECEu, mixer->skinMixer.BackColor());
    EXPECT_EQ(300, mixer->skinMixer.CaptionTop());
    EXPECT_EQ(skins, deck1().ui().skinPlayer.SkinPath());
    EXPECT_EQ("Player 1", deck1().ui().skinPlayer.Caption());
    EXPECT_EQ("Player 2", deck2().ui().skinPlayer.Caption());
    EXPECT_EQ(skins, deck2().ui().butFlange.SkinPath());
    EXPECT_EQ(skins, main->ctrl_SkinableForm.SkinPath());
    EXPECT_EQ(skins, main->ctrl_PanelMain.SkinPath());
    EXPECT_TRUE(journal.boxes.empty());
}

TEST_F(WindowSetTest, AMissingSkinFileIsReportedOnceAndStartUpGoesOn) {
    // With one skin bitmap removed, a single "Skin Missing" box is shown and start-up still places
    // deck 2 and the main window as usual.
    QFile::remove(QString::fromStdString(appDir() + "/Skins/Deco/img_Borders.bmp"));
    startUp();
    ASSERT_EQ(1u, journal.boxes.size());
    EXPECT_EQ("Skin Missing", journal.boxes[0].title);
    EXPECT_TRUE(deck2().window().Visible());
    EXPECT_EQ(6910, main->Top());
}

TEST_F(WindowSetTest, AStartRemovesWhatInterruptedSavesLeft) {
    // The three stale files are leftovers whose names begin with a dot, one in the application
    // folder and two in trackdata. The record with the same stem but no leading dot and no random
    // suffix is a real save and must survive.
    const std::string stale[] = {appDir() + "/.dksave-a1B2c3", appDir() + "/trackdata/.dksave-Z9y8X7",
                                 appDir() + "/trackdata/.song_mp3__def__10.dkmdef.q1W2e3"};
    for (const std::string& f : stale) std::ofstream(f) << "half a save";
    const std::string record = appDir() + "/trackdata/song_mp3__def__10.dkmdef";
    std::ofstream(record) << "kept";
    startUp();
    for (const std::string& f : stale) EXPECT_FALSE(QFile::exists(QString::fromStdString(f))) << f;
    EXPECT_TRUE(QFile::exists(QString::fromStdString(record)));
}

// The decks' copies of the tempo library are installation content; a missing one is said once the
// start-up is done, after the playlist load.
TEST_F(WindowSetTest, AMissingTempoLibraryIsSaid) {
    startUp();
    main->tmrLoad.Tick();
    EXPECT_EQ("Players 1 and 2 cannot estimate tempo: beatgauge_1a.so and beatgauge_2a.so are missing.",
              main->lblText.Caption());
    // TearDown followed by SetUp gives a fresh temporary application folder, into which one copy
    // of the library is written before the second start-up. The notice then names only player 2.
    TearDown();
    SetUp();
    std::ofstream(appDir() + "/beatgauge_1a.so") << "a copy";
    startUp();
    main->tmrLoad.Tick();
    EXPECT_EQ("Player 2 cannot estimate tempo: beatgauge_2a.so is missing.", main->lblText.Caption());
}

TEST_F(WindowSetTest, StatusLineAndPanelToggle) {
    // The status line starts with the program's name and version, and showStatus replaces that
    // text.
    startUp();
    EXPECT_EQ("Deckmora 1.0", main->lblText.Caption());
    showStatus("File loaded to player 1.", 0);
    EXPECT_EQ("File loaded to player 1.", main->lblText.Caption());

    // Both panels are visible after start-up. Each button then shows its own panel and hides the
    // other.
    EXPECT_TRUE(main->pFileList.Visible());
    EXPECT_TRUE(main->pDevices.Visible());
    tk::sim::click(main->butImgDevices);
    EXPECT_TRUE(main->pDevices.Visible());
    EXPECT_FALSE(main->pFileList.Visible());
    tk::sim::click(main->butImgFiles);
    EXPECT_TRUE(main->pFileList.Visible());
    EXPECT_FALSE(main->pDevices.Visible());
}

}  // namespace
