/*
 * Fills a combo box with mounted volumes: mountedVolumes asks Qt (or the test override), keeps
 * readable volumes under the music places, drops duplicates and puts "/" first. fill rebuilds the
 * combo and keeps the previous choice by folder. choose and the combo's change handler both update
 * index_, and filling_ keeps rows set by code from reaching the handler. Drive, List and setDrive
 * read volumes_, whose order matches the combo's rows.
 */
#include "platform/toolkit/DriveListBox.h"

#include <QComboBox>
#include <QStorageInfo>
#include <QString>
#include <algorithm>

#include "platform/toolkit/ControlWidget.h"
#include "platform/toolkit/Error.h"
#include "platform/toolkit/FolderListing.h"
#include "platform/toolkit/WidgetLook.h"

namespace tk {
namespace {

// Function-local static, created on first use and shared by every DriveListBox.
std::vector<DriveListBox::Volume>& overridden() {
    static std::vector<DriveListBox::Volume> v;
    return v;
}

bool musicPlace(const std::string& f) {
    // Example: "/media/usb" and "/media" match; "/mediax" does not, since the prefix test needs
    // the trailing slash.
    for (const char* base : {"/home", "/media", "/mnt", "/run/media"}) {
        const std::string b = base;
        if (f == b || f.rfind(b + "/", 0) == 0) return true;
    }
    return false;
}

std::vector<DriveListBox::Volume> mountedVolumes() {
    std::vector<DriveListBox::Volume> v;
    std::string rootLabel;
    if (!overridden().empty()) {
        // Override entries are taken as given, without the readability or place checks.
        v = overridden();
    } else {
        for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
            if (!s.isValid() || !s.isReady()) continue;
            const std::string f = detail::normalFolder(s.rootPath().toStdString());
            // The root is only remembered for its label; it is put back at the front below.
            if (f == "/") rootLabel = s.name().toStdString();
            if (f != "/" && musicPlace(f) && detail::canList(f)) v.push_back({f, s.name().toStdString()});
        }
    }
    // Removes any "/" so it appears once and first; then sorts by folder and drops entries with a
    // repeated folder, keeping one of each.
    v.erase(std::remove_if(v.begin(), v.end(), [](const DriveListBox::Volume& x) { return x.folder == "/"; }),
            v.end());
    std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.folder < b.folder; });
    v.erase(
        std::unique(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.folder == b.folder; }),
        v.end());
    v.insert(v.begin(), {"/", rootLabel});
    return v;
}

std::string entryText(const DriveListBox::Volume& v) {
    // Example: folder "/media/usb" with label "MUSIC" gives "/media/usb [MUSIC]"; an empty label
    // shows the folder alone.
    return v.label.empty() ? v.folder : v.folder + " [" + v.label + "]";
}

}  // namespace

void DriveListBox::overrideVolumes(std::vector<Volume> volumes) {
    overridden() = std::move(volumes);
}

DriveListBox::DriveListBox(Control* parent) : Control(parent), combo_(new QComboBox(containerWidget())) {
    combo_->setEditable(false);
    QObject::connect(combo_, &QComboBox::currentIndexChanged, [this](int i) {
        // Ignores rows set while filling_ is true, a cleared combo (-1) and the row already
        // chosen.
        if (filling_ || i < 0 || i == index_) return;
        index_ = i;
        detail::guarded(onChange);
    });
    attach(combo_);
    look();
    fill();
}

void DriveListBox::fill() {
    // Drive reads the old volumes_ and index_, so it must run before volumes_ is replaced.
    const std::string was = Drive();
    volumes_ = mountedVolumes();
    filling_ = true;
    combo_->clear();
    for (const Volume& v : volumes_) combo_->addItem(QString::fromStdString(entryText(v)));
    // Falls back to row 0, "/", when the previous folder is gone.
    index_ = 0;
    for (int i = 0; i < ListCount(); ++i)
        if (volumes_[i].folder == was) index_ = i;
    combo_->setCurrentIndex(index_);
    filling_ = false;
    // A volume's folder and label can be long: the open list shows them whole.
    detail::widenDropDown(combo_);
}

void DriveListBox::Refresh() {
    fill();
}

std::string DriveListBox::Drive() const {
    // An out-of-range index_ reports "/".
    return index_ >= 0 && index_ < ListCount() ? volumes_[index_].folder : std::string("/");
}

void DriveListBox::setDrive(const std::string& drive) {
    const std::string f = detail::normalFolder(drive);
    for (int i = 0; i < ListCount(); ++i)
        if (volumes_[i].folder == f || entryText(volumes_[i]) == drive) return choose(i);
    throw Error(kErrDeviceUnavailable);
}

void DriveListBox::setListIndex(int index) {
    if (index < 0 || index >= ListCount()) throw Error(kErrInvalidPropertyValue);
    choose(index);
}

void DriveListBox::choose(int index) {
    // Choosing the current row does nothing and raises no onChange.
    if (index == index_) return;
    index_ = index;
    // filling_ keeps the combo's change handler quiet, so onChange is raised once, here.
    filling_ = true;
    combo_->setCurrentIndex(index);
    filling_ = false;
    if (onChange) onChange();
}

std::string DriveListBox::List(int index) const {
    return index >= 0 && index < ListCount() ? entryText(volumes_[index]) : std::string();
}

void DriveListBox::look() {
    detail::applyLook(combo_, back_, fore_, font_);
    // A new font can change the text width, so the drop-down is widened again.
    detail::widenDropDown(combo_);
}

void DriveListBox::setBackColor(Color c) {
    back_ = c;
    look();
}
void DriveListBox::setForeColor(Color c) {
    fore_ = c;
    look();
}
void DriveListBox::setFont(const tk::Font& f) {
    font_ = f;
    look();
}

}  // namespace tk
