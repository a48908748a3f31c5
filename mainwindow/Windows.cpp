/*
 * The pointer lives in a function-local static, so it exists before any window does.
 */
#include "mainwindow/Windows.h"

frmMain*& mainWindow() {
    static frmMain* window = nullptr;
    return window;
}
