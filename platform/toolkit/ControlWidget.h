#pragma once
// The Qt widget behind a control: hands paint, mouse, show and resize to its tk::Control.
// Used only inside platform/toolkit.
#include <QTimer>
#include <QWidget>
#include <functional>
#include <source_location>

namespace tk {
class Control;
}

namespace tk::detail {

// Runs a handler that an event, a timer tick or a queued call of the event loop reached: a failure
// must not unwind through Qt's event loop, so it ends the handler quietly and is noted
// (noteSwallowed) with the place of the call. An empty handler does nothing.
void guarded(const std::function<void()>& handler,
             std::source_location where = std::source_location::current());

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
    // The period of the window's screen (ms).
    double frameMs() const;
    int paintHold_ = 0;  // the clock's call of a window's repaint waiting for the other changes of its moment
    long long lastPaintMs_ = 0;  // on the toolkit's clock: the window's last paint
};

}  // namespace tk::detail
