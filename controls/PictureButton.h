#pragma once
// A picture button: an image that shows a pressed picture while it is held and its normal
// picture otherwise. Both are read from the application folder at the moment they are shown; a
// missing or damaged file keeps the picture shown, and the button still acts. The windows wire
// the press and the release themselves, since what a press does (and whether it shows the
// pressed picture at all) is each button's own. User-interface thread only.
#include "platform/toolkit/Image.h"

// The two picture files of one button, in the application folder.
struct ButtonPictures {
    const char* normal;
    const char* pressed;
};

// Every button picture the windows show (the build draws them into the application folder).
namespace pictures {
inline constexpr ButtonPictures kPlayPause{"\\images\\PlayPause.Bmp", "\\images\\PlayPauseOn.Bmp"};
inline constexpr ButtonPictures kCue{"\\images\\Cue.bmp", "\\images\\CueOn.bmp"};
inline constexpr ButtonPictures kCueIn{"\\images\\CueIn.bmp", "\\images\\CueInOn.bmp"};
inline constexpr ButtonPictures kCueOut{"\\images\\CueOut.bmp", "\\images\\CueOutOn.bmp"};
inline constexpr ButtonPictures kPlus{"\\images\\Plus.bmp", "\\images\\PlusOn.bmp"};
inline constexpr ButtonPictures kMinus{"\\images\\Minus.bmp", "\\images\\MinusOn.bmp"};
inline constexpr ButtonPictures kRewind{"\\images\\REW.bmp", "\\images\\REWOn.bmp"};
inline constexpr ButtonPictures kFastForward{"\\images\\FF.bmp", "\\images\\FFOn.bmp"};
inline constexpr ButtonPictures kToStart{"\\images\\REWStart.bmp", "\\images\\REWStartOn.bmp"};
inline constexpr ButtonPictures kToEnd{"\\images\\FFEnd.bmp", "\\images\\FFEndOn.bmp"};
inline constexpr ButtonPictures kTap{"\\images\\Tap.bmp", "\\images\\TapOn.bmp"};
inline constexpr ButtonPictures kReset{"\\images\\Reset.bmp", "\\images\\ResetOn.bmp"};
inline constexpr ButtonPictures kFade{"\\images\\Fade.Bmp", "\\images\\FadeOn.Bmp"};
inline constexpr ButtonPictures kSyncLeft{"\\images\\SyncLeft.Bmp", "\\images\\SyncLeftOn.Bmp"};
inline constexpr ButtonPictures kSyncRight{"\\images\\SyncRight.Bmp", "\\images\\SyncRightOn.Bmp"};
inline constexpr ButtonPictures kShiftUp{"\\images\\shift_up.bmp", "\\images\\shift_upOn.bmp"};
inline constexpr ButtonPictures kShiftDown{"\\images\\shift_down.bmp", "\\images\\shift_downOn.bmp"};
}  // namespace pictures

class PictureButton {
  public:
    PictureButton(tk::Image& image, const ButtonPictures& pictures) : m_image(image), m_pictures(pictures) {}

    void showPressed() const;
    void showNormal() const;

  private:
    tk::Image& m_image;
    ButtonPictures m_pictures;
};
