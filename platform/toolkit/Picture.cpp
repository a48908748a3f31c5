#include "platform/toolkit/Picture.h"

#include <QString>

#include "platform/toolkit/AppFolder.h"
#include "platform/toolkit/Error.h"

namespace tk {

Picture LoadPicture(const std::string& path) {
    if (path.empty()) return Picture();
    std::string found = findFile(path);
    if (found.empty()) throw Error(kErrFileNotFound, "File not found: " + path);
    QImage img;
    if (!img.load(QString::fromStdString(found))) throw Error(kErrInvalidPicture, "Invalid picture: " + path);
    return Picture(img.convertToFormat(QImage::Format_RGB32));
}

}  // namespace tk
