// The devices panel: the three lists, the monitor options, and which engines a device change
// sets up again.
#include <gtest/gtest.h>

#include <map>

#include "platform/sound/Devices.h"
#include "platform/sound/Engines.h"
#include "support/WindowSet.h"

namespace {

using snd::EngineId;

// Checks the devices panel of the main window. Each of the three device lists must hold every
// device the scan engine reports, in that engine's order, with the first entry selected, and the
// monitor options must start at no monitoring. A device change is detected by opening one stream
// on each of the six engines and then seeing which of those streams now report a length of zero;
// those engines are the ones that were set up again. Each list must restart exactly its own two
// engines, and choosing the current entry again must restart none.
class DevicesTest : public testwin::WindowSetTest {
  protected:
    // One open stream per engine; an engine set up again loses it.
    void openAStreamOnEveryEngine() {
        const std::string tone = writeTone("probe.wav", 440, 2);
        streams.clear();
        for (EngineId id : kAll) {
            // Every engine opens the same two-second tone, so any stream that later reads zero
            // length shows that its engine was torn down. A failed assert returns only from this
            // helper, so the calling test carries on with a partial map.
            streams[id] = snd::engine(id).Stream_Open(tone, 0x20130, -1, 0);
            ASSERT_NE(0, streams[id]) << static_cast<int>(id);
        }
    }
    // The engines whose stream is gone.
    std::vector<EngineId> restarted() {
        std::vector<EngineId> out;
        for (EngineId id : kAll)
            if (snd::engine(id).Stream_GetLengthMs(streams[id]) == 0) out.push_back(id);
        return out;
    }

    static constexpr EngineId kAll[] = {EngineId::Deck1Out,      EngineId::Deck2Out, EngineId::Deck1Analysis,
                                        EngineId::Deck2Analysis, EngineId::Monitor,  EngineId::Scan};
    std::map<EngineId, int> streams;
};

TEST_F(DevicesTest, ListsHoldEveryDeviceInTheEnginesOrderWithTheFirstSelected) {
    startUp();
    for (tk::ComboBox* list : {&main->cboPlayer1Device, &main->cboPlayer2Device, &main->cboMonitorDevice}) {
        ASSERT_EQ(testwin::kManualDevices, list->ListCount());
        for (int i = 0; i < list->ListCount(); ++i)
            EXPECT_EQ(snd::engine(EngineId::Scan).GetDriverName(i), list->List(i));
        EXPECT_EQ(0, list->ListIndex());
    }
    EXPECT_TRUE(main->optNoMon.Value());
    EXPECT_FALSE(main->optMonDual.Value());
    EXPECT_FALSE(main->optMonStereo.Visible());
    EXPECT_EQ("No Monitoring", main->optNoMon.Caption());
    EXPECT_EQ("Monitor Through Alternate Sound Card", main->optMonDual.Caption());
    EXPECT_EQ("Warning: Changing these settings will stop and reset all playing channels.",
              main->lblDeckWarning.Caption());
    EXPECT_EQ(3120, main->lnDevicesLeft.X1());
    EXPECT_EQ(9720, main->lnDevicesRight.X2());
}

TEST_F(DevicesTest, ADeviceChangeSetsUpExactlyThatListsEngines) {
    startUp();
    struct Row {
        tk::ComboBox* list;
        std::vector<EngineId> engines;
    } rows[] = {
        {&main->cboPlayer1Device, {EngineId::Deck1Out, EngineId::Deck1Analysis}},
        {&main->cboPlayer2Device, {EngineId::Deck2Out, EngineId::Deck2Analysis}},
        {&main->cboMonitorDevice, {EngineId::Monitor, EngineId::Scan}},
    };
    for (const Row& r : rows) {
        openAStreamOnEveryEngine();
        // Index 1 differs from the start-up selection of 0, so this is a real change. Each row
        // lists its engines in kAll order because restarted() walks kAll.
        r.list->setListIndex(1);
        EXPECT_EQ(r.engines, restarted());
        // Choosing the entry that is already selected changes nothing.
        openAStreamOnEveryEngine();
        r.list->setListIndex(1);
        EXPECT_TRUE(restarted().empty());
    }
}

TEST_F(DevicesTest, APlayingDeckKeepsPlayingWhenTheMonitorDeviceChanges) {
    startUp();
    // Deck 1 is moved to manual device 1 first so that its output can be rendered from that device
    // alone. The monitor then moves to device 2, which must leave deck 1's engines untouched.
    main->cboPlayer1Device.setListIndex(1);
    deck1().port().loadTrack(writeTone("deck1.wav", 440, 10));
    deck1().port().playPause();
    main->cboMonitorDevice.setListIndex(2);
    // The block rendered from device 1 must still carry the 440 Hz tone on channel 0 above 0.2,
    // showing that deck 1's output engine was not restarted by the monitor change.
    const auto block = snd::manualDevice(1).render(4410);
    EXPECT_GT(testwin::toneAmplitude(block, 0, 440), 0.2);
    EXPECT_TRUE(deck1().port().playing());
}

}  // namespace
