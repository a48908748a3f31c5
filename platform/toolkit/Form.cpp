/*
 * Runs a window's life: Load calls Form_Load once, Show makes the window visible and active, and a
 * modal Show runs a nested event loop until setVisible(false) or the destructor quits it. Unload
 * runs Form_Unload and hides the window unless the handler cancels. Window-system events come back
 * through the widget hooks: mouse events go to the MouseEvents handlers, a close goes through
 * Unload, and activation makes this the Screen's active form. modalLoop_ is the state Show shares
 * with the methods that end a modal run.
 */
#include "platform/toolkit/Form.h"

#include <QEventLoop>
#include <QString>
#include <QWidget>

#include "platform/toolkit/Screen.h"

namespace tk {

// The base Control::setVisible is called directly, because Form::setVisible(true) would Show; the
// window starts hidden and appears only on Show.
Form::Form() : Surface(nullptr) {
    createWidget(true);
    Control::setVisible(false);
}

// Clears the Screen's active-form record so it cannot point at a destroyed form, and ends a modal
// loop still running in Show.
Form::~Form() {
    if (Screen::ActiveForm() == this) Screen::setActiveForm(nullptr);
    if (modalLoop_) modalLoop_->quit();
}

void Form::Caption(const std::string& text) {
    caption_ = text;
    if (widget()) widget()->setWindowTitle(QString::fromStdString(text));
}

void Form::Load() {
    if (loaded_) return;
    loaded_ = true;
    Form_Load();
}

void Form::Show(bool modal) {
    Load();
    // A modal Show while this form's loop already runs only makes it visible again; it does not
    // nest a second loop.
    const bool runModal = modal && !modalLoop_;
    // The window system takes a window's modality when it is shown: set it first.
    if (runModal && widget() && widget()->windowModality() != Qt::ApplicationModal) {
        if (widget()->isVisible()) widget()->hide();
        widget()->setWindowModality(Qt::ApplicationModal);
    }
    Control::setVisible(true);
    Screen::setActiveForm(this);
    if (runModal) {
        QEventLoop loop;
        // modalLoop_ points at this stack loop only while exec runs, so other methods never quit a
        // loop that no longer exists.
        modalLoop_ = &loop;
        loop.exec();
        modalLoop_ = nullptr;
        // Restored so that a later non-modal Show is not application-modal.
        if (widget()) widget()->setWindowModality(Qt::NonModal);
    }
}

void Form::Hide() {
    setVisible(false);
}

// Showing goes through Show, so the window is loaded and made active; hiding also ends a modal
// Show.
void Form::setVisible(bool v) {
    if (v) {
        Show();
        return;
    }
    Control::setVisible(false);
    if (modalLoop_) modalLoop_->quit();
}

bool Form::Unload() {
    // Re-entry (Unload called again from Form_Unload, or a close while it runs) returns false
    // without running the handler again.
    if (unloading_) return false;
    unloading_ = true;
    int cancel = 0;
    // A form that was never loaded skips Form_Unload and just hides, returning true.
    if (loaded_) Form_Unload(cancel);
    unloading_ = false;
    if (cancel != 0) return false;
    loaded_ = false;
    Hide();
    return true;
}

int Form::WindowState() const {
    if (!widget()) return vbNormal;
    Qt::WindowStates s = widget()->windowState();
    // Minimised is tested first, so a window flagged both minimised and maximised reports
    // vbMinimized.
    if (s & Qt::WindowMinimized) return vbMinimized;
    if (s & Qt::WindowMaximized) return vbMaximized;
    return vbNormal;
}

void Form::setWindowState(int state) {
    if (!widget()) return;
    // Any value other than vbMinimized or vbMaximized gives the normal state.
    Qt::WindowState s = state == vbMinimized   ? Qt::WindowMinimized
                        : state == vbMaximized ? Qt::WindowMaximized
                                               : Qt::WindowNoState;
    widget()->setWindowState(s);
}

void Form::widgetMouseDown(int b, int s, double x, double y) {
    raiseMouseDown(*this, b, s, x, y);
}
void Form::widgetMouseMove(int b, int s, double x, double y) {
    raiseMouseMove(*this, b, s, x, y);
}
void Form::widgetMouseUp(int b, int s, double x, double y) {
    raiseMouseUp(*this, b, s, x, y);
}
void Form::widgetDblClick(int b, int s, double x, double y) {
    raiseDblClick(*this, b, s, x, y);
}

// False when the unload handling cancels or is already running.
bool Form::widgetClose() {
    // Closed by the window system: the same unload handling as Unload().
    if (!Unload()) return false;
    return true;
}

void Form::widgetActivated() {
    Screen::setActiveForm(this);
}

}  // namespace tk
