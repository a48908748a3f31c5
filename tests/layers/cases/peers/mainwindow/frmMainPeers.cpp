#include "deck/frmPlayer.h"
#include "mainwindow/frmMain.h"
