/*
 * Draws a caption that shrinks to fit. shownFont starts from Font and lowers the size in quarter
 * points until the caption's bounding box fits the label's pixel area. The result is kept in
 * shown_ until a setter or a resize calls update(). Faces holds one QFontMetrics and one QFont,
 * each tagged with the tk::Font it was made from, so measuring and painting the same font again
 * reuses them. widgetPaint fills the back colour unless the label is transparent, then draws in
 * the shown font.
 */
#include "platform/toolkit/Label.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <optional>

#include "platform/toolkit/ControlWidget.h"

namespace tk {

struct Label::Faces {
    tk::Font measured;  // the font `metrics` measure
    std::optional<QFontMetrics> metrics;
    tk::Font drawn;  // the font `face` is
    std::optional<QFont> face;

    // One cached entry per slot: metrics are rebuilt only when the font differs from the last one
    // measured, so alternating between two fonts rebuilds every time.
    const QFontMetrics& metricsOf(const tk::Font& f) {
        if (!metrics || !(f == measured)) {
            measured = f;
            metrics.emplace(toQFont(f));
        }
        return *metrics;
    }
    const QFont& faceOf(const tk::Font& f) {
        if (!face || !(f == drawn)) {
            drawn = f;
            face = toQFont(f);
        }
        return *face;
    }
};

Label::Label(Control* parent) : Control(parent), faces_(std::make_unique<Faces>()) {
    attach(new detail::ControlWidget(this, containerWidget()));
}

Label::~Label() = default;

// Marks the shown font stale so the next paint measures again; every setter and every resize reach
// this.
void Label::update() {
    shownValid_ = false;
    if (widget()) widget()->update();
}

void Label::sizeChanged() {
    update();
}

namespace {
// Text is always top-aligned; any alignment other than centre or right gives left.
int textFlags(int alignment_, bool wordWrap_) {
    int flags = Qt::AlignTop;
    flags |= alignment_ == vbCenter         ? Qt::AlignHCenter
             : alignment_ == vbRightJustify ? Qt::AlignRight
                                            : Qt::AlignLeft;
    if (wordWrap_) flags |= Qt::TextWordWrap;
    return flags;
}

// CR LF becomes one line break; a lone CR is left as it is.
QString shownText(const std::string& caption) {
    QString t = QString::fromStdString(caption);
    t.replace("\r\n", "\n");
    return t;
}
}  // namespace

tk::Font Label::shownFont() const {
    if (shownValid_) return shown_;
    const QRect area(0, 0, pixelWidth(), pixelHeight());
    tk::Font f = font_;
    // A size of zero or less takes the size toQFont gives it (8.25), so base and the cached
    // metrics use that size too.
    if (f.Size <= 0) f.Size = toQFont(f).pointSizeF();
    const QString t = shownText(caption_);
    const int flags = textFlags(alignment_, wordWrap_);
    // The label's own font is measured with the metrics kept for it; the smaller ones of a caption
    // that does not fit are rare.
    const tk::Font base = f;
    auto fits = [&](const tk::Font& font) {
        // The nearly unbounded height lets wrapped text report its real height, while the width
        // stays the label's own.
        const QRect r(0, 0, area.width(), 1 << 20);
        const QRect b = font == base ? faces_->metricsOf(font).boundingRect(r, flags, t)
                                     : QFontMetrics(toQFont(font)).boundingRect(r, flags, t);
        // One pixel of slack on the height.
        return b.width() <= area.width() && b.height() <= area.height() + 1;
    };
    // Smaller in quarter points, down to a size that still reads.
    constexpr double kSmallest = 4.5;
    // A blank caption or a zero-width label keeps Font. Otherwise, for example, from 8.25 it tries
    // 8.0, 7.75 and so on; the loop stops at 4.5 whether or not that size fits, after at most 15
    // steps.
    if (!t.trimmed().isEmpty() && area.width() > 0)
        while (!fits(f) && f.Size - 0.25 >= kSmallest) f.Size -= 0.25;
    shown_ = f;
    shownValid_ = true;
    return shown_;
}

// Each setter repaints only when the look really changes.
void Label::Caption(const std::string& text) {
    if (text == caption_) return;
    caption_ = text;
    update();
}
void Label::setAlignment(int a) {
    if (a == alignment_) return;
    alignment_ = a;
    update();
}
void Label::setBackStyle(int s) {
    if (s == backStyle_) return;
    backStyle_ = s;
    update();
}
void Label::setBackColor(Color c) {
    if (c == backColor_) return;
    backColor_ = c;
    update();
}
void Label::setForeColor(Color c) {
    if (c == foreColor_) return;
    foreColor_ = c;
    update();
}
void Label::setFont(const tk::Font& f) {
    if (f == font_) return;
    font_ = f;
    update();
}
void Label::setWordWrap(bool v) {
    if (v == wordWrap_) return;
    wordWrap_ = v;
    update();
}

void Label::widgetPaint(QWidget* w, const QRegion&) {
    QPainter p(w);
    if (backStyle_ != vbTransparent) p.fillRect(w->rect(), toQColor(backColor_));
    // shownFont is cached, so a repaint with nothing changed measures nothing.
    p.setFont(faces_->faceOf(shownFont()));
    p.setPen(toQColor(foreColor_));
    p.drawText(w->rect(), textFlags(alignment_, wordWrap_), shownText(caption_));
}

void Label::widgetMouseDown(int b, int s, double x, double y) {
    raiseMouseDown(*this, b, s, x, y);
}
void Label::widgetMouseMove(int b, int s, double x, double y) {
    raiseMouseMove(*this, b, s, x, y);
}
void Label::widgetMouseUp(int b, int s, double x, double y) {
    raiseMouseUp(*this, b, s, x, y);
}
void Label::widgetDblClick(int b, int s, double x, double y) {
    raiseDblClick(*this, b, s, x, y);
}

void place(Label& l, const std::string& caption, double x, double y, double w, double h, Color fore,
           const Font& font, int alignment) {
    // Each call below skips its repaint when the value is unchanged.
    l.Move(x, y, w, h);
    l.Caption(caption);
    l.setBackStyle(vbTransparent);
    l.setForeColor(fore);
    l.setFont(font);
    l.setAlignment(alignment);
}

}  // namespace tk
