// The picture buttons' normal and pressed pictures of the "images" folder, and the drawing of a
// button pad that the pictures stored with the windows share.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <string>

namespace deckmora::assets {

enum class Mark {
    PlayPause,
    Rewind,
    FastForward,
    ToStart,
    ToEnd,
    Plus,
    Minus,
    Up,
    Down,
    SyncLeft,
    SyncRight,
    Text
};

struct PadLayout {
    int w, h;
    Mark mark;
    QString text;   // for Mark::Text, and a small title above the text on tall pads ("CUE|IN")
    QColor accent;  // colour of the mark and the light when pressed
    QColor behind;  // what the pad sits on, seen at its rounded corners
};

// A graphite pad with its mark; pressed pads are sunk by a pixel, their mark and light lit.
QImage pad(const PadLayout& layout, bool pressed);

// Writes every button picture into `folder` (which must exist).
bool writeButtonPictures(const std::string& folder);

}  // namespace deckmora::assets
