#pragma once
// A picture surface: the drawing area of picture boxes, windows and user controls. It keeps what
// is drawn on it (AutoRedraw true, the default). With AutoRedraw false the drawing is lost whenever
// the surface is uncovered or refreshed: then it is cleared to its background and onPaint runs so
// the owner can draw again. Drawing coordinates are pixels; ScaleMode sets the unit of the mouse
// coordinates (twips by default, as for every container).
//
//   picSpec.setBackColor(0);
//   picSpec.Cls();                                  // back colour, then Picture at (0, 0)
//   picSpec.FillRect(x, top, x + 3, bottom, tk::RGB(0, 255, 0));
//   tk::BitBlt(strip, 0, 0, 10, 10, source, 30, 0);  // plain block copy
#include <functional>
#include <memory>
#include <string>

#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Control.h"

namespace tk {

class Surface : public Control {
  public:
    explicit Surface(Control* parent);
    ~Surface() override;

    Color BackColor() const { return backColor_; }
    // Setting it clears the drawing.
    void setBackColor(Color c);
    Color ForeColor() const { return foreColor_; }
    void setForeColor(Color c) { foreColor_ = c; }
    const tk::Font& Font() const { return font_; }
    void setFont(const tk::Font& f) { font_ = f; }

    // The background picture, painted at its natural size at (0, 0) under the drawing.
    const tk::Picture& Picture() const { return picture_; }
    void setPicture(const tk::Picture& p);
    // With AutoSize the surface takes the size of its picture.
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool v);
    bool AutoRedraw() const { return autoRedraw_; }
    void setAutoRedraw(bool v) { autoRedraw_ = v; }
    ScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(ScaleMode m) { scaleMode_ = m; }
    ScaleMode mouseScale() const override { return scaleMode_; }
    // Inner size in the ScaleMode's unit.
    double ScaleWidth() const;
    double ScaleHeight() const;

    // Drawing, in pixels.
    void Cls();
    void PSet(int x, int y, Color c);
    long long Point(int x, int y) const { return canvas_.Point(x, y); }
    void Line(double x1, double y1, double x2, double y2, Color c);
    void LineBox(int x1, int y1, int x2, int y2, Color c, bool filled);
    void FillRect(int left, int top, int right, int bottom, Color c);
    void Circle(double x, double y, double r, Color c);
    void FillCircle(double x, double y, double r, Color c);
    void TextOut(double x, double y, const std::string& text);  // in Font and ForeColor
    void TextOut(double x, double y, const std::string& text, const tk::Font& f, Color c);
    void PaintPicture(const tk::Picture& pic, double x, double y);
    void DrawEdge(const RECT& r, unsigned edge, unsigned flags);
    void BitBlt(int dx, int dy, int w, int h, const Surface& src, int sx, int sy);

    // What is drawn now, as a picture (the surface's Image).
    tk::Picture Image() const { return canvas_.toPicture(); }
    const Canvas& canvas() const { return canvas_; }

    // Repaint now; with AutoRedraw false this clears the drawing and raises onPaint.
    void Refresh() override;

    // Raised when an AutoRedraw-false surface must draw again.
    std::function<void()> onPaint;
    std::function<void()> onResize;

    void widgetPaint(QWidget* w, const QRegion& region) override;
    void widgetShown() override;

  protected:
    void sizeChanged() override;
    // Run by widgetPaint for AutoRedraw-false surfaces; the default raises onPaint.
    virtual void paintRequested();
    // Create the widget: parented to the container, or a borderless top-level tool window.
    void createWidget(bool toolWindow = false);
    // The drawing changed inside r (pixels, right and bottom edges excluded).
    void changed(const RECT& r);
    void changed();

  private:
    // Once the drawing of this pass of the event loop is done: repaints the pixels that differ
    // from what the screen shows, and nothing when none does.
    void present();

    Canvas canvas_;
    struct Shown;  // what the widget last painted, and where drawing happened since
    std::unique_ptr<Shown> shown_;
    bool presentPending_ = false;
    Color backColor_ = kButtonFace;
    Color foreColor_ = kButtonText;
    tk::Font font_;
    tk::Picture picture_;
    bool autoSize_ = false;
    bool autoRedraw_ = true;
    ScaleMode scaleMode_ = ScaleMode::Twips;
    bool inPaint_ = false;
    bool selfDirty_ = false;
    bool forceExpose_ = false;
};

// The system's block copy between two surfaces (plain source copy).
inline void BitBlt(Surface& dest, int dx, int dy, int w, int h, const Surface& src, int sx, int sy) {
    dest.BitBlt(dx, dy, w, h, src, sx, sy);
}
// The system's 3-D edge routine on a surface.
inline void DrawEdge(Surface& s, const RECT& r, unsigned edge, unsigned flags) {
    s.DrawEdge(r, edge, flags);
}

}  // namespace tk
