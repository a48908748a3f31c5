// Drags between controls, files dropped from the desktop, and the pop-up menu's choice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <vector>

#include "platform/toolkit/Form.h"
#include "platform/toolkit/ListView.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/PopupMenu.h"
#include "platform/toolkit/Screen.h"
#include "platform/toolkit/Simulate.h"

namespace {

// Holds the last drop a handler saw. The count starts at 0 and the coordinates at -1, so an
// untouched record is easy to spot.
struct Drop {
    tk::Control* source = nullptr;
    float x = -1, y = -1;
    int count = 0;
};

// A list in one window and a deck-like waveform frame in another.
struct TwoWindows {
    tk::Form main, deck;
    tk::ListView lv{&main};
    tk::PictureBox picData{&deck};
    tk::PictureBox picWaveForm{&picData};
    TwoWindows() {
        main.Move(0, 0, 6000, 3000);
        lv.Move(0, 0, 6000, 3000);
        lv.AddColumn("Filename", 3000);
        lv.AddItem("one.mp3");
        deck.Move(0, 0, 6000, 3000);
        picData.Move(480, 600, 3855, 855);
        // picWaveForm sits inside picData, and both are pixel-scaled, so their drop coordinates
        // come back in pixels.
        picData.setScaleMode(tk::ScaleMode::Pixels);
        picWaveForm.Move(0, 0, 1500, 855);
        picWaveForm.setScaleMode(tk::ScaleMode::Pixels);
        // The playlist starts a drag whenever the pointer moves with the left button held.
        lv.onMouseMove = [this](int button, int, float, float) {
            if (button == tk::vbLeftButton) lv.Drag();
        };
        main.Show();
        deck.Show();
        // Events are processed so both windows are shown before any simulated input.
        QApplication::processEvents();
    }
    // Presses the left button on row 1 and then moves 5 units right with it held. The move fires
    // onMouseMove, and so lv.Drag().
    void startDrag() {
        double x, y;
        tk::sim::rowPoint(lv, 1, x, y);
        tk::sim::mouseDown(lv, tk::vbLeftButton, x, y);
        tk::sim::mouseMove(lv, tk::vbLeftButton, x + 5, y);
    }
};

TEST(DragDropTest, ARowDraggedOntoTheWaveformArrivesWithSourceAndPosition) {
    TwoWindows w;
    Drop onWave, onData;
    w.picWaveForm.onDragDrop = [&](tk::Control& s, float x, float y) {
        // Each drop replaces the record and adds one to the count so far.
        onWave = {&s, x, y, onWave.count + 1};
    };
    w.picData.onDragDrop = [&](tk::Control& s, float x, float y) { onData = {&s, x, y, onData.count + 1}; };
    w.startDrag();
    EXPECT_EQ(tk::dragSource(), &w.lv);
    // The drop reaches the waveform's handler, not its frame's, and it ends the drag, which clears
    // dragSource.
    tk::sim::dragDrop(w.picWaveForm, 30, 20);
    EXPECT_EQ(onWave.count, 1);
    EXPECT_EQ(onWave.source, &w.lv);
    EXPECT_FLOAT_EQ(onWave.x, 30);
    EXPECT_FLOAT_EQ(onWave.y, 20);
    EXPECT_EQ(onData.count, 0);
    EXPECT_EQ(tk::dragSource(), nullptr);

    // A drop with no drag in progress does nothing.
    tk::sim::dragDrop(w.picWaveForm, 30, 20);
    EXPECT_EQ(onWave.count, 1);

    // Beside the waveform the frame around it takes the drop, in its own coordinates.
    w.picWaveForm.onDragDrop = nullptr;
    w.startDrag();
    tk::sim::dragDrop(w.picWaveForm, 30, 20);
    EXPECT_EQ(onData.count, 1);
    // The expected x adds the waveform's own offset inside picData to the 30 given.
    EXPECT_FLOAT_EQ(onData.x, 30 + w.picWaveForm.widget()->x());

    // A cancelled drag drops nothing.
    w.startDrag();
    // vbCancelDrag ends the drag in progress, so the drop on picData finds none.
    w.lv.Drag(tk::vbCancelDrag);
    tk::sim::dragDrop(w.picData, 5, 5);
    EXPECT_EQ(onData.count, 1);
}

TEST(DragDropTest, DropOnATwipsScaledTargetReportsTwips) {
    TwoWindows w;
    // panel is not set to pixel scale, and its handler gets twips: 4 pixels across arrive as 4
    // times TwipsPerPixelX.
    tk::PictureBox panel(&w.deck);
    panel.Move(0, 2000, 1500, 600);
    Drop got;
    panel.onDragDrop = [&](tk::Control& s, float x, float y) { got = {&s, x, y, 1}; };
    w.startDrag();
    tk::sim::dragDrop(panel, 4, 2);
    EXPECT_EQ(got.count, 1);
    EXPECT_FLOAT_EQ(got.x, 4.0f * tk::Screen::TwipsPerPixelX());
    EXPECT_FLOAT_EQ(got.y, 2.0f * tk::Screen::TwipsPerPixelY());
}

TEST(DragDropTest, FilesFromTheDesktopArriveAsUtf8PathsWithTheOfferedEffect) {
    tk::Form f;
    tk::PictureBox pFileList(&f);
    pFileList.Move(240, 200, 6000, 3000);
    f.Show();
    std::vector<std::string> files;
    int effect = -1, drops = 0;
    pFileList.onOLEDragDrop = [&](const std::vector<std::string>& fl, int& e, int, int, float, float) {
        files = fl;
        effect = e;
        ++drops;
    };
    // The second path has non-ASCII letters, which checks that names come through as UTF-8
    // unchanged.
    const std::vector<std::string> paths{"/music/My Track 01.mp3", "/music/Café Ñandú – Mix.ogg"};
    tk::sim::dropFiles(pFileList, paths, 10, 10);
    EXPECT_EQ(drops, 0);  // desktop drops are taken only when asked for

    pFileList.setOLEDropMode(tk::vbOLEDropManual);
    tk::sim::dropFiles(pFileList, paths, 10, 10);
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(files, paths);
    // With no effect argument the handler sees 7, and with vbDropEffectCopy it sees 1.
    EXPECT_EQ(effect, 7);
    tk::sim::dropFiles(pFileList, {paths[0]}, 10, 10, tk::vbDropEffectCopy);
    EXPECT_EQ(effect, 1);
    EXPECT_EQ(files.size(), 1u);

    // An in-program drag is not a file drop.
    tk::ListView lv(&f);
    lv.Drag();
    tk::sim::dragDrop(pFileList, 10, 10);
    // drops stays at 2, the two file drops, and the in-program drag still ends with dragSource
    // cleared.
    EXPECT_EQ(drops, 2);
    EXPECT_EQ(tk::dragSource(), nullptr);
}

TEST(PopupMenuTest, TheResponderChoosesAnItemAndItsClickRuns) {
    tk::PopupMenu mnuTrack;
    std::vector<std::string> ran;
    for (const char* c : {"Load In Player 1", "Load In Player 2", "-", "Shift Up", "Clear All"})
        mnuTrack.AddItem(c).onClick = [&ran, c] { ran.push_back(c); };
    // Index 4 is Clear All, and once disabled it cannot be chosen.
    mnuTrack.Item(4).Enabled = false;
    std::vector<std::string> seen;
    int answer = 0;
    // Popup calls the responder with the menu. The responder records every caption, separator
    // included, and returns the index to choose.
    tk::setPopupResponder([&](const tk::PopupMenu& m) {
        seen.clear();
        for (int i = 0; i < m.ItemCount(); ++i) seen.push_back(m.Item(i).Caption);
        return answer;
    });
    answer = mnuTrack.indexOf("Shift Up");
    // Popup returns the chosen index 3 and runs that item's onClick.
    EXPECT_EQ(mnuTrack.Popup(), 3);
    EXPECT_EQ(ran, std::vector<std::string>{"Shift Up"});
    EXPECT_EQ(seen.size(), 5u);
    for (int none : {-1, 2, 4, 9}) {  // closed, separator, disabled, outside
        answer = none;
        // Each of these answers returns -1 and runs nothing, so ran keeps its single entry.
        EXPECT_EQ(mnuTrack.Popup(), -1) << none;
    }
    EXPECT_EQ(ran.size(), 1u);
    // An empty responder is set back when the test is done.
    tk::setPopupResponder({});
    EXPECT_EQ(mnuTrack.indexOf("nothing"), -1);
}

}  // namespace
