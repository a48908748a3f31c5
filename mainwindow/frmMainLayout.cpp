// The main window's layout in twips, the start values of its controls and their events.
#include <utility>

#include "assets/Resources.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Font.h"
#include "platform/toolkit/Picture.h"
#include "platform/toolkit/PropertyBag.h"

namespace {
using tk::place;

// Colours shared by the panels. kGrey is also the back colour of the main panel, the row buttons
// and the status strip.
constexpr tk::Color kGrey = 0x808080;
constexpr tk::Color kDark = 0x404040;
constexpr tk::Color kPanelText = 0xC0C0C0;

const tk::Font kTahoma{"Tahoma", 8.25, false, false, false};
const tk::Font kTahomaBold{"Tahoma", 8.25, true, false, false};
const tk::Font kNote{"Tahoma", 6.75, false, false, false};
const tk::Font kTitle{"Arial Narrow", 12, true, false, false};
const tk::Font kWarning{"Arial", 8.25, true, false, false};

// Every device list gets the same 2415 by 315 twip box and colours, so the three lists line up in
// their columns at one height.
void placeList(tk::ComboBox& c, double x, double y) {
    c.Move(x, y, 2415, 315);
    c.setBackColor(kGrey);
    c.setForeColor(0xE0E0E0);
    c.setFont(kTahoma);
}

// The option's back colour is kDark, the same as the devices panel it sits on.
void placeOption(tk::OptionButton& o, const std::string& caption, double x, double y) {
    o.Move(x, y, 2700, 255);
    o.Caption(caption);
    o.setBackColor(kDark);
    o.setForeColor(kPanelText);
    o.setFont(kTahomaBold);
}

// A bottom-row button: a picture in its own picture box, reacting to a click only.
void placeRowButton(tk::PictureBox& box, tk::Image& img, double x, double y, const char* picture) {
    // Box and image share the 825 by 300 size, so the image covers the whole box. Its click
    // handler, wired in connectEvents, receives the button's clicks.
    box.Move(x, y, 825, 300);
    box.setBackColor(kGrey);
    img.Move(0, 0, 825, 300);
    img.setPicture(tk::LoadPicture(picture));
}

}  // namespace

// Builds every control before connectEvents wires any handler, so the values set here start none
// of the window's own reactions.
void frmMain::buildWindow() {
    Move(0, 0, 15360, 4155);
    Caption("Deckmora");

    ctrl_SkinableForm.Move(0, 0);
    // The main panel takes its back colour through its property bag, with the colour widened to
    // long long.
    ctrl_PanelMain.ReadProperties(tk::PropertyBag{{"backcolor", static_cast<long long>(kGrey)}});
    ctrl_PanelMain.Move(0, 0, 15375, 4125);

    // The exit button is a picture box holding its picture directly, and its own click is wired to
    // butExit_Click.
    butExit.Move(14100, 3620, 825, 305);
    butExit.setBackColor(kGrey);
    butExit.setPicture(tk::LoadPicture(deckmora::resources::kMainExit));
    // The three row buttons start at 240, 1080 and 1950, each 825 wide, leaving gaps of 15 and 45
    // twips between them.
    placeRowButton(picSearch, butImgSearch, 1950, 3600, deckmora::resources::kMainSearch);
    placeRowButton(picDevices, butImgDevices, 1080, 3600, deckmora::resources::kMainDevices);
    placeRowButton(picFiles, butImgFiles, 240, 3600, deckmora::resources::kMainFiles);

    picText.Move(2880, 3630, 11055, 255);
    picText.setBackColor(kGrey);
    // lblText is the status line of every window, because the constructor routes status text here.
    // This start caption stays until the first status.
    place(lblText, "Deckmora 1.0", 0, 0, 11055, 255, 0xE0E0E0, kTahomaBold, tk::vbCenter);

    buildDevicesPanel();
    buildPlaylistPanel();
}

void frmMain::buildDevicesPanel() {
    // The devices panel takes the same rectangle as the playlist panel. The Files and Devices
    // buttons show one panel and hide the other.
    pDevices.Move(240, 200, 14895, 3360);
    pDevices.setBackColor(kDark);
    // Two vertical rules split the panel into three parts: the mode options on the left, the
    // players' lists in the middle and the monitor list on the right.
    lnDevicesLeft.setPoints(3120, 240, 3120, 3240);
    lnDevicesLeft.setBorderColor(kGrey);
    lnDevicesRight.setPoints(9720, 240, 9720, 3240);
    lnDevicesRight.setBorderColor(kGrey);

    place(lblPlayer1Title, "Player 1", 3960, 480, 2415, 330, kPanelText, kTitle);
    place(lblPlayer2Title, "Player 2", 6720, 480, 2415, 330, kPanelText, kTitle);
    place(lblMonitorTitle, "Monitor", 10200, 480, 2415, 330, kPanelText, kTitle);
    placeList(cboPlayer1Device, 3960, 840);
    placeList(cboPlayer2Device, 6720, 840);
    placeList(cboMonitorDevice, 10200, 840);

    placeOption(optNoMon, "No Monitoring", 360, 960);
    place(lblSingleCard, "(Single Sound Card)", 600, 1215, 2400, 195, kPanelText, kNote);
    placeOption(optMonDual, "Monitor Through Alternate Sound Card", 360, 2040);
    place(lblMultiCard, "(Multiple Sound Cards)", 600, 2295, 2400, 195, kPanelText, kNote);
    placeOption(optMonStereo, "Monitor On Left Channel, Output on Right Channel", 360, 2640);
    // The left-channel monitoring option exists but stays hidden, leaving two choices on show.
    optMonStereo.setVisible(false);
    // Selected before any click handler is wired, so mixerAdjustMixMode does not run here.
    optNoMon.setValue(true);

    place(
        lblMultiSoundCardHelp,
        "Each player can send output to a different audio device for use with an external mixer. If an "
        "external mixer is used, headphone monitoring can be performed using the external mixing consoles "
        "monitoring functions. If no external mixer is used, assign both players to one audio output device, "
        "and assign the other output device to the monitor.",
        3960, 1320, 5640, 1200, kPanelText, kTahoma);
    place(lblDeckWarning, "Warning: Changing these settings will stop and reset all playing channels.", 3960,
          2520, 5175, 435, 0xFFFFFF, kWarning);
    place(lblMonitorWarning, "Warning: Changing these settings will stop and reset all playing channels.",
          10200, 2520, 4455, 435, 0xFFFFFF, kWarning);
}

void frmMain::buildPlaylistPanel() {
    pFileList.Move(240, 200, 14895, 3360);
    pFileList.setBackColor(kGrey);
    pFileList.setScaleMode(tk::ScaleMode::Pixels);
    pFileList.setPicture(tk::LoadPicture(deckmora::resources::kPlaylistBackground));
    drvCombo.Move(0, 0, 2415, 315);
    drvCombo.setBackColor(kDark);
    drvCombo.setForeColor(0xFFFFFF);
    dirFiles.Move(-10, 360, 2490, 3030);
    dirFiles.setBackColor(kDark);
    dirFiles.setForeColor(0xFFFFFF);

    lvFiles.Move(2460, -10, 11250, 3360);
    lvFiles.setCheckboxes(true);
    lvFiles.setBackColor(kDark);
    lvFiles.setForeColor(0xFFFFFF);
    lvFiles.setFont(kTahoma);
    lvFiles.setToolTipText("Drag and drop files onto a players waveform display");
    // Column order fixes each column's index. Path is sixth and has width 0, so it is kept but not
    // seen, and Time comes last.
    const std::pair<const char*, double> columns[] = {{"Filename", 3800}, {"Artist", 1800}, {"Genre", 900},
                                                      {"BPM", 860},       {"Notes", 2700},  {"Path", 0},
                                                      {"Time", 860}};
    for (const auto& [text, width] : columns) lvFiles.AddColumn(text, width);
    butImgShiftUp.Move(13850, 1320, 825, 300);
    butImgShiftDown.Move(13850, 1680, 825, 300);
    place(lblSettings, "settings", 13920, 2520, 900, 195, 0xE0E0E0, kNote);
    // The settings link is hidden, so a click cannot reach lblSettings_Click.
    lblSettings.setVisible(false);
    place(lblRip, "rip cd", 13920, 2760, 900, 195, 0xE0E0E0, kNote);
    place(lblHelp, "online help", 13920, 3000, 900, 195, 0xE0E0E0, kNote);
}

// Runs after buildWindow in the constructor. Both timers were made disabled, and Form_Load enables
// tmrLoad at its end.
void frmMain::connectEvents() {
    tmrLoad.onTimer = [this] { tmrLoad_Timer(); };
    tmrLengths.onTimer = [this] { tmrLengths_Timer(); };
    butImgFiles.onClick = [this] { butImgFiles_Click(); };
    butImgDevices.onClick = [this] { butImgDevices_Click(); };
    butImgSearch.onClick = [this] { butImgSearch_Click(); };
    butExit.onClick = [this] { butExit_Click(); };
    cboPlayer1Device.onChange = [this] { cboPlayer1Device_Click(); };
    cboPlayer2Device.onChange = [this] { cboPlayer2Device_Click(); };
    cboMonitorDevice.onChange = [this] { cboMonitorDevice_Click(); };
    optNoMon.onClick = [this] { optNoMon_Click(); };
    optMonDual.onClick = [this] { optMonDual_Click(); };
    optMonStereo.onClick = [this] { optMonStereo_Click(); };
}
