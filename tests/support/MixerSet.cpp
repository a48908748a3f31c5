/*
 * Resets the fakes and folder per test; buildWindows hands the fakes over before Load, so the load
 * sequence already sees them.
 */
#include "support/MixerSet.h"

namespace testwin {

void MixerSet::setUp() {
    deck1Port = {};
    deck2Port = {};
    mainPort = {};
    m_app.setUp();
}

void MixerSet::tearDown() {
    mixer.reset();
    m_app.tearDown();
}

void MixerSet::buildWindows() {
    mixer = std::make_unique<frmMixer>();
    mixer->connectPeers(&deck1Port, &deck2Port, &mainPort);
    mixer->Load();
}

}  // namespace testwin
