#pragma once
// The build of a deck's waveform picture: the track played silently on the shared scan engine at
// 3.5 times its speed, its levels sampled onto the picture as two traces (left above the middle
// line, right below), over a grid with a time label every 5 seconds. The picture is 50 ms a pixel;
// a track too long for the widest picture doubles that until it fits. User-interface thread only.
#include <cstdint>
#include <string>

namespace tk {
class PictureBox;
}

class WaveBuild {
  public:
    explicit WaveBuild(tk::PictureBox& picture) : pic(picture) {}

    // Opens path on the scan engine for a new build (the previous scan stream closed): silent,
    // paused, at the scan's speed.
    void open(const std::string& path);
    // Lays the picture out for the scan stream's length: its width and scale, the grid and the
    // time labels, the traces back at the left edge.
    void layout();
    // The scan plays on from where it stands.
    void play();
    // One sample of the scan drawn on the picture. False once the scan has passed the picture's
    // end; a late sample takes the scan back to the last point drawn, so the traces have no gap.
    bool step();
    // The scan stream's length is no longer the one laid out (a long MP3's estimate was replaced):
    // the scan is paused and back at its start, for a new layout. True when it was.
    bool rewindForNewLength();
    // Whether the scan stream's length is final.
    bool lengthKnown() const;
    double msPerPixel() const { return msPerPx; }

  private:
    tk::PictureBox& pic;
    std::int32_t stream = 0;  // the waveform's stream on the scan engine
    std::int32_t channel = 0;
    std::int32_t laidOutMs = 0;  // the length the picture was laid out for
    double msPerPx = 50;
    double lastLeftX = 0, lastLeftY = 0, lastRightX = 0, lastRightY = 0;
    std::int32_t lastScanMs = 0;  // kept from track to track
};
