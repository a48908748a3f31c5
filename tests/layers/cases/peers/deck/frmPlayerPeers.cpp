#include <queue>

#include "deck/frmPlayer.h"
#include "mixer/frmMixer.h"
