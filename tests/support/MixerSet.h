#pragma once
// The mixer built for a test of it alone, offscreen on the manual backend in a temporary
// application folder (support/TestApp.h), handed fakes of the decks' and the main window's ports
// (support/FakePorts.h), which write down what the mixer asks of them. No start-up recorders: the
// program's end would end the test program, so a test that reaches it fails.
#include <memory>

#include "mixer/frmMixer.h"
#include "support/FakePorts.h"
#include "support/TestApp.h"

namespace testwin {

class MixerSet {
  public:
    void setUp();
    void tearDown();

    // Builds the mixer, hands it the fakes and runs its load sequence.
    void buildWindows();

    FakeDeck deck1Port;
    FakeDeck deck2Port;
    FakeMain mainPort;
    std::unique_ptr<frmMixer> mixer;

  private:
    TestApp m_app{Folder::PerTest};
};

class MixerAloneTest : public WindowTestOn<MixerSet> {};

}  // namespace testwin
