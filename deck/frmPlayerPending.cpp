// Deck operations that the load, the transport and the timers already call, whose work arrives with
// the deck's cue points, waveform, displays, tempo feed and effects rack. Until then each does
// nothing.
#include "deck/frmPlayer.h"

// Cue points.
void frmPlayer::cueUp() {}
void frmPlayer::placeCueMarkers() {}

// Waveform.
void frmPlayer::loadWaveForm() {}
void frmPlayer::tmrWaveForm_Timer() {}
void frmPlayer::tmrWaveUpdate_Timer() {}

// Position bar, time labels and spectrum.
void frmPlayer::tmrPosition_Timer() {}
void frmPlayer::tmrSpec_Timer() {}

// Tempo feed, tempo display and lock lamp.
void frmPlayer::setBpmDsp() {}
void frmPlayer::stopBpmDsp() {}
void frmPlayer::tmrBPM_Timer() {}
void frmPlayer::tmrFlashLock_Timer() {}

// Effects rack.
void frmPlayer::initFX() {}
void frmPlayer::disposeFX() {}
void frmPlayer::setEQ() {}
void frmPlayer::updateFlanger() {}
void frmPlayer::updateDelay() {}
void frmPlayer::updateReverb() {}
void frmPlayer::loadPicConts() {}
