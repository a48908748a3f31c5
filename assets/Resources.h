// Pictures stored with the windows and controls, compiled into the program (target
// deckmora_resources). Sizes in pixels; at 15 twips per pixel multiply by 15 for twips.
#pragma once

namespace deckmora::resources {

// Controls
inline constexpr const char* kSliderIcon = ":/pictures/slider_icon.png";  // 16 x 16, vexSlider default thumb
inline constexpr const char* kKnobFace = ":/pictures/knob_face.png";      // 40 x 40, KnobCtrl face
inline constexpr const char* kFrameLogo = ":/pictures/frame_logo.png";    // 50 x 50, frame's img_Logo
inline constexpr const char* kAppIcon = ":/pictures/app_icon.png";        // 32 x 32, main window icon

// Slider thumbs and rails (rail is the slot only; the slider centres it across its axis)
inline constexpr const char* kPitchThumb = ":/pictures/pitch_thumb.png";    // 31 x 15, sldPitch
inline constexpr const char* kPitchRail = ":/pictures/pitch_rail.png";      // 6 x 216 -> slider 31 x 220
inline constexpr const char* kEqThumb = ":/pictures/eq_thumb.png";          // 15 x 9, sldEQ1..10
inline constexpr const char* kEqRail = ":/pictures/eq_rail.png";            // 4 x 80 -> slider 15 x 84
inline constexpr const char* kSpeedThumb = ":/pictures/speed_thumb.png";    // 11 x 17, brake/fade speed
inline constexpr const char* kSpeedRail = ":/pictures/speed_rail.png";      // 110 x 5 -> slider 114 x 17
inline constexpr const char* kFaderThumb = ":/pictures/fader_thumb.png";    // 31 x 16, channel faders
inline constexpr const char* kFaderRail = ":/pictures/fader_rail.png";      // 6 x 147 -> slider 31 x 151
inline constexpr const char* kXFaderThumb = ":/pictures/xfader_thumb.png";  // 16 x 31, crossfader
inline constexpr const char* kXFaderRail = ":/pictures/xfader_rail.png";    // 134 x 6 -> slider 138 x 31

// Mixer beat pictures imgCirc(0..4) (68 x 18; 0 = no beat), lamps
inline constexpr const char* kBeatCirc[5] = {":/pictures/beat_0.png", ":/pictures/beat_1.png",
                                             ":/pictures/beat_2.png", ":/pictures/beat_3.png",
                                             ":/pictures/beat_4.png"};
inline constexpr const char* kLampOff = ":/pictures/lamp_off.png";  // 15 x 15, imgBPMOff
inline constexpr const char* kLockOn = ":/pictures/lock_on.png";    // 11 x 11, deck's imgLockOn

// Backgrounds
inline constexpr const char* kLevelBackground = ":/pictures/level_background.png";        // 80 x 142
inline constexpr const char* kSplash = ":/pictures/splash.png";                           // 455 x 186
inline constexpr const char* kPlaylistBackground = ":/pictures/playlist_background.png";  // 993 x 224
inline constexpr const char* kMixerBackground = ":/pictures/mixer_background.png";        // 274 x 457

// Plain click buttons (no pressed picture), 55 x 20
inline constexpr const char* kTapOk = ":/pictures/tap_ok.png";
inline constexpr const char* kTapCancel = ":/pictures/tap_cancel.png";
inline constexpr const char* kMainFiles = ":/pictures/main_files.png";
inline constexpr const char* kMainDevices = ":/pictures/main_devices.png";
inline constexpr const char* kMainSearch = ":/pictures/main_search.png";
inline constexpr const char* kMainExit = ":/pictures/main_exit.png";

}  // namespace deckmora::resources
