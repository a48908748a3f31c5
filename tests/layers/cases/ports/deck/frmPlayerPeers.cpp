#include <queue>
#include "deck/frmPlayer.h"
#include "mixer/MixerPort.h"
#include "mainwindow/MainPort.h"
