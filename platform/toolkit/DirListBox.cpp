/*
 * Shows a folder as one Qt list: the rows of chain_ (root down to Path) come first, indented two
 * spaces per level, then the sub-folders of Path one level deeper. Public indices are list rows
 * shifted by chain_.size(), so row chain_.size()-1 is index -1 (Path) and row chain_.size() is
 * index 0. setPath and Refresh reload chain_ and subs_ and call show, which rebuilds the rows with
 * filling_ set so the row-change handler leaves listIndex_ alone. Activating a row turns it back
 * into an index, asks List for its path and moves there through setPath.
 */
#include "platform/toolkit/DirListBox.h"

#include <QListWidget>
#include <QString>
#include <filesystem>

#include "platform/toolkit/ControlWidget.h"
#include "platform/toolkit/Error.h"
#include "platform/toolkit/FolderListing.h"
#include "platform/toolkit/WidgetLook.h"

namespace tk {

DirListBox::DirListBox(Control* parent) : Control(parent), list_(new QListWidget(containerWidget())) {
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    QObject::connect(list_, &QListWidget::currentRowChanged, [this](int row) {
        // Rows moved by show or setListIndex (filling_ true) and a cleared selection (row -1)
        // leave the index as it is. Example: with chain_ {"/", "/home"}, row 3 gives index 1.
        if (filling_ || row < 0) return;
        listIndex_ = row - static_cast<int>(chain_.size());
    });
    QObject::connect(list_, &QListWidget::itemActivated, [this](QListWidgetItem* item) {
        // The row becomes an index the same way, so a chain row opens that ancestor and a
        // sub-folder row opens that child.
        const int row = list_->row(item);
        if (row < 0) return;
        // A folder that cannot be opened: the list stays where it is.
        detail::guarded([&] { setPath(List(row - static_cast<int>(chain_.size()))); });
    });
    attach(list_);
    look();
    const std::string start = detail::startFolder();
    try {
        // path_ and chain_ come from the path alone, and only subFolders reads the disk, so a
        // failing listing still leaves the chain shown.
        path_ = start;
        chain_ = detail::folderChain(start);
        subs_ = detail::subFolders(start);
    } catch (const std::exception&) {  // a folder that cannot be listed shows no sub-folders
        subs_.clear();
    }
    show();
}

void DirListBox::setPath(const std::string& path) {
    const std::string p = detail::normalFolder(path);
    if (!detail::canList(p)) throw Error(kErrPathNotFound);
    // Sub-folders are read into a local first, so a listing failure throws before path_, chain_ or
    // subs_ change.
    std::vector<std::string> subs;
    try {
        subs = detail::subFolders(p);
    } catch (const std::exception&) {
        throw Error(kErrPathNotFound);
    }
    // Taken before path_ is overwritten; setting the same folder again reloads and redraws but
    // raises no onChange.
    const bool changed = p != path_;
    path_ = p;
    chain_ = detail::folderChain(p);
    subs_ = std::move(subs);
    // The highlight returns to Path itself (-1), the row show selects.
    listIndex_ = -1;
    show();
    if (changed && onChange) onChange();
}

void DirListBox::Refresh() {
    try {
        subs_ = detail::subFolders(path_);
    } catch (const std::exception&) {  // a folder that cannot be listed shows no sub-folders
        subs_.clear();
    }
    listIndex_ = -1;
    show();
}

std::string DirListBox::List(int index) const {
    // Example: path_ "/home" and subs_ {"a"} give List(0) "/home/a"; at "/" no second separator is
    // added, giving "/a".
    if (index >= 0) return index < ListCount() ? path_ + (path_ == "/" ? "" : "/") + subs_[index] : "";
    const int up = -index - 1;  // -1: Path, -2: its parent ...
    // Example: chain_ {"/", "/home", "/home/u"}: index -1 gives up 0 and at 2, "/home/u"; -3 gives
    // "/"; -4 gives at -1 and "".
    const int at = static_cast<int>(chain_.size()) - 1 - up;
    return at >= 0 ? chain_[at] : "";
}

void DirListBox::setListIndex(int index) {
    // Valid indices run from -chain_.size() (the root) to ListCount()-1.
    if (index < -static_cast<int>(chain_.size()) || index >= ListCount())
        throw Error(kErrInvalidPropertyValue);
    listIndex_ = index;
    // filling_ keeps the row-change handler from recomputing listIndex_ while the row moves.
    filling_ = true;
    list_->setCurrentRow(static_cast<int>(chain_.size()) + index);
    filling_ = false;
}

void DirListBox::show() {
    filling_ = true;
    list_->clear();
    int depth = 0;
    for (const std::string& c : chain_) {
        // The root keeps its "/" name; other chain entries show only their last component.
        const std::string name = c == "/" ? "/" : std::filesystem::path(c).filename().string();
        list_->addItem(QString(depth * 2, ' ') + QString::fromStdString(name));
        ++depth;
    }
    for (const std::string& s : subs_) list_->addItem(QString(depth * 2, ' ') + QString::fromStdString(s));
    // Selects the row of Path itself, the last chain row.
    list_->setCurrentRow(static_cast<int>(chain_.size()) - 1);
    filling_ = false;
}

void DirListBox::look() {
    detail::applyLook(list_, back_, fore_, font_);
}

void DirListBox::setBackColor(Color c) {
    back_ = c;
    look();
}
void DirListBox::setForeColor(Color c) {
    fore_ = c;
    look();
}
void DirListBox::setFont(const tk::Font& f) {
    font_ = f;
    look();
}

}  // namespace tk
