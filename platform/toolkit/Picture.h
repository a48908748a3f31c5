#pragma once
// A picture: a bitmap read from a .bmp or .gif file (or drawn in code), shown at its natural size.
// Cheap to copy (the pixels are shared). Width and height are in pixels.
//
//   img.setPicture(tk::LoadPicture(tk::appFolder() + "\\images\\PlusOn.bmp"));
#include <memory>
#include <string>

class QImage;

namespace tk {

class Picture {
  public:
    Picture() = default;
    explicit Picture(const QImage& image);

    bool isNull() const;
    explicit operator bool() const { return !isNull(); }
    int Width() const;
    int Height() const;
    // The toolkit's own access to the pixels (an empty image for an empty picture).
    const QImage& image() const;

    // Two pictures are the same when they share their pixels or have equal pixels.
    bool operator==(const Picture& o) const;

  private:
    std::shared_ptr<const QImage> image_;  // null: an empty picture
};

// Loads a picture file; the path may use "\" and any case (see findFile). An empty path gives an
// empty picture. Throws tk::Error 53 when the file is missing, 481 when it is no picture.
Picture LoadPicture(const std::string& path);

// A picture compiled into the program (a resource path such as ":/pictures/knob_face.png");
// empty if it is not there.
Picture storedPicture(const char* resourcePath);

}  // namespace tk
