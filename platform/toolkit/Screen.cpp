/*
 * Answers screen queries from file-level state. Twips-per-pixel and screen-size overrides fall
 * back to the primary screen when they are 0. The active-form pointer is stored by setActiveForm
 * and returned by ActiveForm as it is.
 */
#include "platform/toolkit/Screen.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include "platform/toolkit/Form.h"
#include "platform/toolkit/Round.h"

namespace tk {
namespace {
int gTppX = 0, gTppY = 0;
int gScreenW = 0, gScreenH = 0;
Form* gActive = nullptr;

int factor(bool horizontal) {
    QScreen* s = QGuiApplication::primaryScreen();
    double dpi = 96.0;
    if (s) dpi = horizontal ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY();
    if (dpi <= 0) dpi = 96.0;
    // 1440 twips per inch over logical DPI, rounded: 96 gives 15 and 120 gives 12; a DPI of 2880
    // or more rounds to 0, which is replaced by 15.
    int f = R(1440.0 / dpi);
    return f > 0 ? f : 15;
}

QSize screenPixels() {
    if (gScreenW > 0 && gScreenH > 0) return QSize(gScreenW, gScreenH);
    QScreen* s = QGuiApplication::primaryScreen();
    // Without a primary screen, 1024 by 768 pixels are assumed, which at 15 twips per pixel gives
    // 15360 by 11520 twips.
    return s ? s->geometry().size() : QSize(1024, 768);
}
}  // namespace

int Screen::TwipsPerPixelX() {
    return gTppX > 0 ? gTppX : factor(true);
}
int Screen::TwipsPerPixelY() {
    return gTppY > 0 ? gTppY : factor(false);
}
int Screen::Width() {
    return screenPixels().width() * TwipsPerPixelX();
}
int Screen::Height() {
    return screenPixels().height() * TwipsPerPixelY();
}
int Screen::toPixelsX(double twips) {
    return R(twips / TwipsPerPixelX());
}
int Screen::toPixelsY(double twips) {
    return R(twips / TwipsPerPixelY());
}

Form* Screen::ActiveForm() {
    return gActive;
}
void Screen::setActiveForm(Form* f) {
    gActive = f;
}

void Screen::overrideTwipsPerPixel(int x, int y) {
    gTppX = x;
    gTppY = y;
}
void Screen::overrideSizePixels(int width, int height) {
    gScreenW = width;
    gScreenH = height;
}

}  // namespace tk
