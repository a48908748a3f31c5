// Loading tracks: the three paused streams, the saving of the previous track's record and the
// applying of the new track's, unreadable tracks, and engines set up again.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "DeckFixture.h"
#include "foundation/clsDes.h"
#include "foundation/modTrackData.h"
#include "mixer/frmMixer.h"
#include "platform/sound/Devices.h"

namespace {

// A record with every field 0, for a test to change.
TrackData zeroRecord() {
    TrackData r;
    r.fields.fill("0");
    return r;
}

std::string readBytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::size_t trackDataFiles() {
    std::size_t n = 0;
    for (auto& e : std::filesystem::directory_iterator(testAppFolder() + "/trackdata")) {
        (void)e;
        ++n;
    }
    return n;
}

}  // namespace

class LoadTest : public DeckTest {
  protected:
    void SetUp() override {
        DeckTest::SetUp();
        first = writeTrack("first track.wav", {.seconds = 3});
        second = writeTrack("second.wav", {.seconds = 2, .rate = 22050});
    }
    std::array<int, 10> eqValues(frmPlayer& d) {
        std::array<int, 10> v{};
        for (int i = 0; i < 10; ++i) v[i] = d.sldEQ[i]->value();
        return v;
    }
    std::string first, second;
};

TEST_F(LoadTest, OpensTheTrackPausedOnThreeEngines) {
    frmPlayer& d = deck1();
    d.sldPitch.setValue(50);
    d.loadFile(first, true);
    EXPECT_TRUE(d.trackLoaded());
    EXPECT_FALSE(d.playing());
    EXPECT_NE(d.streams().outStream(), 0);
    EXPECT_NE(d.streams().anaStream(), 0);
    EXPECT_NE(Access::streamMon(d), 0);
    EXPECT_EQ(Access::trackLength(d), 3000);
    EXPECT_EQ(Access::trackRate(d), 44100);
    // The slider's pitch is applied to the new channels.
    EXPECT_EQ(rates(deck1()), (std::array<int, 3>{45864, 45864, 45864}));
    EXPECT_EQ(d.lblTrackName.Caption(), "First Track.wav");
    EXPECT_FALSE(d.imgLockOn.Visible());
    EXPECT_EQ(main->lblText.Caption(), "File loaded to player 1.");
    std::array<int, 3> t = times(deck1());
    snd::manualDevice(0).render(4410);
    EXPECT_EQ(times(deck1()), t);

    deck2().loadFile(second, true);
    EXPECT_EQ(Access::trackRate(deck2()), 22050);
    EXPECT_EQ(main->lblText.Caption(), "File loaded to player 2.");
}

TEST_F(LoadTest, TrackNameInProperCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"my TRACK.wav", "My Track.wav"},
        {"élan VITAL\tmix.wav", "Élan Vital\tMix.wav"},
        {"a-b c.wav", "A-b C.wav"},
    };
    for (auto [file, shown] : cases) {
        deck1().loadFile(writeTrack(file, {.seconds = 0.2}), true);
        EXPECT_EQ(deck1().lblTrackName.Caption(), shown);
    }
}

TEST_F(LoadTest, FirstLoadSavesNothingSecondSavesTheFirstTracksRecord) {
    frmPlayer& d = deck1();
    d.loadFile(first, true);
    EXPECT_EQ(trackDataFiles(), 0u);

    Access::cueIn(d)[0] = 1500;
    Access::cueOut(d)[2] = 2500;
    Access::setBpm(d, 128.5);
    d.sldEQ3.setValue(-4);
    d.sldEQ10.setValue(15);
    d.chkApplyEQ.setValue(0);
    mixer->chkLockBPM1.setValue(1);
    d.loadFile(second, true);

    std::vector<std::string> f = loadTrackData(first);
    ASSERT_EQ(f.size(), TrackData::kFieldCount);
    EXPECT_EQ(f[0], "1500");
    EXPECT_EQ(f[12], "2500");
    EXPECT_EQ(f[20], "128.5");
    EXPECT_EQ(f[21], "3000");
    EXPECT_EQ(f[24], "-4");
    EXPECT_EQ(f[31], "15");
    EXPECT_EQ(f[32], "0");
    EXPECT_EQ(f[33], "1");
    EXPECT_EQ(loadTrackData(second).size(), 2u);
    EXPECT_EQ(trackDataFiles(), 1u);
}

// A track without data clears the cue points, EQ gains and the tempo (the previous track's is not
// its own) but keeps Apply EQ, the lock and the cue-out trigger.
TEST_F(LoadTest, TrackWithoutDataClearsCuesAndEqOnly) {
    frmPlayer& d = deck1();
    d.loadFile(first, true);
    Access::cueIn(d).fill(700);
    Access::cueOut(d).fill(900);
    for (vexSlider* s : d.sldEQ) s->setValue(6);
    Access::setBpm(d, 121.25);
    d.chkApplyEQ.setValue(0);
    d.chkEnableCueOut.setValue(1);
    mixer->chkLockBPM1.setValue(1);
    std::filesystem::remove_all(testAppFolder() + "/trackdata");
    std::filesystem::create_directory(testAppFolder() + "/trackdata");

    // Without a waveform build, which clears the lock by itself.
    d.loadFile(second, false);
    EXPECT_EQ(Access::cueIn(d), (std::array<std::int32_t, 10>{}));
    EXPECT_EQ(Access::cueOut(d), (std::array<std::int32_t, 10>{}));
    EXPECT_EQ(eqValues(d), (std::array<int, 10>{}));
    EXPECT_EQ(d.bpm(), 0);
    EXPECT_EQ(d.chkApplyEQ.Value(), 0);
    EXPECT_EQ(d.chkEnableCueOut.Value(), 1);
    EXPECT_EQ(mixer->chkLockBPM1.Value(), 1);
}

TEST_F(LoadTest, StoredRecordIsApplied) {
    struct Case {
        const char* bpm;
        double nBPM;
        const char* shown;
        const char* cueOut1;
        int trigger;
    };
    const Case cases[] = {
        // The label shows the stored tempo in the tempo display's form ("000.00" for none; no
        // tempo library here, so no beat count).
        {"128.456", 128.46, "128.46", "2000", 1},
        {"120", 120, "120.00", "0", 0},
        {"0", 0, "000.00", "1", 1},
        // Written where "," is the decimal mark, read here under the C locale.
        {"120,5", 120.5, "120.50", "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bpm);
        frmPlayer& d = deck2();
        // Leaving the previous iteration's track saves it: that comes before the record is written.
        d.loadFile("", true);
        TrackData r = zeroRecord();
        for (int i = 0; i < 10; ++i) r.fields[TrackData::cueInMs + i] = std::to_string(100 * (i + 1));
        r.fields[TrackData::cueOutMs] = c.cueOut1;
        r.fields[TrackData::cueOutMs + 9] = "2900";
        r.fields[TrackData::savedBPM] = c.bpm;
        for (int i = 0; i < 10; ++i) r.fields[TrackData::eqGain + i] = std::to_string(i - 5);
        r.fields[TrackData::applyEQ] = "1";
        r.fields[TrackData::lockBPM] = "1";
        saveTrackData(second, r);

        d.chkApplyEQ.setValue(0);
        d.chkEnableCueOut.setValue(1 - c.trigger);
        mixer->chkLockBPM2.setValue(0);
        d.loadFile(second, true);
        EXPECT_EQ(Access::cueIn(d),
                  (std::array<std::int32_t, 10>{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}));
        EXPECT_EQ(Access::cueOut(d)[0], std::stoi(c.cueOut1));
        EXPECT_EQ(Access::cueOut(d)[9], 2900);
        EXPECT_DOUBLE_EQ(d.bpm(), c.nBPM);
        EXPECT_EQ(d.lblBPM.Caption(), c.shown);
        EXPECT_EQ(eqValues(d), (std::array<int, 10>{-5, -4, -3, -2, -1, 0, 1, 2, 3, 4}));
        EXPECT_EQ(d.chkApplyEQ.Value(), 1);
        EXPECT_EQ(mixer->chkLockBPM2.Value(), 1);
        EXPECT_EQ(mixer->chkLockBPM1.Value(), 0);
        // The trigger follows the cue-out point of the selected slot (1).
        EXPECT_EQ(d.chkEnableCueOut.Value(), c.trigger);
    }
}

// A hand-edited or damaged record may hold gains beyond the sliders' range: they are limited to it.
TEST_F(LoadTest, OutOfRangeGainsAreLimited) {
    TrackData r = zeroRecord();
    r.fields[TrackData::eqGain] = "40";
    r.fields[TrackData::eqGain + 1] = "-99";
    r.fields[TrackData::eqGain + 2] = "2.5";
    r.fields[TrackData::applyEQ] = "7";
    r.fields[TrackData::cueInMs] = "99999999999";
    saveTrackData(first, r);
    deck1().chkApplyEQ.setValue(0);
    deck1().loadFile(first, true);
    EXPECT_EQ(eqValues(deck1()), (std::array<int, 10>{15, -15, 2, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(deck1().chkApplyEQ.Value(), 1);
    EXPECT_EQ(Access::cueIn(deck1())[0], 2147483647);
}

// A track that does not open still counts as loaded, and everything after it stays harmless.
TEST_F(LoadTest, UnreadableTrackLoadsAsNothing) {
    frmPlayer& d = deck1();
    std::string missing = testAppFolder() + "/music/missing.mp3";
    d.loadFile(missing, true);
    EXPECT_TRUE(d.trackLoaded());
    EXPECT_EQ(d.streams().outStream(), 0);
    EXPECT_EQ(Access::trackLength(d), 0);
    EXPECT_EQ(main->lblText.Caption(), "Player 1 could not open missing.mp3 (file not found).");
    d.playPause();
    EXPECT_TRUE(d.playing());
    d.tmrScan.Tick();
    d.tmrSyncChan.Tick();
    d.sldBrakeSpeed.setValue(20);
    d.playPause();
    d.tmrBreak.Tick();
    EXPECT_FALSE(d.playing());

    // The empty path of an exhausted playlist: nothing opens, and the next load saves nothing.
    d.loadFile("", true);
    EXPECT_EQ(Access::trackPath(d), "");
    d.loadFile(first, true);
    EXPECT_EQ(trackDataFiles(), 0u);
}

// A file the deck refuses gets no record, neither when the deck leaves it nor at exit; a folder or
// a pipe named like a track is said to be no regular file.
TEST_F(LoadTest, RefusedFilesGetNoRecord) {
    frmPlayer& d = deck1();
    const std::string music = testAppFolder() + "/music/";
    std::ofstream(music + "empty.mp3");
    std::filesystem::create_directories(music + "folder.mp3");
    ASSERT_EQ(0, ::mkfifo((music + "pipe.wav").c_str(), 0644));
    const struct {
        const char* name;
        const char* said;
    } cases[] = {
        {"empty.mp3", "Player 1 could not open empty.mp3 (empty file)."},
        {"folder.mp3", "Player 1 could not open folder.mp3 (not a regular file)."},
        {"pipe.wav", "Player 1 could not open pipe.wav (not a regular file)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        d.loadFile(music + c.name, true);
        EXPECT_EQ(main->lblText.Caption(), c.said);
        EXPECT_TRUE(d.savesettings());  // as at exit
        d.loadFile(first, true);        // leaving it
        EXPECT_EQ(main->lblText.Caption(), "File loaded to player 1.");
        EXPECT_EQ(trackDataFiles(), 0u);
        d.loadFile("", true);  // the track that opened still gets its record
        EXPECT_EQ(loadTrackData(first).size(), TrackData::kFieldCount);
        std::filesystem::remove(*trackDataFilePath(first));
    }
}

// A record that is there but refused is said at the load, and moved aside, never written over,
// when the track's record is saved.
TEST_F(LoadTest, ARefusedRecordIsSaidAndKeptAside) {
    frmPlayer& d = deck1();
    const std::string dataFile = *trackDataFilePath(first);
    std::string fields;
    for (int i = 0; i < 35; ++i) fields += i ? "|0" : "1500";
    const std::string record35 = sharedDes().EncryptString(fields) + "\r\n";
    // Its own record with the length field 0: XOR into the first cipher block reaches the length
    // field of the second plain block and garbles only the unread random values.
    std::string record34 = sharedDes().EncryptString(fields.substr(0, fields.rfind('|'))) + "\r\n";
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"35 fields", record35, "35 fields"},
        {"length field 0",
         [&] {
             std::string b = record34;
             const auto l = static_cast<std::uint32_t>(fields.rfind('|'));
             for (int i = 0; i < 4; ++i) b[i] = static_cast<char>(b[i] ^ (l >> (8 * i)));
             return b;
         }(),
         "damaged"},
        {"100 KB", std::string(100 * 1024, 'z'), "larger than 64 KB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* suffix : {"", ".damaged"}) std::filesystem::remove(dataFile + suffix);
        std::ofstream(dataFile, std::ios::binary) << c.bytes;
        Access::cueIn(d).fill(700);
        d.loadFile(first, true);
        EXPECT_EQ(Access::cueIn(d), (std::array<std::int32_t, 10>{}));  // the defaults
        EXPECT_EQ(
            main->lblText.Caption(),
            "File loaded to player 1. The stored cue points, tempo and EQ of first track.wav could not be "
            "read (" +
                std::string(c.reason) + "); the file is kept as first track_wav__def__" +
                std::to_string(std::filesystem::file_size(first)) +
                ".dkmdef.damaged when the track's data is saved.");
        Access::cueIn(d)[0] = 1200;
        d.loadFile(second, true);
        EXPECT_EQ(readBytesOf(dataFile + ".damaged"), c.bytes);
        EXPECT_EQ(loadTrackData(first).at(0), "1200");
        d.loadFile("", true);
    }
}

// A device change sets the engines up again: the track stays marked loaded without streams.
TEST_F(LoadTest, EnginesSetUpAgainDropTheStreams) {
    frmPlayer& d = deck1();
    d.loadFile(first, true);
    d.butImgPitchRangeUp.onMouseDown(1, 0, 1, 1);
    EXPECT_EQ(Access::pitchRange(d), 9);
    d.initSoundA();
    d.initSoundB();
    EXPECT_TRUE(d.trackLoaded());
    EXPECT_EQ(out(1).Stream_GetLengthMs(d.streams().outStream()), 0);
    EXPECT_EQ(ana(1).Stream_GetLengthMs(d.streams().anaStream()), 0);
    EXPECT_EQ(Access::pitchRange(d), 8);
    EXPECT_EQ(d.lblPitchRange.Caption(), "8");
    d.loadFile(second, true);
    EXPECT_EQ(out(1).Stream_GetLengthMs(d.streams().outStream()), 2000);
}

// Only the playlist's rows load when dropped; anything else dragged onto the waveform is ignored.
TEST_F(LoadTest, DropsFromOtherControlsAreIgnored) {
    frmPlayer& d = deck1();
    d.loadFile(first, true);
    d.picData.onDragDrop(d.picSpec, 10, 10);
    d.picWaveForm.onDragDrop(d.lblBPM, 10, 10);
    EXPECT_EQ(Access::trackPath(d), first);
    EXPECT_EQ(trackDataFiles(), 0u);
}

// A save that fails (here: no trackdata/ folder) is said, with the load's message when the load
// is what saved.
TEST_F(LoadTest, AFailedSaveOfTrackDataIsSaid) {
    frmPlayer& d = deck1();
    d.loadFile(first, true);
    std::filesystem::remove_all(testAppFolder() + "/trackdata");
    d.loadFile(second, true);
    EXPECT_EQ(main->lblText.Caption(),
              "File loaded to player 1. The cue points, tempo and EQ of first track.wav could not be saved.");
    main->lblText.Caption("");
    d.savesettings();
    EXPECT_EQ(main->lblText.Caption(), "The cue points, tempo and EQ of second.wav could not be saved.");
    std::filesystem::create_directory(testAppFolder() + "/trackdata");
    main->lblText.Caption("");
    d.savesettings();
    EXPECT_EQ(main->lblText.Caption(), "");
}

// A track's record is saved under the name the track had at its load (its file name and size
// then): a track file cut short, written over or deleted while it is loaded keeps its cue points
// under its own name, and the file now at its path gets none of them.
TEST_F(LoadTest, TheRecordIsSavedUnderTheNameTheTrackHadAtItsLoad) {
    namespace fs = std::filesystem;
    const struct {
        const char* what;
        std::function<void(const std::string&)> change;
    } cases[] = {
        {"cut short", [](const std::string& p) { fs::resize_file(p, 0); }},
        {"written over",
         [this](const std::string& p) { fs::copy_file(second, p, fs::copy_options::overwrite_existing); }},
        {"deleted", [](const std::string& p) { fs::remove(p); }},
    };
    frmPlayer& d = deck1();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string track = writeTrack("changing.wav", {.seconds = 3});
        const std::string atLoad = *trackDataFilePath(track);
        d.loadFile(track, true);
        Access::cueIn(d)[0] = 1500;
        c.change(track);
        main->lblText.Caption("");
        EXPECT_TRUE(d.savesettings());  // as at exit
        EXPECT_EQ(main->lblText.Caption(), "");
        const StoredTrackData rec = readTrackDataFile(atLoad);
        ASSERT_EQ(rec.state, StoredTrackData::State::Record);
        EXPECT_EQ(rec.fields[TrackData::cueInMs], "1500");
        EXPECT_EQ(trackDataFiles(), 1u);
        d.loadFile("", true);
        fs::remove(atLoad);
    }
}
