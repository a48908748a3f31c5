// The deck's tempo feed, its tempo display and the lock lamp.
#include <filesystem>
#include <functional>

#include "TempoFixture.h"
#include "deck/BPMMod.h"
#include "foundation/modTrackData.h"
#include "platform/sound/Devices.h"

class TempoTest : public TempoDeckTest {};

namespace {
// A stored record for the track holding only its tempo.
bool storeTempo(const std::string& track, const char* bpm) {
    TrackData r;
    r.fields.fill("0");
    r.fields[TrackData::savedBPM] = bpm;
    return saveTrackData(track, r);
}
}  // namespace

TEST(FormatBPM, TwoIntegerDigitsAtLeastAndTwoDecimals) {
    EXPECT_EQ(formatBPM(128.456), "128.46");
    EXPECT_EQ(formatBPM(0), "00.00");
    EXPECT_EQ(formatBPM(5.5), "05.50");
    EXPECT_EQ(formatBPM(115.384615), "115.38");
}

TEST_F(TempoTest, AClickTrackAt120ShowsItsTempoAndBeat) {
    frmPlayer& d = deck1();
    d.loadFile(writeClickTrack("click120.wav", 120, 40), true);
    BPMMod& m = BPMMod_1a();
    ASSERT_EQ(m.library().status(), BeatgaugeLoader::Status::Loaded) << m.library().errorText();
    // The load starts a feed at once, also paused.
    EXPECT_NE(m.nBPMHandle(), 0);
    EXPECT_NE(m.nBPMDsp(), 0);
    d.playPause();
    play(20000);
    EXPECT_NEAR(d.bpm(), 120, 1.0);
    EXPECT_EQ(d.lblBPM.Caption().substr(0, 4), "120.") << d.lblBPM.Caption();
    EXPECT_EQ(d.lblBPM.Caption().size(), std::string("120.00 (1)").size());
    // The mixer's beat picture follows the counter; the lamps stay dark.
    const int beat = d.lblBPM.Caption()[8] - '0';
    ASSERT_TRUE(beat >= 1 && beat <= 4);
    EXPECT_EQ(mixer->imgBPMCirc_1a.Picture(), mixer->imgCirc[beat].Picture());
    for (tk::Image& lamp : mixer->imgBPM_1a) EXPECT_EQ(lamp.Picture(), mixer->imgBPMOff.Picture());

    // Stopping play ends the feed; the tempo stays, and the label shows it without a beat count.
    d.playPause();
    EXPECT_EQ(m.nBPMHandle(), 0);
    EXPECT_EQ(m.nBPMDsp(), 0);
    EXPECT_NEAR(d.bpm(), 120, 1.0);
    EXPECT_EQ(d.lblBPM.Caption(), formatBPM(d.bpm()));
}

// Pitched +4 % the track sounds at 124.8 BPM; nBPM holds the tempo at pitch 0 and the label
// marks the pitch.
TEST_F(TempoTest, APitchedDeckShowsTheTempoAtPitchZero) {
    frmPlayer& d = deck1();
    d.loadFile(writeClickTrack("click125.wav", 125, 40), true);
    d.sldPitch.setValue(50);  // 50 % of the 8 % range
    ASSERT_EQ(d.lblPitch.Caption(), "4");
    d.playPause();
    play(20000);
    EXPECT_NEAR(d.bpm(), 125, 1.5);
    EXPECT_EQ(d.lblBPM.Caption().substr(0, 1), "*") << d.lblBPM.Caption();
}

TEST_F(TempoTest, AFreshDetectorReadsZeroUntilItDecides) {
    frmPlayer& d = deck1();
    Access::setBpm(d, 99);
    d.loadFile(writeTrack("silence.wav", {.seconds = 10, .hz = 0}), true);
    d.tmrBPM.Tick();
    EXPECT_EQ(d.bpm(), 0);
    EXPECT_EQ(d.lblBPM.Caption(), "00.00 (0)");
}

// A track's stored tempo (no lock) stays the deck's tempo while the new detector has not decided,
// so leaving the track early saves it again rather than 0; the label shows it with the detector's
// beat count.
TEST_F(TempoTest, AStoredTempoSurvivesUntilTheDetectorDecides) {
    frmPlayer& d = deck1();
    const std::string stored = writeTrack("stored.wav", {.seconds = 10, .hz = 0}),
                      next = writeTrack("next.wav", {.seconds = 10, .hz = 0});
    ASSERT_TRUE(storeTempo(stored, "127.5"));
    d.loadFile(stored, true);
    EXPECT_EQ(d.bpm(), 127.5);
    d.playPause();
    play(400);  // silence: no decision
    EXPECT_EQ(d.lblBPM.Caption(), "127.50 (0)");
    EXPECT_EQ(d.bpm(), 127.5);
    d.loadFile(next, true);
    EXPECT_EQ(loadTrackData(stored).at(TrackData::savedBPM), "127.5");
}

// A track without a record has no tempo until its detector decides: the previous track's is not
// its own. Sync refuses as on a fresh deck, and leaving the track early stores no tempo for it. The
// same track opened again at its end keeps its own, also when its record could not be written.
TEST_F(TempoTest, ATrackWithoutARecordHasNoTempoUntilTheDetectorDecides) {
    frmPlayer& d = deck1();
    const std::string stored = writeTrack("stored122.wav", {.seconds = 10, .hz = 0}),
                      other = writeTrack("other128.wav", {.seconds = 10, .hz = 0}),
                      fresh = writeTrack("fresh.wav", {.seconds = 10, .hz = 0}),
                      after = writeTrack("after.wav", {.seconds = 10, .hz = 0});
    for (auto [path, bpm] : {std::pair{stored, "122"}, std::pair{other, "128"}})
        ASSERT_TRUE(storeTempo(path, bpm));
    deck2().loadFile(other, true);
    d.loadFile(stored, true);
    ASSERT_EQ(d.bpm(), 122);

    d.loadFile(fresh, true);
    EXPECT_EQ(d.bpm(), 0);
    EXPECT_EQ(d.lblBPM.Caption(), "00.00 (0)");
    for (auto sync : {&frmMixer::sync1to2, &frmMixer::sync2to1}) {
        main->lblText.Caption("");
        (mixer.get()->*sync)();
        EXPECT_EQ(main->lblText.Caption(), "Cannot match beats when BPM is 0.");
        EXPECT_EQ(d.sldPitch.value(), 0);
        EXPECT_EQ(deck2().sldPitch.value(), 0);
    }
    d.playPause();
    play(400);  // silence: no decision
    EXPECT_EQ(d.lblBPM.Caption(), "00.00 (0)");
    d.playPause();
    d.loadFile(after, true);
    EXPECT_EQ(loadTrackData(fresh).at(TrackData::savedBPM), "0");

    // The same track again, its record not written (no track-data folder): its tempo stays.
    Access::setBpm(d, 126.5);
    std::filesystem::rename(testAppFolder() + "/trackdata", testAppFolder() + "/trackdata.away");
    d.loadFile(after, false);
    std::filesystem::rename(testAppFolder() + "/trackdata.away", testAppFolder() + "/trackdata");
    EXPECT_EQ(d.bpm(), 126.5);

    // The playlist ran out: the empty deck has no tempo.
    d.loadFile("", true);
    EXPECT_EQ(d.bpm(), 0);
    EXPECT_EQ(d.lblBPM.Caption(), "00.00 (0)");
}

// The label shows the tempo that sync and the tap dialog use: a stored one until the detector has
// a reading, in the display's form, on a deck freshly loaded, playing, paused or pitched, and on one
// that automatic mixing loaded at the end of a track.
TEST_F(TempoTest, TheLabelShowsTheTempoSyncUses) {
    frmPlayer& d = deck1();
    const std::string stored = writeTrack("stored9454.wav", {.seconds = 6, .hz = 0}),
                      other = writeTrack("other120.wav", {.seconds = 6, .hz = 0});
    for (auto [path, bpm] : {std::pair{stored, "94.54"}, std::pair{other, "120"}})
        ASSERT_TRUE(storeTempo(path, bpm));
    d.loadFile(stored, true);
    deck2().loadFile(other, true);
    EXPECT_EQ(d.lblBPM.Caption(), "94.54 (0)");
    d.tmrBPM.Tick();
    EXPECT_EQ(d.lblBPM.Caption(), "94.54 (0)");
    // Sync computes with the same 94.54: 21.2 % below 120, beyond the range of 8.
    mixer->sync1to2();
    EXPECT_EQ(main->lblText.Caption(), "Cannot match beats: Increase pitch range on Player 1 to 22%.");
    d.playPause();
    play(200);
    EXPECT_EQ(d.lblBPM.Caption(), "94.54 (0)");
    d.playPause();
    EXPECT_EQ(d.lblBPM.Caption(), "94.54");
    d.sldPitch.setValue(10);
    d.tmrBPM.Tick();
    EXPECT_EQ(d.lblBPM.Caption(), "*94.54 (0)");
    d.sldPitch.setValue(0);

    // Automatic mixing takes the next playlist row at the end of deck 2's track.
    main->addFileToList(stored);
    if (main->lvFiles.ItemCount() == 0) GTEST_SKIP() << "the playlist takes no rows";
    d.loadFile("", true);
    mixer->chkAutoMix.setValue(1);
    deck2().playPause();
    seek(deck2(), 5990);
    deck2().tmrCueOut.Tick();
    ASSERT_EQ(Access::trackPath(deck2()), stored);
    EXPECT_EQ(deck2().bpm(), 94.54);
    EXPECT_EQ(deck2().lblBPM.Caption(), "94.54 (0)");
    deck2().tmrBPM.Tick();
    EXPECT_EQ(deck2().lblBPM.Caption(), "94.54 (0)");
}

// A fast scan jumps through the track: a detector that hears it decides on the jumps (about 108 or
// 185 BPM for this 122 BPM track), not on the music. While fast forward or rewind is held or the
// waveform is dragged, the detector is not fed: the tempo, the label and the stored tempo stay;
// once the scan ends a fresh detector listens.
TEST_F(TempoTest, ATempoHeardDuringAFastScanIsNeitherShownNorStored) {
    frmPlayer& d = deck1();
    const std::string clicks = writeClickTrack("scan122.wav", 122, 150);
    ASSERT_TRUE(storeTempo(clicks, "122"));
    BPMMod& m = BPMMod_1a();
    struct Scan {
        const char* what;
        tk::Control* button;  // nullptr: the waveform
        int from;
    };
    for (Scan sc : {Scan{"fast forward", &d.butImgFF, 2000}, Scan{"rewind", &d.butImgRew, 148000},
                    Scan{"waveform drag", nullptr, 60000}}) {
        SCOPED_TRACE(sc.what);
        // A fresh detector, playing.
        d.loadFile(clicks, true);
        d.playPause();
        seek(d, sc.from);
        tk::Control& held = sc.button ? *sc.button : d.picWaveForm;
        press(held);
        EXPECT_EQ(m.nBPMHandle(), 0);
        // 7.5 s of scanning: 25 ms of sound and one step of the scan each time, the tempo read
        // every 20 ms; a drag holds the picture while the track plays on.
        for (int i = 0; i < 300; ++i) {
            snd::manualDevice(0).render(1102);
            d.tmrScan.Tick();
            d.tmrBPM.Tick();
            ASSERT_EQ(d.bpm(), 122) << i;
            ASSERT_EQ(d.lblBPM.Caption(), "122.00") << i;
        }
        release(held);
        EXPECT_NE(m.nBPMHandle(), 0);
        d.tmrBPM.Tick();
        EXPECT_EQ(d.lblBPM.Caption(), "122.00 (0)");
        d.loadFile(writeTrack("after.wav", {.seconds = 2, .hz = 0}), true);
        EXPECT_EQ(loadTrackData(clicks).at(TrackData::savedBPM), "122");
    }
}

// Without a feed a tick has nothing to show: the timer rests until a feed starts. A deck that does
// not play feeds its detector nothing: once a tick has shown the reading, the timer rests until
// something can change what a tick shows. A playing deck's ticks go on.
TEST_F(TempoTest, TheTempoTimerRestsWhileATickCanShowNothingNew) {
    frmPlayer& d = deck1();
    d.tmrBPM.Tick();
    EXPECT_FALSE(d.tmrBPM.isRunning());
    // The load's pitch handler starts one.
    d.loadFile(writeTrack("feed.wav", {.seconds = 10, .hz = 0}), true);
    EXPECT_TRUE(d.tmrBPM.isRunning());
    auto showThenRest = [&](const std::string& caption) {
        for (int i = 0; i < 3 && d.tmrBPM.isRunning(); ++i) d.tmrBPM.Tick();
        EXPECT_EQ(d.lblBPM.Caption(), caption);
        EXPECT_FALSE(d.tmrBPM.isRunning());
    };
    showThenRest("00.00 (0)");
    struct Wake {
        const char* name;
        std::function<void()> act;
        const char* caption;
    };
    const Wake wakes[] = {
        {"estimate box", [&] { d.chkEstimateBPM.setValue(0); }, nullptr},
        {"estimate box back", [&] { d.chkEstimateBPM.setValue(1); }, "00.00 (0)"},
        // While the lamp flashes the tempo stands; once it stops, the display reads again (and the
        // undecided detector leaves the tempo as it is).
        {"lock lamp",
         [&] {
             Access::setBpm(d, 128);
             mixer->chkLockBPM1.setValue(1);
             ASSERT_TRUE(d.tmrFlashLock.Enabled());
             d.tmrBPM.Tick();
             mixer->chkLockBPM1.setValue(0);
         },
         "128.00 (0)"},
        {"pitch", [&] { d.sldPitch.setValue(10); }, "*128.00 (0)"},
    };
    for (const Wake& w : wakes) {
        SCOPED_TRACE(w.name);
        w.act();
        EXPECT_TRUE(d.tmrBPM.isRunning());
        if (w.caption) showThenRest(w.caption);
    }
    d.playPause();
    EXPECT_TRUE(d.tmrBPM.isRunning());
    for (int i = 0; i < 3; ++i) d.tmrBPM.Tick();
    EXPECT_TRUE(d.tmrBPM.isRunning());
    d.stopBpmDsp();
    d.tmrBPM.Tick();
    EXPECT_FALSE(d.tmrBPM.isRunning());
}

TEST_F(TempoTest, LockOrNoEstimateFreezesTheTempo) {
    frmPlayer& d = deck1();
    d.loadFile(writeTrack("frozen.wav", {.seconds = 10, .hz = 0}), true);
    Access::setBpm(d, 128);
    d.lblBPM.Caption("128.00");

    d.chkEstimateBPM.setValue(0);
    d.tmrBPM.Tick();
    EXPECT_EQ(d.bpm(), 128);
    EXPECT_EQ(d.lblBPM.Caption(), "128.00");
    // The feed goes on; the next play start makes none, a pitch change does.
    EXPECT_NE(BPMMod_1a().nBPMHandle(), 0);
    d.chkEstimateBPM.setValue(1);

    d.tmrFlashLock.setEnabled(true);
    d.imgLockOn.setVisible(false);
    d.tmrBPM.Tick();
    EXPECT_EQ(d.bpm(), 128);
    d.tmrFlashLock.Tick();
    EXPECT_TRUE(d.imgLockOn.Visible());
    d.tmrFlashLock.Tick();
    EXPECT_FALSE(d.imgLockOn.Visible());

    // With the lock box ticked a stop keeps the label.
    mixer->chkLockBPM1.setValue(1);
    d.sldPitch.setValue(10);
    EXPECT_EQ(d.lblBPM.Caption(), "128.00");
    d.tmrBPM.Tick();
    EXPECT_EQ(d.bpm(), 128);
}

// Deck 2's feed runs on its own analysis engine and its own library copy.
TEST_F(TempoTest, EachDeckHasItsOwnDetector) {
    deck1().loadFile(writeTrack("one.wav", {.seconds = 5}), true);
    deck2().loadFile(writeTrack("two.wav", {.seconds = 5}), true);
    EXPECT_NE(BPMMod_1a().nBPMHandle(), 0);
    EXPECT_NE(BPMMod_2a().nBPMHandle(), 0);
    EXPECT_NE(&BPMMod_1a().library(), &BPMMod_2a().library());
    deck2().stopBpmDsp();
    EXPECT_EQ(BPMMod_2a().nBPMHandle(), 0);
    EXPECT_NE(BPMMod_1a().nBPMHandle(), 0);
}
