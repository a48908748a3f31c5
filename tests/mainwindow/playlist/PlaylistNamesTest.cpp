// What the playlist shows and refuses: tag texts up to their padding, file names that are not
// UTF-8, paths the playlist file cannot hold, and the status line for every file left out.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/clsDes.h"
#include "platform/sound/Engines.h"
#include "platform/sound/SoundEngine.h"
#include "platform/toolkit/Simulate.h"
#include "support/DeckView.h"
#include "support/WindowSet.h"

namespace {

using testwin::WindowSetTest;

class PlaylistNamesTest : public WindowSetTest {
  protected:
    tk::ListView& lv() { return main->lvFiles; }
    // What the list view shows in a cell (row and column from 1 and 0).
    std::string shown(int row, int column) {
        return lv().tree()->topLevelItem(row - 1)->text(column).toStdString();
    }
    std::string plainText() {
        std::ifstream in(appDir() + "/playlist.dk", std::ios::binary);
        return clsDes().DecryptString({std::istreambuf_iterator<char>(in), {}});
    }
    std::string status() { return main->lblText.Caption(); }
};

TEST_F(PlaylistNamesTest, AnMp3TaggedByAnEncoderShowsItsShortArtist) {
    buildWindows();
    const QString lame = QStandardPaths::findExecutable("lame");
    ASSERT_FALSE(lame.isEmpty()) << "scripts/install-deps.sh installs lame";
    const std::string wav = writeTone("tagged.wav", 440, 0.5), mp3 = appDir() + "/music/tagged.mp3";
    const int rc = QProcess::execute(lame, {"--quiet", "--ta", "Abba", "--tc", "Nice", "--tg", "House",
                                            QString::fromStdString(wav), QString::fromStdString(mp3)});
    ASSERT_EQ(0, rc);
    main->addFileToList(mp3);
    ASSERT_EQ(1, lv().ItemCount());
    EXPECT_EQ("Abba", shown(1, 1));
    EXPECT_EQ("House", shown(1, 2));
    EXPECT_EQ("Nice", shown(1, 4));
    // The row itself keeps the field as stored: all 30 bytes, padding included.
    std::string padded = "Abba";
    padded.resize(30, '\0');
    EXPECT_EQ(padded, lv().Item(1).SubItems(1));
}

// A name in an 8-bit code page ("café.wav" in Latin-1) is no UTF-8: it is listed, loaded and saved
// by its bytes, and shown with the byte as its Latin-1 letter.
TEST_F(PlaylistNamesTest, ANameThatIsNotUtf8IsListedLoadedAndSaved) {
    startUp();
    main->initXXSound();
    const std::string name = "caf\xE9.wav";
    const std::string path = writeTone(name, 440, 1);
    main->dirFiles.setPath(appDir() + "/music");
    ASSERT_EQ(1, lv().ItemCount());
    EXPECT_EQ(name, lv().Item(1).Text());
    EXPECT_EQ(path, lv().Item(1).SubItems(5));
    EXPECT_EQ("00:01.00", lv().Item(1).SubItems(6));
    EXPECT_EQ("caf\xC3\xA9.wav", shown(1, 0));

    lv().Item(1).setSelected(true);
    main->loadTrackToPlayer1();
    EXPECT_EQ(path, deck1().port().trackPath());
    EXPECT_EQ("Caf\xC3\xA9.wav", deck1().ui().lblTrackName.Caption());
    EXPECT_EQ(1000, snd::engine(snd::EngineId::Deck1Out).Stream_GetLengthMs(deck1().streams().outStream()));

    main->saveFileList();
    EXPECT_EQ(path + "|", plainText());
    main->clearPlaylist();
    main->loadFileList();
    ASSERT_EQ(1, lv().ItemCount());
    EXPECT_EQ(path, lv().Item(1).SubItems(5));
}

// Every file left out is named on the status line with its reason, once per scan, drop or load.
TEST_F(PlaylistNamesTest, FilesLeftOutAreNamedOnTheStatusLine) {
    buildWindows();
    main->initXXSound();
    const std::string bar = writeTone("a|b.wav", 440, 0.5);
    {
        std::ofstream(appDir() + "/music/empty.mp3");
        std::ofstream(appDir() + "/music/broken.ogg") << "not a stream";
    }
    const std::string missing = appDir() + "/music/gone.wav", text = appDir() + "/music/notes.txt";
    std::ofstream(text) << "text";

    main->addFileToList(bar);
    EXPECT_EQ(0, lv().ItemCount());
    EXPECT_EQ("Left out of the playlist: a|b.wav (the playlist file cannot hold \"|\").", status());

    tk::sim::dropFiles(main->pFileList, {missing, text, appDir() + "/music/empty.mp3"}, 10, 10, 7);
    EXPECT_EQ(
        "Left out of the playlist: gone.wav (not found), notes.txt (not a .wav, .mp3, .mp2 or .ogg "
        "file), empty.mp3 (empty file).",
        status());

    const std::string good = writeTone("good.wav", 440, 0.5);
    main->dirFiles.setPath(appDir() + "/music");
    ASSERT_EQ(1, lv().ItemCount());
    EXPECT_EQ(good, lv().Item(1).SubItems(5));
    // Names in the folder's order; the unreadable one is taken out after the times are known.
    const std::string said = status();
    for (const char* part : {"a|b.wav (the playlist file cannot hold \"|\")", "empty.mp3 (empty file)",
                             "broken.ogg (not the format its name says)"})
        EXPECT_NE(std::string::npos, said.find(part)) << said;
    EXPECT_EQ(0u, said.find("Left out of the playlist: "));

    // A stored path whose file is gone is named too: it would vanish at the next save.
    main->saveFileList();
    QFile::remove(QString::fromStdString(good));
    main->clearPlaylist();
    main->loadFileList();
    EXPECT_EQ("Left out of the playlist: good.wav (not found).", status());
}

TEST_F(PlaylistNamesTest, AFolderOrAPipeNamedLikeATrackIsNotARegularFile) {
    buildWindows();
    const std::string folder = appDir() + "/music/folder.mp3", pipe = appDir() + "/music/pipe.wav";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0644));
    tk::sim::dropFiles(main->pFileList, {folder, pipe}, 10, 10, 7);
    EXPECT_EQ(0, lv().ItemCount());
    EXPECT_EQ("Left out of the playlist: folder.mp3 (not a regular file), pipe.wav (not a regular file).",
              status());
}

TEST_F(PlaylistNamesTest, MoreThanThreeFilesAreCounted) {
    buildWindows();
    std::vector<std::string> files;
    for (const char* n : {"1.wav", "2.wav", "3.wav", "4.wav", "5.wav"}) files.push_back(appDir() + "/" + n);
    tk::sim::dropFiles(main->pFileList, files, 10, 10, 7);
    EXPECT_EQ("Left out of the playlist: 1.wav (not found), 2.wav (not found), 3.wav (not found) and 2 more.",
              status());
}

TEST_F(PlaylistNamesTest, TheViewShowsTextsUpToTheirFirstNul) {
    buildWindows();
    const struct {
        std::string bytes, shown;
    } cases[] = {
        {std::string("Abba\0\0\0", 7), "Abba"},
        {std::string("\0Abba", 5), ""},
        {"Bj\xC3\xB6rk", "Bj\xC3\xB6rk"},              // UTF-8 stays
        {"Bj\xF6rk", "Bj\xC3\xB6rk"},                  // a Latin-1 byte shows as its letter
        {"\xE2\x82", "\xC3\xA2\xC2\x82"},              // a cut sequence: each byte on its own
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},  // no surrogates
    };
    tk::ListItem& row = lv().AddItem("x");
    for (const auto& c : cases) {
        row.setSubItems(1, c.bytes);
        EXPECT_EQ(c.bytes, row.SubItems(1));
        EXPECT_EQ(c.shown, shown(1, 1));
    }
}

}  // namespace
