#pragma once
// Window regions: the part of a window that is shown and takes clicks; outside it the window is
// not drawn and clicks pass through to what lies behind. Regions are in pixels relative to the
// window's top-left corner. On X11 the region becomes the window's shape (QWidget::setMask).
//
//   std::vector<tk::POINTAPI> pts{{0, 0}, {200, 0}, {100, 150}};
//   tk::setWindowRegion(form, tk::polygonRegion(pts));
//   tk::drawPolygon(form, pts, 2, tk::kBlack);      // outline along the edge
//   tk::clearWindowRegion(form);                     // the whole rectangle again
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/toolkit/Color.h"

namespace tk {

class Control;
class Surface;

struct POINTAPI {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// A set of pixels (cheap to copy).
class Region {
  public:
    Region();
    static Region rectangle(int left, int top, int width, int height);
    bool isEmpty() const;
    bool contains(int x, int y) const;
    Region intersected(const Region& o) const;
    bool operator==(const Region& o) const;

    struct Data;
    explicit Region(std::shared_ptr<const Data> d) : d_(std::move(d)) {}
    const Data& data() const { return *d_; }

  private:
    std::shared_ptr<const Data> d_;
};

// The pixels inside the polygon with the winding fill rule (a point is inside when the outline
// winds round it at least once). Points far outside any screen are clipped off first, so a huge
// coordinate costs nothing.
Region polygonRegion(const std::vector<POINTAPI>& points);

// Makes the region the window's visible and clickable part and redraws it. A region that holds
// no pixel of the window (empty, or wholly outside it) hides the window entirely: nothing of it
// is drawn and every click passes through.
void setWindowRegion(Control& window, const Region& region);
// Gives the window its whole rectangle back.
void clearWindowRegion(Control& window);
// The window's current visible part: its whole rectangle when no region is set, empty when the
// region holds none of it.
Region windowRegion(const Control& window);
// Whether a region other than the whole rectangle is set.
bool hasWindowRegion(const Control& window);

// Draws the closed polygon with a solid pen of the given width (pixels) onto the surface's
// kept drawing.
void drawPolygon(Surface& surface, const std::vector<POINTAPI>& points, int penWidth, Color c);

}  // namespace tk
