// The one exit: every way of closing the program saves the loaded decks' track data, closes the
// six engines and ends the program; a save that fails is said before the end, which then fails.
#include <gtest/gtest.h>

#include <QDir>
#include <filesystem>
#include <fstream>
#include <functional>

#include "foundation/modTrackData.h"
#include "platform/sound/Engines.h"
#include "platform/toolkit/DoEvents.h"
#include "support/WindowSet.h"

namespace {

using testwin::WindowSetTest;

const snd::EngineId kAll[] = {snd::EngineId::Deck1Out,      snd::EngineId::Deck2Out,
                              snd::EngineId::Deck1Analysis, snd::EngineId::Deck2Analysis,
                              snd::EngineId::Monitor,       snd::EngineId::Scan};

int trackDataFiles(const std::string& appDir) {
    return static_cast<int>(
        QDir(QString::fromStdString(appDir + "/trackdata")).entryList(QDir::Files).size());
}

TEST_F(WindowSetTest, ExitSavesEachLoadedDeckClosesTheEnginesAndEnds) {
    startUp();
    const std::string tone = writeTone("Exit Tone.wav", 440, 2);
    player1->loadFile(tone, true);
    EXPECT_EQ(0, trackDataFiles(appDir()));

    main->butExit_Click();
    EXPECT_EQ(1, journal.ends);
    EXPECT_EQ("end", journal.events.back());
    const auto file = trackDataFilePath(tone);
    ASSERT_TRUE(file.has_value());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(*file)));
    EXPECT_EQ(1, trackDataFiles(appDir()));  // deck 2 had nothing loaded
    EXPECT_GT(loadTrackData(tone).size(), 5u);
    for (auto id : kAll) EXPECT_FALSE(snd::engine(id).isInitialised()) << static_cast<int>(id);
}

TEST_F(WindowSetTest, ExitWithNothingLoadedWritesNoTrackData) {
    startUp();
    main->butExit_Click();
    EXPECT_EQ(1, journal.ends);
    EXPECT_EQ(0, trackDataFiles(appDir()));
}

TEST_F(WindowSetTest, ClosingAnyOfTheFourWindowsIsTheExit) {
    const char* names[] = {"deck 1", "deck 2", "mixer", "main"};
    for (int w = 0; w < 4; ++w) {
        SCOPED_TRACE(names[w]);
        TearDown();
        SetUp();
        startUp();
        const std::string t1 = writeTone("one.wav", 440, 2);
        const std::string t2 = writeTone("two.wav", 1000, 2);
        player1->loadFile(t1, true);
        player2->loadFile(t2, true);
        tk::Form* form[] = {player1.get(), player2.get(), mixer.get(), main.get()};
        form[w]->Unload();
        EXPECT_EQ(1, journal.ends);
        EXPECT_EQ(2, trackDataFiles(appDir()));
        EXPECT_FALSE(snd::engine(snd::EngineId::Monitor).isInitialised());
        EXPECT_FALSE(snd::engine(snd::EngineId::Deck2Out).isInitialised());
    }
}

// The program runs as the super-user here, for whom no folder is read-only: the saves are made to
// fail by a track-data folder that is a file, or by an application folder moved away.
TEST_F(WindowSetTest, ExitSaysWhatCouldNotBeSavedAndEndsWithAFailure) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const std::string& app)> damage;
        bool playlistLost, tracksLost;
    };
    const Case cases[] = {
        {"every save made", [](const std::string&) {}, false, false},
        {"track-data folder unusable",
         [](const std::string& app) {
             fs::remove_all(app + "/trackdata");
             std::ofstream(app + "/trackdata") << "a file where the folder was";
         },
         false, true},
        {"application folder gone", [](const std::string& app) { fs::rename(app, app + ".gone"); }, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        startUp();
        player1->loadFile(writeTone("one.wav", 440, 2), true);
        player2->loadFile(writeTone("two.wav", 1000, 2), true);
        const std::string app = appDir();
        c.damage(app);
        journal.boxes.clear();

        main->butExit_Click();
        if (fs::exists(app + ".gone")) fs::rename(app + ".gone", app);
        EXPECT_EQ(1, journal.ends);
        // Every engine is closed before anything is said: the music has stopped.
        for (auto id : kAll) EXPECT_FALSE(snd::engine(id).isInitialised()) << static_cast<int>(id);
        if (!c.playlistLost && !c.tracksLost) {
            EXPECT_EQ(0, journal.endCode);
            EXPECT_TRUE(journal.boxes.empty());
            continue;
        }
        EXPECT_EQ(1, journal.endCode);
        ASSERT_EQ(1u, journal.boxes.size());
        const std::string& text = journal.boxes[0].prompt;
        EXPECT_EQ("Not Saved", journal.boxes[0].title);
        EXPECT_EQ(c.playlistLost, text.find("playlist.dk") != std::string::npos) << text;
        for (const char* track : {"one.wav", "two.wav"})
            EXPECT_EQ(c.tracksLost, text.find(track) != std::string::npos) << text;
        EXPECT_EQ(journal.indexOf("box Not Saved") + 1, journal.indexOf("end"));
        // Asked again (a signal while the box is up), the exit does not run twice.
        main->butExit_Click();
        EXPECT_EQ(1, journal.ends);
    }
}

// Once the exit has begun nothing of the decks runs: while the "Not Saved" box waits for the user,
// a playing deck does not come to the end of its track on its closed engines, reload it and report
// a file that would not open and data that could not be saved.
TEST_F(WindowSetTest, NothingOfTheDecksRunsWhileTheExitsBoxIsUp) {
    namespace fs = std::filesystem;
    startUp();
    const std::string tone = writeTone("tone1.wav", 440, 2);
    player1->loadFile(tone, true);
    player1->playPause();
    ASSERT_TRUE(player1->playing());
    const std::string app = appDir();
    fs::remove_all(app + "/trackdata");
    std::ofstream(app + "/trackdata") << "a file where the folder was";
    std::string beforeBox, afterBox;
    tk::setDialogResponder([&](const tk::DialogRequest& r) {
        journal.boxes.push_back(r);
        beforeBox = main->lblText.Caption();
        tk::pauseWithEvents(200);  // the box's own event loop
        afterBox = main->lblText.Caption();
        tk::DialogReply ok;
        ok.result = tk::vbOK;
        return ok;
    });

    main->butExit_Click();
    ASSERT_EQ(1u, journal.boxes.size());
    EXPECT_EQ("Not Saved", journal.boxes[0].title) << journal.boxes[0].prompt;
    EXPECT_EQ("The cue points, tempo and EQ of tone1.wav could not be saved.", beforeBox);
    EXPECT_EQ(beforeBox, afterBox);
    EXPECT_EQ(tone, player1->trackPath());
    EXPECT_EQ(1, journal.ends);
}

}  // namespace
