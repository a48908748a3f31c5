#pragma once
// The screen as the windows see it: twips per pixel (1440 / logical DPI, 15 at 96 DPI), its size in
// twips, conversions, and the active window. Tests may pin the factors or the size.
//
//   int px = tk::Screen::toPixelsX(855);          // 57 at 15 twips per pixel
//   int tw = px * tk::Screen::TwipsPerPixelX();
namespace tk {

class Form;

class Screen {
  public:
    static int TwipsPerPixelX();
    static int TwipsPerPixelY();
    // Screen size in twips.
    static int Width();
    static int Height();

    // Twips to pixels (R of the quotient) and back.
    static int toPixelsX(double twips);
    static int toPixelsY(double twips);
    static double toTwipsX(double pixels) { return pixels * TwipsPerPixelX(); }
    static double toTwipsY(double pixels) { return pixels * TwipsPerPixelY(); }

    // The window that last became active or took a mouse press.
    static Form* ActiveForm();
    static void setActiveForm(Form* f);

    // Test hooks: 0 returns to the real screen's values.
    static void overrideTwipsPerPixel(int x, int y);
    static void overrideSizePixels(int width, int height);
};

}  // namespace tk
