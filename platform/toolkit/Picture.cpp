/*
 * A Picture shares an immutable QImage through shared_ptr, so copies share the pixels; a Picture
 * without an image reads as one static empty image, making it null with width and height 0.
 * LoadPicture finds and decodes a file into a uniform pixel format, and storedPicture loads from a
 * resource path.
 */
#include "platform/toolkit/Picture.h"

#include <QImage>
#include <QString>

#include "platform/toolkit/AppFolder.h"
#include "platform/toolkit/Error.h"

namespace tk {

namespace {
const QImage& emptyImage() {
    static const QImage empty;
    return empty;
}
}  // namespace

Picture::Picture(const QImage& image) : image_(std::make_shared<const QImage>(image)) {}

bool Picture::isNull() const {
    return image().isNull();
}

int Picture::Width() const {
    return image().width();
}

int Picture::Height() const {
    return image().height();
}

const QImage& Picture::image() const {
    return image_ ? *image_ : emptyImage();
}

bool Picture::operator==(const Picture& o) const {
    // Two Pictures are equal when they share an image or their images compare equal pixel for
    // pixel; two empty ones are equal.
    return image_ == o.image_ || image() == o.image();
}

Picture LoadPicture(const std::string& path) {
    // An empty path gives an empty picture without searching; an unfound file or undecodable data
    // fails with an Error.
    if (path.empty()) return Picture();
    std::string found = findFile(path);
    if (found.empty()) throw Error(kErrFileNotFound, "File not found: " + path);
    QImage img;
    if (!img.load(QString::fromStdString(found))) throw Error(kErrInvalidPicture, "Invalid picture: " + path);
    // Every loaded picture is converted to RGB32, so they share one pixel format.
    return Picture(img.convertToFormat(QImage::Format_RGB32));
}

Picture storedPicture(const char* resourcePath) {
    // The path is read as Latin-1; an image that fails to load gives a null picture, not an error.
    return Picture(QImage(QString::fromLatin1(resourcePath)));
}

}  // namespace tk
