#pragma once
// A pixel surface that keeps what is drawn on it. Picture boxes, forms and the skinned controls draw
// through one (coordinates in pixels, origin top left); built-in pictures are drawn on one and
// taken with toPicture(). Drawing is pixel-exact (no antialiasing).
#include <memory>
#include <string>

#include "platform/toolkit/Color.h"
#include "platform/toolkit/Font.h"
#include "platform/toolkit/Picture.h"

class QImage;

namespace tk {

struct RECT {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Edge kinds and border flags of the classic 3-D edge routine.
inline constexpr unsigned BDR_RAISEDOUTER = 0x1, BDR_SUNKENOUTER = 0x2, BDR_RAISEDINNER = 0x4,
                          BDR_SUNKENINNER = 0x8;
inline constexpr unsigned EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;  // 5
inline constexpr unsigned EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;  // 10
inline constexpr unsigned EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;  // 6
inline constexpr unsigned EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;    // 9
inline constexpr unsigned BF_LEFT = 0x1, BF_TOP = 0x2, BF_RIGHT = 0x4, BF_BOTTOM = 0x8;
inline constexpr unsigned BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;

// A canvas never holds more than this many pixels (256 MB at 4 bytes each): a size past it keeps
// the height and is cut to the widest width that fits. Callers that size a picture from outside
// data bound it themselves; this only keeps a wrong size from taking the machine's memory.
inline constexpr long long kMaxCanvasPixels = 1LL << 26;

class Canvas {
  public:
    Canvas();
    Canvas(int width, int height, Color fill = kWhite);
    Canvas(const Canvas& o);
    Canvas& operator=(const Canvas& o);
    ~Canvas();

    int Width() const;
    int Height() const;
    // New size; what was drawn stays where it was, new area in the fill colour.
    void resize(int width, int height, Color fill);

    void Cls(Color back);
    void PSet(int x, int y, Color c);
    // The colour at a pixel; -1 outside the surface.
    long long Point(int x, int y) const;
    void Line(double x1, double y1, double x2, double y2, Color c);
    // Outline or filled box with both corners included.
    void LineBox(int x1, int y1, int x2, int y2, Color c, bool filled);
    // Rectangle fill as the system's brush fill: the right and bottom edges are not filled.
    void FillRect(int left, int top, int right, int bottom, Color c);
    void FillRect(const RECT& r, Color c) { FillRect(r.Left, r.Top, r.Right, r.Bottom, c); }
    // Circle outline of radius r around (x, y).
    void Circle(double x, double y, double r, Color c);
    void FillCircle(double x, double y, double r, Color c);
    // Text with its top-left corner at (x, y).
    void TextOut(double x, double y, const std::string& text, const Font& font, Color c);
    static int TextWidth(const std::string& text, const Font& font);
    static int TextHeight(const std::string& text, const Font& font);
    // A picture at its natural size with its top-left corner at (x, y).
    void PaintPicture(const Picture& pic, double x, double y);
    // Plain copy of a w x h block from (sx, sy) of src to (dx, dy); src may be this canvas.
    void BitBlt(int dx, int dy, int w, int h, const Canvas& src, int sx, int sy);
    // Classic 3-D edge along the rectangle's sides; edge kind 0 draws nothing.
    void DrawEdge(const RECT& r, unsigned edge, unsigned flags);

    Picture toPicture() const;
    // The toolkit's own access to the pixels.
    const QImage& image() const { return *image_; }
    QImage& image() { return *image_; }

  private:
    std::unique_ptr<QImage> image_;  // never null
};

}  // namespace tk
