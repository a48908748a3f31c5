#pragma once
// A label: text in a font and colour, left, right or centred, on its back colour or transparent
// (BackStyle 0), so that the surface under it shows through.
//
//   lblText.Caption("Deckmora 1.0");
//   lblText.setAlignment(tk::vbCenter);
//   lblText.setBackStyle(tk::vbTransparent);
#include <memory>
#include <string>

#include "platform/toolkit/Color.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/Font.h"
#include "platform/toolkit/MouseEvents.h"

namespace tk {

inline constexpr int vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2;
inline constexpr int vbTransparent = 0, vbOpaque = 1;

class Label : public Control, public MouseEvents {
  public:
    explicit Label(Control* parent);
    ~Label() override;

    const std::string& Caption() const { return caption_; }
    void Caption(const std::string& text);
    int Alignment() const { return alignment_; }
    void setAlignment(int a);
    int BackStyle() const { return backStyle_; }
    void setBackStyle(int s);
    Color BackColor() const { return backColor_; }
    void setBackColor(Color c);
    Color ForeColor() const { return foreColor_; }
    void setForeColor(Color c);
    const tk::Font& Font() const { return font_; }
    void setFont(const tk::Font& f);
    bool WordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    // The font the caption is drawn in: Font, made smaller where the caption would not fit the
    // label in it, so that the text always shows whole.
    tk::Font shownFont() const;

    void widgetPaint(QWidget* w, const QRegion& region) override;
    void widgetMouseDown(int button, int shift, double x, double y) override;
    void widgetMouseMove(int button, int shift, double x, double y) override;
    void widgetMouseUp(int button, int shift, double x, double y) override;
    void widgetDblClick(int button, int shift, double x, double y) override;

  protected:
    void sizeChanged() override;

  private:
    void update();

    std::string caption_;
    int alignment_ = vbLeftJustify;
    int backStyle_ = vbOpaque;
    Color backColor_ = kButtonFace;
    Color foreColor_ = kButtonText;
    tk::Font font_;
    bool wordWrap_ = true;
    mutable tk::Font shown_;
    mutable bool shownValid_ = false;
    // The window system's fonts for Font and for the shown font, made once for each font: a
    // caption that changes at a timer's rate measures and draws without looking a font up again.
    struct Faces;
    mutable std::unique_ptr<Faces> faces_;
};

// Places a transparent caption label the way the windows lay theirs out: in twips, one colour, one font.
void place(Label& l, const std::string& caption, double x, double y, double w, double h, Color fore,
           const Font& font, int alignment = vbLeftJustify);

}  // namespace tk
