#pragma once
// The Qt widget behind a control: hands paint, mouse, show and resize to its tk::Control.
// Used only inside platform/toolkit.
#include <QTimer>
#include <QWidget>

namespace tk {
class Control;
}

namespace tk::detail {

class ControlWidget : public QWidget {
  public:
    ControlWidget(Control* owner, QWidget* parent, Qt::WindowFlags flags = {});
    ~ControlWidget() override;
    void detach() { owner_ = nullptr; }
    Control* owner() const { return owner_; }

    // Qt mouse state in the toolkit's numbers.
    static int buttonBits(Qt::MouseButtons b);
    static int shiftBits(Qt::KeyboardModifiers m);

    // A window's repaint that waits for the other changes of its moment, served now.
    void serveHeldPaint();
    // The same for every window (the toolkit's DoEvents lets pending paints happen).
    static void serveHeldPaints();

  protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

  private:
    Control* owner_;
    void paintNow();
    int paintHold_ = 0;  // the clock's call of a window's repaint waiting for the other changes of its moment
};

}  // namespace tk::detail
