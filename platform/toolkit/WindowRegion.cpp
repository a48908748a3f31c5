#include "platform/toolkit/WindowRegion.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <QWidget>
#include <cmath>

#include "platform/toolkit/Control.h"
#include "platform/toolkit/Surface.h"

namespace tk {

struct Region::Data {
    QRegion r;
};

namespace {
Region wrap(const QRegion& r) {
    return Region(std::make_shared<const Region::Data>(Region::Data{r}));
}
}  // namespace

Region::Region() : d_(std::make_shared<const Data>()) {}
Region Region::rectangle(int left, int top, int width, int height) {
    return wrap(QRegion(left, top, width, height));
}
bool Region::isEmpty() const {
    return d_->r.isEmpty();
}
bool Region::contains(int x, int y) const {
    return d_->r.contains(QPoint(x, y));
}
Region Region::intersected(const Region& o) const {
    return wrap(d_->r.intersected(o.d_->r));
}
bool Region::operator==(const Region& o) const {
    return d_->r == o.d_->r;
}

namespace {
// The region is built scan line by scan line, so the polygon is first clipped to a box that holds
// every screen; clipping against a box keeps the winding number of every point inside it.
constexpr double kLimit = 32767;

struct P {
    double x, y;
};

std::vector<P> clipEdge(const std::vector<P>& in, bool vertical, double bound, bool keepBelow) {
    std::vector<P> out;
    if (in.empty()) return out;
    auto inside = [&](const P& p) {
        const double v = vertical ? p.x : p.y;
        return keepBelow ? v <= bound : v >= bound;
    };
    auto cross = [&](const P& a, const P& b) {
        const double av = vertical ? a.x : a.y, bv = vertical ? b.x : b.y;
        const double t = (bound - av) / (bv - av);
        return vertical ? P{bound, a.y + t * (b.y - a.y)} : P{a.x + t * (b.x - a.x), bound};
    };
    P prev = in.back();
    for (const P& cur : in) {
        if (inside(cur)) {
            if (!inside(prev)) out.push_back(cross(prev, cur));
            out.push_back(cur);
        } else if (inside(prev)) {
            out.push_back(cross(prev, cur));
        }
        prev = cur;
    }
    return out;
}

QPolygon clipped(const std::vector<POINTAPI>& points) {
    std::vector<P> poly;
    poly.reserve(points.size());
    for (const POINTAPI& p : points) poly.push_back({double(p.x), double(p.y)});
    poly = clipEdge(poly, true, -kLimit, false);
    poly = clipEdge(poly, true, kLimit, true);
    poly = clipEdge(poly, false, -kLimit, false);
    poly = clipEdge(poly, false, kLimit, true);
    QPolygon q;
    q.reserve(static_cast<int>(poly.size()));
    for (const P& p : poly)
        q << QPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
    return q;
}
}  // namespace

Region polygonRegion(const std::vector<POINTAPI>& points) {
    const QPolygon q = clipped(points);
    if (q.size() < 3) return {};
    return wrap(QRegion(q, Qt::WindingFill));
}

void setWindowRegion(Control& window, const Region& region) {
    QWidget* w = window.widget();
    if (!w) return;
    // An empty mask would mean no mask at all, the whole window: a pixel beside the window holds
    // none of it instead, so nothing of the window is shown.
    w->setMask(region.isEmpty() ? QRegion(-1, -1, 1, 1) : region.data().r);
    w->update();
}

void clearWindowRegion(Control& window) {
    if (QWidget* w = window.widget()) {
        w->clearMask();
        w->update();
    }
}

Region windowRegion(const Control& window) {
    const QWidget* w = window.widget();
    if (!w) return {};
    const QRegion mask = w->mask();
    return wrap(mask.isEmpty() ? QRegion(w->rect()) : mask.intersected(w->rect()));
}

bool hasWindowRegion(const Control& window) {
    const QWidget* w = window.widget();
    return w && !w->mask().isEmpty();
}

void drawPolygon(Surface& surface, const std::vector<POINTAPI>& points, int penWidth, Color c) {
    const QPolygon q = clipped(points);
    if (q.isEmpty() || surface.pixelWidth() <= 0 || surface.pixelHeight() <= 0) return;
    // Drawn on a clear layer and laid over the kept drawing.
    QImage layer(surface.pixelWidth(), surface.pixelHeight(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(toQColor(c), penWidth < 1 ? 1 : penWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(q);
    }
    surface.PaintPicture(Picture(layer), 0, 0);
}

}  // namespace tk
