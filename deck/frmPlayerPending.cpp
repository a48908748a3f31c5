// Deck operations that the load, the transport and the timers already call, whose work arrives with
// the deck's cue points, waveform, displays, tempo feed and effects rack. Until then each does
// nothing.
#include "deck/frmPlayer.h"

