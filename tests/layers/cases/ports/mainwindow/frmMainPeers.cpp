#include "deck/DeckPort.h"
#include "mainwindow/frmMain.h"
