#pragma once
// The four windows started as the program starts them, on the manual sound backend: deck 1 plays
// to the first device, deck 2 to the second and the monitor to the third; both analysis engines
// sit on the first. Each deck is loaded with its own tone (deck 1 440 Hz, deck 2 1000 Hz, amplitude
// 0.5), paused. The level meters' timer is switched off once built: tests tick it themselves.
#include <cstdint>
#include <string>
#include <vector>

#include "support/WindowSet.h"

namespace mixing {

inline constexpr double kToneAmp = 0.5;
inline constexpr double kFreq1 = 440;
inline constexpr double kFreq2 = 1000;

class MixingTest : public testwin::WindowSetTest {
  protected:
    void SetUp() override;

    // What the device plays once a change has reached it (the engine takes up a change within a
    // block or two).
    static std::vector<int16_t> settled(int device);
    // The output volume (0..255) at which each deck is heard on its device now.
    static double heard1();
    static double heard2();

    // A press and release on a picture, as the mouse gives them.
    static void press(tk::Control& c, int button = tk::vbLeftButton);
    static void release(tk::Control& c, int button = tk::vbLeftButton);

    // Whether the image shows the picture file of the "images" folder.
    bool shows(const tk::Image& img, const std::string& file) const;

    std::string status() const;

    bool levelsTimerAtBuild = false;
};

}  // namespace mixing
