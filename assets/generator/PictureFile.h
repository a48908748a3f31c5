// Writers for the picture files of the application folder. Each writes to a temporary file in
// the target folder and renames it, so a build that stops half-way leaves no torn picture.
#pragma once

#include <QImage>
#include <string>

namespace deckmora::assets {

// A 24-bit uncompressed Windows bitmap, bottom-up rows, through Qt's image writer.
bool writeBmp(const QImage& image, const std::string& path);

// A GIF89a picture with one global colour table and LZW-coded pixels; images with more than
// 256 colours are reduced first by dropping low bits of each channel.
bool writeGif(const QImage& image, const std::string& path);

// A PNG through Qt's own writer (pictures compiled into the program).
bool writePng(const QImage& image, const std::string& path);

}  // namespace deckmora::assets
