// The one exit: every way of closing the program saves the loaded decks' track data, closes the
// six engines and ends the program.
#include <gtest/gtest.h>

#include <QDir>

#include "foundation/modTrackData.h"
#include "support/WindowSet.h"
#include "platform/sound/Engines.h"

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

}  // namespace
