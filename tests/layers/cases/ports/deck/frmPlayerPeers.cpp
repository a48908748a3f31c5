#include <queue>

#include "deck/frmPlayer.h"
#include "mainwindow/MainPort.h"
#include "mixer/MixerPort.h"
