#pragma once
// The program's main window, for the main window's own modules and dialogs (the skin, the search
// dialog). The window enters itself when it is made and leaves when it goes. The other windows
// never reach it here: they ask its port (mainwindow/MainPort.h), which the start-up hands them.
class frmMain;

// The main window, or nullptr while there is none.
frmMain*& mainWindow();

inline frmMain& frmMainWnd() {
    return *mainWindow();
}
