/*
 * Keeps a pop-up menu's items as heap-held MenuItem objects and shows them in one of two ways:
 * through a process-wide responder, or, when none is set, through a QMenu opened at the pointer.
 * Popup maps the action Qt returns back to an item index. It then checks that index against the
 * items again before running the item's onClick, so a responder's answer passes the same checks as
 * a real choice.
 */
#include "platform/toolkit/PopupMenu.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QString>

#include "platform/toolkit/Error.h"

namespace tk {
namespace {

// A function-local static, so the responder is created on first use and shared by every menu; it
// starts empty, which selects the real menu.
PopupResponder& responder() {
    static PopupResponder r;
    return r;
}

}  // namespace

void setPopupResponder(PopupResponder r) {
    responder() = std::move(r);
}

MenuItem& PopupMenu::AddItem(const std::string& caption) {
    items_.push_back(std::make_unique<MenuItem>());
    items_.back()->Caption = caption;
    return *items_.back();
}

MenuItem& PopupMenu::Item(int index) {
    if (index < 0 || index >= ItemCount()) throw Error(kErrIndexOutOfBounds);
    return *items_[index];
}

const MenuItem& PopupMenu::Item(int index) const {
    if (index < 0 || index >= ItemCount()) throw Error(kErrIndexOutOfBounds);
    return *items_[index];
}

int PopupMenu::indexOf(const std::string& caption) const {
    for (int i = 0; i < ItemCount(); ++i)
        if (items_[i]->Caption == caption) return i;
    return -1;
}

int PopupMenu::Popup() {
    int chosen = -1;
    if (responder()) {
        chosen = responder()(*this);
    } else {
        QMenu menu;
        // Indexed like items_; hidden items and separators keep a null entry, so a picked action
        // maps back to its own item's index.
        std::vector<QAction*> actions(items_.size(), nullptr);
        for (size_t i = 0; i < items_.size(); ++i) {
            const MenuItem& m = *items_[i];
            if (!m.Visible) continue;
            if (m.isSeparator()) {
                menu.addSeparator();
                continue;
            }
            QAction* a = menu.addAction(QString::fromStdString(m.Caption));
            a->setEnabled(m.Enabled);
            a->setCheckable(m.Checked);
            a->setChecked(m.Checked);
            actions[i] = a;
        }
        QAction* picked = menu.exec(QCursor::pos());
        for (size_t i = 0; i < actions.size(); ++i)
            if (picked && actions[i] == picked) chosen = static_cast<int>(i);
    }
    if (chosen < 0 || chosen >= ItemCount()) return -1;
    MenuItem& m = *items_[chosen];
    if (m.isSeparator() || !m.Visible || !m.Enabled) return -1;
    if (m.onClick) m.onClick();
    return chosen;
}

}  // namespace tk
