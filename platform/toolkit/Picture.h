#pragma once
// A picture: a bitmap read from a .bmp or .gif file (or drawn in code), shown at its natural size.
// Cheap to copy (the pixels are shared). Width and height are in pixels.
//
//   img.setPicture(tk::LoadPicture(tk::appFolder() + "\\images\\PlusOn.bmp"));
#include <QImage>
#include <string>

namespace tk {

class Picture {
  public:
    Picture() = default;
    explicit Picture(const QImage& image) : image_(image) {}

    bool isNull() const { return image_.isNull(); }
    explicit operator bool() const { return !isNull(); }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    const QImage& image() const { return image_; }

    // Two pictures are the same when they share their pixels or have equal pixels.
    bool operator==(const Picture& o) const { return image_ == o.image_; }

  private:
    QImage image_;
};

// Loads a picture file; the path may use "\" and any case (see findFile). An empty path gives an
// empty picture. Throws tk::Error 53 when the file is missing, 481 when it is no picture.
Picture LoadPicture(const std::string& path);

}  // namespace tk
