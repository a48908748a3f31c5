/*
 * Builds the skinned frame from picture boxes and images that stay hidden until LoadSkin, created
 * in either of two stacking orders, and wires caption presses and title-button clicks to handlers
 * here. LoadSkin is the one layout step: it remembers the window as host, covers it, loads the
 * eight skin pictures and tiles them into caption and border strips with ctrl::blit. Dragging the
 * caption moves the active window by the pointer's offset from the press point. Maximise and
 * restore change the window state, then wait for the new size and lay the skin again.
 */
#include "controls/ctrl_SkinableForm.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "assets/Resources.h"
#include "controls/ctrl_Skin.h"
#include "platform/toolkit/DoEvents.h"
#include "platform/toolkit/Error.h"
#include "platform/toolkit/Round.h"
#include "platform/toolkit/Screen.h"

namespace {

// Indexed like iml_Skin: slot 0 unused, 1 to 3 the caption pieces, 4 to 7 the title buttons, 8 the
// border tile sheet. Each name is appended to the skin path.
constexpr const char* kSkinFiles[9] = {nullptr,
                                       "/img_Caption_Left.bmp",
                                       "/img_Caption_Center.bmp",
                                       "/img_Caption_Right.bmp",
                                       "/img_Button_Close.gif",
                                       "/img_Button_Restore.gif",
                                       "/img_Button_Maximize.gif",
                                       "/img_Button_Minimize.gif",
                                       "/img_Borders.bmp"};

// ReadProperties and WriteProperties share this CaptionTop default, while InitProperties and the
// member start at 0.
constexpr std::int16_t kCaptionTopWhenRead = 195;

tk::Font titleFont(bool bold) {
    return tk::Font{"Tahoma", 8.25, bold, false, false};
}

}  // namespace

ctrl_SkinableForm::ctrl_SkinableForm(tk::Control* parent)
    : ctrl_SkinableForm(parent, PartOrder::CaptionFirst) {}

ctrl_SkinableForm::ctrl_SkinableForm(tk::Control* parent, PartOrder order)
    : tk::UserControl(parent), m_SkinPath(ctrl::defaultSkinPath()) {
    if (order == PartOrder::CaptionFirst) {
        createCaptionParts();
        createBorderParts();
    } else {
        createBorderParts();
        createCaptionParts();
    }
    // Wiring reaches into the caption pieces and title buttons, so it needs both groups created
    // first.
    wireParts();
    // Where the strips overlap at the lower corners the bottom strip is in front, so its corner
    // tiles show.
    pic_DownBorder->ZOrder(0);
}

ctrl_SkinableForm::~ctrl_SkinableForm() = default;

void ctrl_SkinableForm::createCaptionParts() {
    // Caption pieces auto-size to their pictures, so the widths and heights LoadSkin reads are
    // those of the loaded bitmaps.
    auto holder = [this](std::unique_ptr<tk::PictureBox>& p) {
        p = std::make_unique<tk::PictureBox>(this);
        p->setVisible(false);
        p->setAutoSize(true);
    };
    holder(pic_LeftCaption);
    pic_LeftCaption->setLeft(0);
    holder(pic_CenterCaption);
    pic_CenterCaption->setTop(0);
    holder(pic_RightCaption);
    pic_RightCaption->setTop(0);
    for (auto* b : {&img_CloseBtn, &img_RestoreBtn, &img_MaximizeBtn, &img_MinimizeBtn})
        *b = std::make_unique<tk::Image>(pic_RightCaption.get());
    lbl_Caption = std::make_unique<tk::Label>(pic_CenterCaption.get());
    lbl_Caption->Move(0, 0, 0, 255);
    lbl_Caption->setFont(titleFont(false));
    lbl_Caption->setBackStyle(tk::vbTransparent);
    lbl_Caption->setAlignment(tk::vbLeftJustify);
    lbl_Caption->Caption("Caption");
}

void ctrl_SkinableForm::createBorderParts() {
    auto strip = [this](std::unique_ptr<tk::PictureBox>& p) {
        p = std::make_unique<tk::PictureBox>(this);
        p->setVisible(false);
    };
    strip(pic_LeftBorder);
    pic_LeftBorder->Move(0, 0, 150);
    strip(pic_RightBorder);
    pic_RightBorder->setWidth(150);
    strip(pic_DownBorder);
    strip(pic_Borders);
    pic_Borders->setAutoSize(true);
    img_Logo = std::make_unique<tk::Image>(this);
    img_Logo->setPicture(ctrl::storedPicture(deckmora::resources::kFrameLogo));
}

void ctrl_SkinableForm::wireParts() {
    // Both the middle piece and the title label over it start and continue drags, so pressing on
    // the title text also moves the window.
    pic_CenterCaption->onMouseDown = [this](int b, int, float x, float y) { captionMouseDown(b, x, y); };
    pic_CenterCaption->onMouseMove = [this](int b, int, float x, float y) { captionMouseMove(b, x, y); };
    lbl_Caption->onMouseDown = [this](int b, int, float x, float y) { captionMouseDown(b, x, y); };
    lbl_Caption->onMouseMove = [this](int b, int, float x, float y) { captionMouseMove(b, x, y); };
    img_CloseBtn->onClick = [this] { closeClick(); };
    img_MinimizeBtn->onClick = [this] { minimizeClick(); };
    img_MaximizeBtn->onClick = [this] { maximizeClick(); };
    img_RestoreBtn->onClick = [this] { restoreClick(); };
}

void ctrl_SkinableForm::LoadSkin(tk::Form& window) {
    const double W = window.Width();
    const double H = window.Height();
    const int tppx = tk::Screen::TwipsPerPixelX();
    const int tppy = tk::Screen::TwipsPerPixelY();

    // The frame covers the window; its own surface takes the window's colour so that inside the
    // borders the window's background is what is seen.
    m_host = &window;
    // The frame keeps its own position but takes the window's full size. ZOrder(1) puts it behind
    // the window's other controls.
    Move(Left(), Top(), W, H);
    ZOrder(1);
    window.setBackColor(m_BackColor);
    tk::Surface::setBackColor(m_BackColor);
    window.Caption(m_Caption);

    // The caption and border pieces are shown, the logo hidden.
    for (auto* p : {&pic_LeftCaption, &pic_CenterCaption, &pic_RightCaption, &pic_LeftBorder,
                    &pic_RightBorder, &pic_DownBorder})
        (*p)->setVisible(true);
    img_Logo->setVisible(false);

    // The eight skin pictures; a bad file ends the layout here, with its error.
    for (int i = 1; i <= 8; ++i) iml_Skin[i] = tk::LoadPicture(m_SkinPath + kSkinFiles[i]);

    // The caption's left piece at the top-left, its right piece at the right end.
    pic_LeftCaption->Cls();
    pic_LeftCaption->setPicture(iml_Skin[1]);
    pic_LeftCaption->setTop(0);
    pic_RightCaption->Cls();
    pic_RightCaption->setPicture(iml_Skin[3]);
    // The right piece sits flush with the window's right edge: W 6000 and a 1500-twip piece give a
    // left of 4500.
    pic_RightCaption->setLeft(W - pic_RightCaption->Width());

    // The middle piece fills the caption between them, its picture repeated every 50 pixels; a
    // window narrower than the two end pieces gets an empty middle piece.
    pic_CenterCaption->setPicture(iml_Skin[2]);
    // With W 6000, a left piece of 1200 and a right piece of 1500, the middle is 3300 twips.
    const double middleWidth = std::max(0.0, W - pic_LeftCaption->Width() - pic_RightCaption->Width());
    pic_CenterCaption->Move(pic_LeftCaption->Width(), 0, middleWidth, pic_CenterCaption->Height());
    // Each copy takes the first 100 pixels of the piece itself and puts them 50 pixels further
    // right. At 15 twips per pixel a 3300-twip middle is 220 pixels, so c = R(4.4) = 4, with
    // copies at 50 to 200 and the last one clipped at 220.
    const int c = tk::R(std::abs(middleWidth / tppx / 50));
    for (int i = 1; i <= c; ++i) ctrl::blit(*pic_CenterCaption, i * 50, 0, 100, 48, *pic_CenterCaption, 0, 0);

    // The title spans the middle piece.
    lbl_Caption->setWidth(middleWidth);

    // The title-bar buttons, side by side from 75 twips before the right end; restore and maximise share one
    // place.
    const double Wr = pic_RightCaption->Width();
    img_CloseBtn->setPicture(iml_Skin[4]);
    img_RestoreBtn->setPicture(iml_Skin[5]);
    img_MaximizeBtn->setPicture(iml_Skin[6]);
    img_MinimizeBtn->setPicture(iml_Skin[7]);
    const double wc = img_CloseBtn->Width(), wr = img_RestoreBtn->Width();
    const double wx = img_MaximizeBtn->Width(), wn = img_MinimizeBtn->Width();
    // Buttons sit 45 twips down inside the right piece. Close ends 75 twips before the piece's
    // right end, and the others step left by their own widths: Wr 1500 and a close width of 240
    // put close at 1185.
    img_CloseBtn->Move(Wr - wc - 75, 45);
    img_RestoreBtn->Move(Wr - wr - wc - 75, 45);
    img_MaximizeBtn->Move(Wr - wx - wc - 75, 45);
    // With the maximise button off, minimise moves into the place that restore and maximise would
    // take.
    img_MinimizeBtn->Move(m_MaximizeBtn ? Wr - wn - wx - wc - 75 : Wr - wn - wc - 75, 45);

    // The side borders below the caption pieces, tiled every 10 pixels down.
    pic_Borders->setPicture(iml_Skin[8]);
    // The side strips start just below their caption piece and reach the window's bottom, clamped
    // at zero height.
    const double hl = pic_LeftCaption->Height(), hr = pic_RightCaption->Height();
    pic_LeftBorder->Cls();
    pic_LeftBorder->Move(pic_LeftBorder->Left(), hl, pic_LeftBorder->Width(), std::max(0.0, H - hl));
    pic_RightBorder->Cls();
    pic_RightBorder->Move(W - 150, hr, pic_RightBorder->Width(), std::max(0.0, H - hr));
    // n is counted from the left strip's span and used for both sides. With H 4500, hl 450 and 15
    // twips per pixel, n = R(270 / 10) = 27 rows. Each side takes its tile from its own column of
    // the sheet, x 0 or x 30.
    const int n = tk::R(std::abs((H - hl) / tppy / 10));
    for (int i = 0; i < n; ++i) {
        ctrl::blit(*pic_LeftBorder, 0, i * 10, 10, 10, *pic_Borders, 0, 0);
        ctrl::blit(*pic_RightBorder, 0, i * 10, 10, 10, *pic_Borders, 30, 0);
    }
    pic_LeftBorder->Refresh();
    pic_RightBorder->Refresh();

    // The bottom border: m + 1 edge tiles, then the two corners over them.
    pic_DownBorder->Cls();
    // The bottom strip is 150 twips tall along the window's foot, so it overlaps the side strips'
    // lower ends.
    pic_DownBorder->Move(0, H - 150, W, 150);
    // With W 6000 at 15 twips per pixel, m = R(44.4) = 44, so 45 edge tiles cover 0 to 405 pixels
    // of the 400-pixel strip. The corners at 0 and R(400 - 10) = 390 then overwrite both ends.
    const int m = tk::R(std::abs(W / tppx / 9));
    for (int i = 0; i <= m; ++i) ctrl::blit(*pic_DownBorder, i * 9, 0, 9, 10, *pic_Borders, 20, 0);
    ctrl::blit(*pic_DownBorder, 0, 0, 10, 10, *pic_Borders, 10, 0);
    ctrl::blit(*pic_DownBorder, tk::R(W / tppx - 10), 0, 10, 10, *pic_Borders, 40, 0);
    pic_DownBorder->Refresh();

    // The title's distance from the top, its font and colour.
    lbl_Caption->setTop(m_CaptionTop);
    lbl_Caption->setFont(titleFont(true));
    lbl_Caption->setForeColor(m_CaptionColor);
}

void ctrl_SkinableForm::setMaximizeBtn(bool v) {
    m_MaximizeBtn = v;
    PropertyChanged("MaximizeBtn");
}
void ctrl_SkinableForm::setMinimizeBtn(bool v) {
    m_MinimizeBtn = v;
    PropertyChanged("MinimizeBtn");
}
void ctrl_SkinableForm::setCaption(const std::string& v) {
    m_Caption = v;
    PropertyChanged("Caption");
}
void ctrl_SkinableForm::setSkinPath(const std::string& v) {
    m_SkinPath = v;
    PropertyChanged("SkinPath");
}
void ctrl_SkinableForm::setBackColor(tk::Color v) {
    m_BackColor = v;
    PropertyChanged("BackColor");
}
void ctrl_SkinableForm::setForeColor(tk::Color v) {
    m_ForeColor = v;
    PropertyChanged("ForeColor");
}
void ctrl_SkinableForm::setCaptionTop(std::int16_t v) {
    m_CaptionTop = v;
    PropertyChanged("CaptionTop");
}
void ctrl_SkinableForm::setCaptionColor(tk::Color v) {
    m_CaptionColor = v;
    PropertyChanged("CaptionColor");
}

void ctrl_SkinableForm::InitProperties() {
    m_MaximizeBtn = true;
    m_MinimizeBtn = true;
    m_Caption = "Caption";
    m_SkinPath = ctrl::defaultSkinPath();
    m_BackColor = 0;
    m_ForeColor = 0;
    m_CaptionTop = 0;
    m_CaptionColor = 0;
}

void ctrl_SkinableForm::ReadProperties(const tk::PropertyBag& bag) {
    const double Wr = pic_RightCaption->Width();
    const double wc = img_CloseBtn->Width(), wx = img_MaximizeBtn->Width(), wn = img_MinimizeBtn->Width();
    m_MaximizeBtn = bag.ReadProperty("MaximizeBtn", true);
    img_MaximizeBtn->setVisible(m_MaximizeBtn);
    // Restore always starts hidden; maximizeClick and restoreClick swap it with maximise.
    img_RestoreBtn->setVisible(false);
    img_MinimizeBtn->setLeft(m_MaximizeBtn ? Wr - wn - wc - wx - 75 : Wr - wn - wc - 75);
    m_MinimizeBtn = bag.ReadProperty("MinimizeBtn", true);
    img_MinimizeBtn->setVisible(m_MinimizeBtn);
    m_Caption = bag.ReadProperty("Caption", "Caption");
    lbl_Caption->Caption(m_Caption);
    m_SkinPath = bag.ReadProperty("SkinPath", ctrl::defaultSkinPath());
    m_BackColor = bag.ReadProperty<tk::Color>("BackColor", 0);
    m_ForeColor = bag.ReadProperty<tk::Color>("ForeColor", 0);
    lbl_Caption->setForeColor(m_ForeColor);
    m_CaptionTop = bag.ReadProperty<std::int16_t>("CaptionTop", kCaptionTopWhenRead);
    lbl_Caption->setTop(m_CaptionTop);
    m_CaptionColor = bag.ReadProperty<tk::Color>("CaptionColor", 0);
    lbl_Caption->setForeColor(m_CaptionColor);
}

void ctrl_SkinableForm::WriteProperties(tk::PropertyBag& bag) {
    bag.WriteProperty("MaximizeBtn", m_MaximizeBtn, true);
    bag.WriteProperty("MinimizeBtn", m_MinimizeBtn, true);
    bag.WriteProperty("Caption", m_Caption, "Caption");
    bag.WriteProperty("SkinPath", m_SkinPath, ctrl::defaultSkinPath());
    bag.WriteProperty<tk::Color>("BackColor", m_BackColor, 0);
    bag.WriteProperty<tk::Color>("ForeColor", m_ForeColor, 0);
    bag.WriteProperty<std::int16_t>("CaptionTop", m_CaptionTop, kCaptionTopWhenRead);
    bag.WriteProperty<tk::Color>("CaptionColor", m_CaptionColor, 0);
}

tk::Form* ctrl_SkinableForm::activeWindow() {
    // A press on the frame activates its window, so the active window is normally the frame's own.
    if (tk::Form* f = tk::Screen::ActiveForm()) return f;
    // With no active window, the host from the last LoadSkin is used, or, before any LoadSkin, the
    // window holding the frame.
    return m_host ? m_host : parentForm();
}

void ctrl_SkinableForm::captionMouseDown(int Button, float X, float Y) {
    if (Button != tk::vbLeftButton) return;
    m_grabX = X;
    // The press point within the part, used to measure each drag step. Y is rounded to whole twips
    // while X keeps its fraction.
    m_grabY = tk::R(Y);
}

void ctrl_SkinableForm::captionMouseMove(int Button, float X, float Y) {
    if (Button != tk::vbLeftButton) return;
    tk::Form* host = m_host ? m_host : parentForm();
    // A maximised window is not dragged. The test looks at the host even when the window moved is
    // the active one.
    if (host && host->WindowState() == tk::vbMaximized) return;
    tk::Form* f = activeWindow();
    if (!f) return;
    // The part moves with the window, so the pointer lands back near the grab point after each
    // step. A grab at 300 followed by a move to 340 shifts the window 40 twips right.
    f->Move(f->Left() + X - m_grabX, f->Top() + Y - m_grabY);
}

void ctrl_SkinableForm::closeClick() {
    if (tk::Form* f = activeWindow()) f->Unload();
}

void ctrl_SkinableForm::minimizeClick() {
    if (tk::Form* f = activeWindow()) f->setWindowState(tk::vbMinimized);
}

void ctrl_SkinableForm::maximizeClick() {
    tk::Form* f = activeWindow();
    if (!f) return;
    // The size before the change, or 0 by 0 when no LoadSkin has run. relayAfterStateChange waits
    // for it to change.
    const double w = m_host ? m_host->Width() : 0, h = m_host ? m_host->Height() : 0;
    f->setWindowState(tk::vbMaximized);
    img_MaximizeBtn->setVisible(false);
    img_RestoreBtn->setVisible(true);
    relayAfterStateChange(w, h);
}

void ctrl_SkinableForm::restoreClick() {
    tk::Form* f = activeWindow();
    if (!f) return;
    const double w = m_host ? m_host->Width() : 0, h = m_host ? m_host->Height() : 0;
    f->setWindowState(tk::vbNormal);
    img_RestoreBtn->setVisible(false);
    img_MaximizeBtn->setVisible(true);
    relayAfterStateChange(w, h);
}

void ctrl_SkinableForm::relayAfterStateChange(double oldWidth, double oldHeight) {
    if (!m_host) return;
    // The window system applies the new size through the event loop, and a window manager may take
    // a moment: wait briefly for it so the skin is laid for the new size.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
    tk::doEvents();
    // Loops until either dimension differs from the old size or 250 ms pass, pumping events every
    // 5 ms. If the size never changes, the skin is laid again at the old size.
    while (m_host->Width() == oldWidth && m_host->Height() == oldHeight &&
           std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        tk::doEvents();
    }
    try {
        LoadSkin(*m_host);
    } catch (const tk::Error&) {
        // A skin file that went missing since start-up: keep the frame as it is rather than let the
        // error unwind through the toolkit's event handling.
    }
}

void ctrl_SkinableForm::UserControl_MouseDown(int Button, int Shift, float X, float Y) {
    // Records whether the left button went down on the frame itself. A release on the frame after
    // a press elsewhere is then no click.
    m_leftDown = Button == tk::vbLeftButton;
    if (onMouseDown) onMouseDown(Button, Shift, X, Y);
}

void ctrl_SkinableForm::UserControl_MouseMove(int Button, int Shift, float X, float Y) {
    if (onMouseMove) onMouseMove(Button, Shift, X, Y);
}

void ctrl_SkinableForm::UserControl_MouseUp(int Button, int Shift, float X, float Y) {
    // A click needs a left press on the frame and a left release inside its bounds. The right and
    // bottom edges are exclusive, so a release at X = Width() is outside.
    const bool click =
        m_leftDown && Button == tk::vbLeftButton && X >= 0 && Y >= 0 && X < Width() && Y < Height();
    // Cleared on every left release, so one press gives at most one click.
    if (Button == tk::vbLeftButton) m_leftDown = false;
    if (onMouseUp) onMouseUp(Button, Shift, X, Y);
    if (click && onClick) onClick();
}
