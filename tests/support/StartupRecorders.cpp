/*
 * Installs process-wide hooks that log the start-up into a Journal, and removes them. The hooks
 * keep references to the caller's journal, answer and window pointer, so those must outlive
 * removeStartupRecorders.
 */
#include "support/StartupRecorders.h"

#include <algorithm>

#include "mainwindow/frmLoading.h"
#include "platform/system/Program.h"
#include "platform/toolkit/Screen.h"

namespace testwin {

bool Journal::has(const std::string& e) const {
    return indexOf(e) >= 0;
}

int Journal::indexOf(const std::string& e) const {
    auto it = std::find(events.begin(), events.end(), e);
    // Gives -1 when the event is absent, otherwise the first match, so a repeated event reports
    // its earliest position.
    return it == events.end() ? -1 : static_cast<int>(it - events.begin());
}

void installStartupRecorders(Journal& journal, const int& yesNoAnswer, const std::unique_ptr<frmMain>& main) {
    tk::Screen::overrideTwipsPerPixel(15, 15);
    tk::Screen::overrideSizePixels(1024, 768);
    // main is read at each pause, not here, so the window may be built after installation but must
    // exist when a pause fires.
    frmMain::pauseHook() = [&journal, &main](int ms) {
        journal.events.push_back("pause " + std::to_string(ms) + " " + main->splash().lblMessage.Caption());
    };
    tk::setDialogResponder([&journal, &yesNoAnswer](const tk::DialogRequest& r) {
        journal.boxes.push_back(r);
        journal.events.push_back("box " + r.title);
        // Only the low three bits are compared with vbYesNo, so other flag bits in buttons don't
        // change the answer.
        const int buttons = r.buttons & 7;
        tk::DialogReply reply;
        reply.result = buttons == tk::vbYesNo ? yesNoAnswer : tk::vbOK;
        return reply;
    });
    sys::setEndHandler([&journal](int code) {
        ++journal.ends;
        journal.endCode = code;
        journal.events.push_back("end");
    });
}

void removeStartupRecorders() {
    frmMain::pauseHook() = nullptr;
    tk::setDialogResponder(nullptr);
    sys::setEndHandler(nullptr);
    tk::Screen::overrideTwipsPerPixel(0, 0);
    tk::Screen::overrideSizePixels(0, 0);
}

}  // namespace testwin
