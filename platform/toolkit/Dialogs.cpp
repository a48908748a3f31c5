/*
 * Both dialog calls first ask the process-wide responder and open a Qt dialog only when it is
 * empty. The low three bits of buttons pick the button set and the bits under 0x70 pick the icon.
 * A message box maps each Qt button back to its answer through one choices table, and closing it
 * without a button gives the set's cancel-like answer.
 */
#include "platform/toolkit/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <vector>

namespace tk {
namespace {

// A function-local static, so the responder exists on first use and lasts for the whole program.
DialogResponder& responder() {
    static DialogResponder r;
    return r;
}

int firstButton(int buttons) {
    // Gives the answer that a responder's 0 stands for, e.g. vbYesNo | vbQuestion is 36, and 36 &
    // 7 = 4 gives vbYes.
    switch (buttons & 7) {
        case vbOKCancel:
            return vbOK;
        case vbAbortRetryIgnore:
            return vbAbort;
        case vbYesNoCancel:
        case vbYesNo:
            return vbYes;
        case vbRetryCancel:
            return vbRetry;
        default:
            return vbOK;
    }
}

QString text(const std::string& s) {
    QString q = QString::fromStdString(s);
    // Folds CR LF into LF, so both line endings give the same lines.
    q.replace("\r\n", "\n");
    return q;
}

int showMessageBox(const std::string& prompt, int buttons, const std::string& title) {
    QMessageBox box;
    box.setWindowTitle(title.empty() ? QCoreApplication::applicationName() : QString::fromStdString(title));
    box.setText(text(prompt));
    // Any value other than the four icons, e.g. 0, shows no icon.
    switch (buttons & 0x70) {
        case vbCritical:
            box.setIcon(QMessageBox::Critical);
            break;
        case vbQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case vbExclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case vbInformation:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
    }
    struct Choice {
        QMessageBox::StandardButton qt;
        int answer;
    };
    std::vector<Choice> choices;
    switch (buttons & 7) {
        case vbOKCancel:
            choices = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
            break;
        case vbAbortRetryIgnore:
            choices = {{QMessageBox::Abort, vbAbort},
                       {QMessageBox::Retry, vbRetry},
                       {QMessageBox::Ignore, vbIgnore}};
            break;
        case vbYesNoCancel:
            choices = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
            break;
        case vbYesNo:
            choices = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
            break;
        case vbRetryCancel:
            choices = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
            break;
        default:
            choices = {{QMessageBox::Ok, vbOK}};
            break;
    }
    QMessageBox::StandardButtons set;
    for (const Choice& c : choices) set |= c.qt;
    box.setStandardButtons(set);
    // exec returns the StandardButton that was pressed, which is matched against the table.
    int pressed = box.exec();
    for (const Choice& c : choices)
        if (pressed == c.qt) return c.answer;
    // Closed without a button: the cancel-like answer where there is one.
    if ((buttons & 7) == vbYesNo) return vbNo;
    // An OK-only box has nothing to cancel, so closing it still answers vbOK.
    if ((buttons & 7) == vbOKOnly) return vbOK;
    return vbCancel;
}

}  // namespace

void setDialogResponder(DialogResponder r) {
    responder() = std::move(r);
}

int MsgBox(const std::string& prompt, int buttons, const std::string& title) {
    if (responder()) {
        DialogRequest req;
        req.kind = DialogRequest::Kind::MessageBox;
        req.prompt = prompt;
        req.title = title;
        req.buttons = buttons;
        DialogReply reply = responder()(req);
        // A reply of 0 takes the first button of the set, e.g. vbOK for vbOKCancel.
        return reply.result != 0 ? reply.result : firstButton(buttons);
    }
    return showMessageBox(prompt, buttons, title);
}

bool BrowseForFolder(std::string& folder, const std::string& title, int flags) {
    if (responder()) {
        DialogRequest req;
        req.kind = DialogRequest::Kind::FolderPicker;
        req.prompt = title;
        req.flags = flags;
        DialogReply reply = responder()(req);
        // folder is left untouched unless the reply says a folder was chosen.
        if (reply.chosen) folder = reply.folder;
        return reply.chosen;
    }
    // The picker opens at the user's home folder.
    QString dir = QFileDialog::getExistingDirectory(nullptr, QString::fromStdString(title), QDir::homePath());
    // A cancelled picker returns an empty path, so folder stays unchanged.
    if (dir.isEmpty()) return false;
    folder = dir.toStdString();
    return true;
}

}  // namespace tk
