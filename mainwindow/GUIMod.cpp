#include "mainwindow/GUIMod.h"

#include "mainwindow/Windows.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/AppFolder.h"

// skinAllWindows dresses the other windows too, so it lives in frmMainPeers.cpp.

std::string skinFolder() {
    return tk::appFolder() + "/Skins/Deco";
}

void skinMainWindow() {
    frmMainWnd().ctrl_SkinableForm.LoadSkin(frmMainWnd());
}
