/*
 * Paints the pictures compiled into the program and saves each one as a PNG. Shared helpers do
 * most of the work. faderCap and railSlot make every slider thumb and rail at the sizes listed in
 * writeWindowPictures. emblem feeds both the logo and the splash, led draws the beat lights and
 * lamps, and brushedPlate gives the three backgrounds their streaked metal. writeWindowPictures
 * builds every image while filling its table, then writes them in order and joins the results with
 * &=.
 */
#include "WindowPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <vector>

#include "ButtonPictures.h"
#include "Look.h"
#include "PictureFile.h"

namespace deckmora::assets {
namespace {

using namespace look;

// A fader cap: aluminium with grip grooves across the travel and a cyan index line.
QImage faderCap(int w, int h, bool vertical) {
    QImage img = canvas(w, h, kEdge);
    QPainter p(&img);
    // The gradient runs along the travel axis, vertically for a vertical cap, and fills inside the
    // 1-pixel frame.
    QLinearGradient g(0, 0, vertical ? 0 : w, vertical ? h : 0);
    g.setColorAt(0, QColor(0xee, 0xf0, 0xf3));
    g.setColorAt(0.45, QColor(0xc4, 0xc9, 0xcf));
    g.setColorAt(0.55, QColor(0xb0, 0xb6, 0xbe));
    g.setColorAt(1, QColor(0x8a, 0x90, 0x98));
    p.fillRect(QRect(1, 1, w - 2, h - 2), g);
    const int len = vertical ? h : w;
    const int mid = len / 2;
    // Groove pairs, dark then light, every 3 pixels from 2 while the pair stays inside the frame.
    // Grooves within 1 of the middle are skipped to leave room for the index line. For length 16
    // the middle is 8, so grooves sit at 2, 5 and 11.
    for (int k = 2; k + 1 < len - 1; k += 3) {
        if (std::abs(k - mid) <= 1) continue;
        p.setPen(QColor(0x6e, 0x74, 0x7c));
        if (vertical)
            p.drawLine(2, k, w - 3, k);
        else
            p.drawLine(k, 2, k, h - 3);
        p.setPen(QColor(0xf4, 0xf6, 0xf8));
        if (vertical)
            p.drawLine(2, k + 1, w - 3, k + 1);
        else
            p.drawLine(k + 1, 2, k + 1, h - 3);
    }
    p.setPen(kCyan);
    if (vertical)
        p.drawLine(1, mid, w - 2, mid);
    else
        p.drawLine(mid, 1, mid, h - 2);
    p.setPen(kEdge);
    p.setBrush(Qt::NoBrush);
    // Without anti-aliasing, a rect of w − 1 by h − 1 lands on the outermost pixel ring.
    p.drawRect(0, 0, w - 1, h - 1);
    return img;
}

// A sunk slot the cap runs in: dark rim above and left, light lip below and right.
QImage railSlot(int w, int h) {
    QImage img = canvas(w, h, QColor(0x05, 0x05, 0x06));
    QPainter p(&img);
    p.setPen(kEdge);
    p.drawLine(0, 0, w - 1, 0);
    p.drawLine(0, 0, 0, h - 1);
    p.setPen(QColor(0x5a, 0x5f, 0x68));
    p.drawLine(1, h - 1, w - 1, h - 1);
    p.drawLine(w - 1, 1, w - 1, h - 1);
    return img;
}

QImage knobFace() {
    // 40 x 40 on the knob's own &H404040; the value dot runs on a circle of radius 10 around
    // (19.5, 20), so the cap stays dark there for the light dot to read.
    QImage img = canvas(40, 40, QColor(0x40, 0x40, 0x40));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(19.5, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1a, 0x1b, 0x1e));
    // Back to front: a shadow disc 0.6 lower, the skirt, 30 ticks every 12° between radii 15.4 and
    // 17.6, the cap with its light spot up and left, then a highlight arc from 70° to 150°.
    p.drawEllipse(c + QPointF(0, 0.6), 19.2, 19.2);
    QLinearGradient skirt(0, 1, 0, 39);
    skirt.setColorAt(0, QColor(0x6a, 0x6f, 0x78));
    skirt.setColorAt(1, QColor(0x1c, 0x1e, 0x22));
    p.setBrush(skirt);
    p.setPen(QPen(kEdge, 1));
    p.drawEllipse(c, 18.3, 18.3);
    p.setPen(QPen(QColor(0x22, 0x24, 0x28), 1));
    for (int a = 0; a < 360; a += 12) {
        const double r = a * M_PI / 180;
        p.drawLine(c + QPointF(15.4 * std::cos(r), 15.4 * std::sin(r)),
                   c + QPointF(17.6 * std::cos(r), 17.6 * std::sin(r)));
    }
    QRadialGradient cap(c + QPointF(-4, -5), 18);
    cap.setColorAt(0, QColor(0x4a, 0x4e, 0x56));
    cap.setColorAt(1, QColor(0x17, 0x19, 0x1c));
    p.setBrush(cap);
    p.setPen(QPen(kEdge, 1));
    p.drawEllipse(c, 14.6, 14.6);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 45), 1));
    p.drawArc(QRectF(c.x() - 13, c.y() - 13, 26, 26), 70 * 16, 80 * 16);
    return img;
}

QImage sliderIcon() {
    return faderCap(16, 16, true);
}

// Same layering as the caption emblem, but the grooves step by 2.2 and two highlight arcs sit on
// opposite sides. The spindle grows with r: 0.07 r + 0.6 is about 4.9 for the splash's 62.
void emblem(QPainter& p, QPointF c, double r) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0a, 0x0b, 0x0c));
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
    for (double g = r - 2; g > r * 0.42; g -= 2.2) {
        p.setPen(QPen(QColor(0x2c, 0x2f, 0x35), 0.9));
        p.drawEllipse(c, g, g);
    }
    p.setPen(QPen(QColor(255, 255, 255, 70), 1.5));
    p.drawArc(QRectF(c.x() - r + 3, c.y() - r + 3, 2 * r - 6, 2 * r - 6), 100 * 16, 55 * 16);
    p.drawArc(QRectF(c.x() - r + 3, c.y() - r + 3, 2 * r - 6, 2 * r - 6), 280 * 16, 40 * 16);
    QRadialGradient label(c, r * 0.38);
    label.setColorAt(0, kCyanHi);
    label.setColorAt(1, kCyan);
    p.setPen(Qt::NoPen);
    p.setBrush(label);
    p.drawEllipse(c, r * 0.36, r * 0.36);
    p.setBrush(kEdge);
    p.drawEllipse(c, r * 0.07 + 0.6, r * 0.07 + 0.6);
}

// The disc radius is 0.44 of the size, 22 for size 50, which leaves a 3-pixel margin.
QImage logo(int size) {
    QImage img = canvas(size, size, kGraphite);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, QColor(0x3a, 0x3e, 0x46));
    g.setColorAt(1, QColor(0x16, 0x18, 0x1b));
    p.fillRect(img.rect(), g);
    emblem(p, QPointF(size / 2.0, size / 2.0), size * 0.44);
    return img;
}

// A lit light gets a translucent halo 1.6 wider, drawn first so the body covers its middle. The
// body's radial gradient is centred up and left. Lit bodies mix the colour with white; unlit ones
// mix it with near-black at 0.62 and 0.85, so they stay dark.
void led(QPainter& p, QPointF c, double r, const QColor& colour, bool lit) {
    p.setPen(Qt::NoPen);
    if (lit) {
        p.setBrush(QColor(colour.red(), colour.green(), colour.blue(), 80));
        p.drawEllipse(c, r + 1.6, r + 1.6);
    }
    QRadialGradient g(c + QPointF(-r * 0.3, -r * 0.35), r * 1.3);
    g.setColorAt(0, lit ? mix(colour, Qt::white, 0.6) : mix(colour, QColor(0x10, 0x10, 0x12), 0.62));
    g.setColorAt(1, lit ? colour : mix(colour, QColor(0x10, 0x10, 0x12), 0.85));
    p.setBrush(g);
    p.setPen(QPen(kEdge, 1));
    p.drawEllipse(c, r, r);
}

// The mixer's beat position: four lights in a row, the one of the current beat lit (beat 1 amber).
QImage beatCircles(int lit) {
    QImage img = canvas(68, 18, QColor(0x1b, 0x1d, 0x21));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Centres at x 7.5, 23.5, 39.5 and 55.5. Light i is lit when lit equals i + 1, so 0 leaves all
    // four dark.
    for (int i = 0; i < 4; ++i)
        led(p, QPointF(7.5 + 16 * i, 7.5), 5.5, i == 0 ? kAmber : kCyan, lit == i + 1);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(0x3a, 0x3e, 0x46));
    for (int i = 0; i < 4; ++i) p.drawLine(3 + 16 * i, 16, 12 + 16 * i, 16);
    return img;
}

QImage lamp(int size, const QColor& colour, bool lit, const QColor& behind) {
    QImage img = canvas(size, size, behind);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The radius is size / 2 − 2, which is 5.5 for size 15, so even the halo at 7.1 stays inside
    // the picture.
    led(p, QPointF(size / 2.0, size / 2.0), size / 2.0 - 2, colour, lit);
    return img;
}

QImage levelBackground() {
    // 80 x 142, four full-width bands; the meter masks it from the top down to the level.
    QImage img = canvas(80, 142, QColor(3, 241, 238));
    QPainter p(&img);
    // Bands fill rows 0–18, 19–39 and 40–66; rows 67–141 keep the canvas colour.
    p.fillRect(QRect(0, 0, 80, 19), QColor(224, 23, 42));
    p.fillRect(QRect(0, 19, 80, 21), QColor(203, 3, 205));
    p.fillRect(QRect(0, 40, 80, 27), QColor(10, 111, 235));
    return img;
}

QImage brushedPlate(int w, int h, const QColor& top, const QColor& bottom) {
    QImage img = canvas(w, h, top);
    for (int y = 0; y < h; ++y) {
        // Each row's base colour blends from top to bottom by y / (h − 1); a one-row plate takes
        // top, which avoids dividing by zero.
        const QColor c = mix(top, bottom, h > 1 ? double(y) / (h - 1) : 0);
        for (int x = 0; x < w; ++x) {
            // The brushed value is added equally to red, green and blue and clamped to 0–255. Its
            // arguments change with every row but only every 37 and 53 columns.
            const int d = brushed(y * 7 + x / 37, x / 53);
            img.setPixel(x, y,
                         qRgb(std::clamp(c.red() + d, 0, 255), std::clamp(c.green() + d, 0, 255),
                              std::clamp(c.blue() + d, 0, 255)));
        }
    }
    return img;
}

QImage splash() {
    QImage img = brushedPlate(455, 186, QColor(0x34, 0x37, 0x3d), QColor(0x16, 0x18, 0x1b));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    emblem(p, QPointF(92, 93), 62);
    p.setFont(pixelFont(46));
    p.setPen(QColor(0xe8, 0xea, 0xee));
    p.drawText(QRectF(170, 44, 280, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Deckmora"));
    p.setPen(kCyan);
    p.drawLine(QPointF(172, 110), QPointF(440, 110));
    p.setFont(pixelFont(13, false));
    p.setPen(QColor(0xb4, 0xba, 0xc2));
    p.drawText(QRectF(172, 116, 280, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Two-deck DJ mixing"));
    p.setPen(kEdge);
    p.setBrush(Qt::NoBrush);
    // The half-pixel rect puts the 1-pixel frame on the outermost pixels.
    p.drawRect(QRectF(0.5, 0.5, 454, 185));
    return img;
}

QImage playlistBackground() {
    QImage img = brushedPlate(993, 224, QColor(0x8a, 0x8d, 0x92), QColor(0x72, 0x76, 0x7c));
    QPainter p(&img);
    p.setPen(QColor(0x5a, 0x5e, 0x64));
    p.drawLine(0, 223, 992, 223);
    return img;
}

QImage mixerBackground() {
    // The mixer's own plate: aluminium like the decks' grey, so its black captions read.
    QImage img = brushedPlate(274, 457, QColor(0xd4, 0xd7, 0xdb), QColor(0xb8, 0xbc, 0xc2));
    QPainter p(&img);
    p.setPen(QColor(0x9a, 0x9f, 0xa7));
    // A dark line with a light one just below it, across the plate between x 16 and 257.
    p.drawLine(16, 242, 257, 242);
    p.setPen(QColor(0xee, 0xf0, 0xf2));
    p.drawLine(16, 243, 257, 243);
    return img;
}

QImage plainButton(int w, int h, const QString& text, const QColor& accent, const QColor& behind) {
    return pad(PadLayout{w, h, Mark::Text, text, accent, behind}, false);
}

}  // namespace

bool writeWindowPictures(const std::string& folder) {
    struct Entry {
        const char* name;
        QImage image;
    };
    // Every image is built here, before any file is written.
    const std::vector<Entry> entries = {
        {"slider_icon.png", sliderIcon()},
        {"knob_face.png", knobFace()},
        {"frame_logo.png", logo(50)},
        {"app_icon.png", logo(32)},
        {"pitch_thumb.png", faderCap(31, 15, true)},
        {"pitch_rail.png", railSlot(6, 216)},
        {"eq_thumb.png", faderCap(15, 9, true)},
        {"eq_rail.png", railSlot(4, 80)},
        {"speed_thumb.png", faderCap(11, 17, false)},
        {"speed_rail.png", railSlot(110, 5)},
        {"fader_thumb.png", faderCap(31, 16, true)},
        {"fader_rail.png", railSlot(6, 147)},
        {"xfader_thumb.png", faderCap(16, 31, false)},
        {"xfader_rail.png", railSlot(134, 6)},
        {"beat_0.png", beatCircles(0)},
        {"beat_1.png", beatCircles(1)},
        {"beat_2.png", beatCircles(2)},
        {"beat_3.png", beatCircles(3)},
        {"beat_4.png", beatCircles(4)},
        {"lamp_off.png", lamp(15, kCyan, false, QColor(0x1b, 0x1d, 0x21))},
        {"lock_on.png", lamp(11, kRed, true, QColor(0, 0, 0))},
        {"level_background.png", levelBackground()},
        {"splash.png", splash()},
        {"playlist_background.png", playlistBackground()},
        {"mixer_background.png", mixerBackground()},
        {"tap_ok.png", plainButton(55, 20, "OK", kGreen, kWindow)},
        {"tap_cancel.png", plainButton(55, 20, "CANCEL", kRed, kWindow)},
        {"main_files.png", plainButton(55, 20, "FILES", kCyan, kWindow)},
        {"main_devices.png", plainButton(55, 20, "DEVICES", kCyan, kWindow)},
        {"main_search.png", plainButton(55, 20, "SEARCH", kCyan, kWindow)},
        {"main_exit.png", plainButton(55, 20, "EXIT", kRed, kWindow)},
    };
    bool ok = true;
    // &= runs every write even after a failure; the result is false if any write failed.
    for (const Entry& e : entries) ok &= writePng(e.image, folder + "/" + e.name);
    return ok;
}

}  // namespace deckmora::assets
