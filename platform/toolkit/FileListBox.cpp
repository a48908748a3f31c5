/*
 * Lists the files of one folder that match a pattern in a Qt list. Each setter stores its value
 * and calls read, which lists the folder, keeps the names matchesPattern accepts and rebuilds the
 * rows from names_, so names_ and the rows share order and index. The selection lives only in the
 * Qt list.
 */
#include "platform/toolkit/FileListBox.h"

#include <QListWidget>
#include <QString>

#include "platform/toolkit/Error.h"
#include "platform/toolkit/FolderListing.h"
#include "platform/toolkit/WidgetLook.h"

namespace tk {

FileListBox::FileListBox(Control* parent) : Control(parent), list_(new QListWidget(containerWidget())) {
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    attach(list_);
    look();
    path_ = detail::startFolder();
    read();
}

void FileListBox::read() {
    std::vector<std::string> all;
    try {
        all = detail::files(path_, hidden_);
    } catch (const std::exception&) {  // a folder that cannot be listed shows no files
        all.clear();
    }
    names_.clear();
    for (std::string& n : all)
        if (detail::matchesPattern(n, pattern_)) names_.push_back(std::move(n));
    list_->clear();
    for (const std::string& n : names_) list_->addItem(QString::fromStdString(n));
}

void FileListBox::setPath(const std::string& path) {
    const std::string p = detail::normalFolder(path);
    // Only canList guards here; if the listing then fails, read shows an empty list and the new
    // path is kept.
    if (!detail::canList(p)) throw Error(kErrPathNotFound);
    const bool changed = p != path_;
    path_ = p;
    read();
    // Setting the same path rereads the folder but raises no event.
    if (changed && onPathChange) onPathChange();
}

void FileListBox::setPattern(const std::string& pattern) {
    const bool changed = pattern != pattern_;
    pattern_ = pattern;
    read();
    if (changed && onPatternChange) onPatternChange();
}

void FileListBox::setHidden(bool v) {
    // Rereads at once; no event is raised for this property.
    hidden_ = v;
    read();
}

void FileListBox::Refresh() {
    read();
}

std::string FileListBox::List(int index) const {
    return index >= 0 && index < ListCount() ? names_[index] : std::string();
}

int FileListBox::ListIndex() const {
    // -1 when no row is current.
    return list_->currentRow();
}

void FileListBox::setListIndex(int index) {
    // -1 clears the selection; any index past the last file is rejected.
    if (index < -1 || index >= ListCount()) throw Error(kErrInvalidPropertyValue);
    list_->setCurrentRow(index);
}

void FileListBox::look() {
    detail::applyLook(list_, back_, fore_, font_);
}

void FileListBox::setBackColor(Color c) {
    back_ = c;
    look();
}
void FileListBox::setForeColor(Color c) {
    fore_ = c;
    look();
}
void FileListBox::setFont(const tk::Font& f) {
    font_ = f;
    look();
}

}  // namespace tk
