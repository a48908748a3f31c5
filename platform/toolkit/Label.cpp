#include "platform/toolkit/Label.h"

#include <QPainter>
#include <QString>

#include "platform/toolkit/ControlWidget.h"

namespace tk {

Label::Label(Control* parent) : Control(parent) {
    attach(new detail::ControlWidget(this, containerWidget()));
}

void Label::update() {
    if (widget()) widget()->update();
}

void Label::Caption(const std::string& text) {
    caption_ = text;
    update();
}
void Label::setAlignment(int a) {
    alignment_ = a;
    update();
}
void Label::setBackStyle(int s) {
    backStyle_ = s;
    update();
}
void Label::setBackColor(Color c) {
    backColor_ = c;
    update();
}
void Label::setForeColor(Color c) {
    foreColor_ = c;
    update();
}
void Label::setFont(const tk::Font& f) {
    font_ = f;
    update();
}
void Label::setWordWrap(bool v) {
    wordWrap_ = v;
    update();
}

void Label::widgetPaint(QWidget* w, const QRegion&) {
    QPainter p(w);
    if (backStyle_ != vbTransparent) p.fillRect(w->rect(), toQColor(backColor_));
    p.setFont(toQFont(font_));
    p.setPen(toQColor(foreColor_));
    int flags = Qt::AlignTop;
    flags |= alignment_ == vbCenter         ? Qt::AlignHCenter
             : alignment_ == vbRightJustify ? Qt::AlignRight
                                            : Qt::AlignLeft;
    if (wordWrap_) flags |= Qt::TextWordWrap;
    QString t = QString::fromStdString(caption_);
    t.replace("\r\n", "\n");
    p.drawText(w->rect(), flags, t);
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
    l.Move(x, y, w, h);
    l.Caption(caption);
    l.setBackStyle(vbTransparent);
    l.setForeColor(fore);
    l.setFont(font);
    l.setAlignment(alignment);
}

}  // namespace tk
