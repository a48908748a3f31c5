/*
 * Wraps a QListWidget, mapping entries, ListIndex and Selected onto its rows. fromCode_ is set
 * around every change made from code, so the itemSelectionChanged signals those changes cause do
 * not reach onClick. setListIndex and setSelected then raise onClick themselves, once. Handlers
 * run through detail::guarded. The back colour, fore colour and font are applied together by
 * look().
 */
#include "platform/toolkit/ListBox.h"

#include <QItemSelectionModel>
#include <QListWidget>
#include <QString>
#include <algorithm>

#include "platform/toolkit/ControlWidget.h"
#include "platform/toolkit/Error.h"
#include "platform/toolkit/WidgetLook.h"

namespace tk {

ListBox::ListBox(Control* parent) : Control(parent), list_(new QListWidget(containerWidget())) {
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every entry is one line: the list need not measure each one again whenever one is added.
    list_->setUniformItemSizes(true);
    // The signal fires for user and code changes alike; only user ones raise onClick here.
    QObject::connect(list_, &QListWidget::itemSelectionChanged, [this] {
        if (!fromCode_) raiseClick();
    });
    QObject::connect(list_, &QListWidget::itemDoubleClicked,
                     [this](QListWidgetItem*) { detail::guarded(onDblClick); });
    attach(list_);
    look();
}

void ListBox::raiseClick() {
    detail::guarded(onClick);
}

void ListBox::AddItem(const std::string& text, int index) {
    const QString t = QString::fromStdString(text);
    const int n = list_->count();
    // An index outside 0..count appends: with 3 entries, index 7 gives 3.
    int place = index < 0 || index > n ? n : index;
    if (sorted_) {
        // Sorted ignores index and scans from the top past every entry that compares less or
        // equal. With "a", "B", "c", adding "b" passes "a" and "B" (equal) and stops at "c", so it
        // lands at 2, after the equal text.
        place = 0;
        while (place < n && QString::compare(list_->item(place)->text(), t, Qt::CaseInsensitive) <= 0)
            ++place;
    }
    fromCode_ = true;
    list_->insertItem(place, t);
    fromCode_ = false;
}

void ListBox::RemoveItem(int index) {
    if (index < 0 || index >= list_->count()) throw Error(kErrInvalidPropertyValue);
    fromCode_ = true;
    // takeItem only detaches the row; delete frees it.
    delete list_->takeItem(index);
    fromCode_ = false;
}

void ListBox::Clear() {
    fromCode_ = true;
    list_->clear();
    fromCode_ = false;
}

int ListBox::ListCount() const {
    return list_->count();
}

std::string ListBox::List(int index) const {
    if (index < 0 || index >= list_->count()) return {};
    return list_->item(index)->text().toStdString();
}

int ListBox::ListIndex() const {
    return list_->currentRow();
}

void ListBox::setListIndex(int index) {
    // -1 clears the selection and raises no click; any other row raises onClick, even when it was
    // already current.
    if (index < -1 || index >= list_->count()) throw Error(kErrInvalidPropertyValue);
    fromCode_ = true;
    if (index < 0)
        list_->clearSelection();
    else
        list_->setCurrentRow(index, multiSelect_ == vbMultiSelectNone ? QItemSelectionModel::ClearAndSelect
                                                                      : QItemSelectionModel::Select);
    fromCode_ = false;
    if (index >= 0) raiseClick();
}

bool ListBox::Selected(int index) const {
    if (index < 0 || index >= list_->count()) throw Error(kErrInvalidPropertyValue);
    return list_->item(index)->isSelected();
}

void ListBox::setSelected(int index, bool v) {
    if (index < 0 || index >= list_->count()) throw Error(kErrInvalidPropertyValue);
    // An unchanged state raises no click.
    if (list_->item(index)->isSelected() == v) return;
    fromCode_ = true;
    // Selecting in single mode clears every other row; deselecting, or any change in the multi
    // modes, touches only this row.
    if (v && multiSelect_ == vbMultiSelectNone)
        list_->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    else
        list_->item(index)->setSelected(v);
    fromCode_ = false;
    raiseClick();
}

std::vector<int> ListBox::SelectedIndexes() const {
    std::vector<int> rows;
    for (const QModelIndex& i : list_->selectionModel()->selectedIndexes()) rows.push_back(i.row());
    // Sorted and made unique, so rows come in list order, each once, whatever order the model
    // reports them in.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int ListBox::SelCount() const {
    return static_cast<int>(list_->selectedItems().size());
}

void ListBox::setMultiSelect(int mode) {
    // An out-of-range mode fails before anything is stored.
    if (mode < vbMultiSelectNone || mode > vbMultiSelectExtended) throw Error(kErrInvalidPropertyValue);
    multiSelect_ = mode;
    list_->setSelectionMode(mode == vbMultiSelectNone     ? QAbstractItemView::SingleSelection
                            : mode == vbMultiSelectSimple ? QAbstractItemView::MultiSelection
                                                          : QAbstractItemView::ExtendedSelection);
}

void ListBox::look() {
    detail::applyLook(list_, back_, fore_, font_);
}

// The look is reapplied even when the value is unchanged.
void ListBox::setBackColor(Color c) {
    back_ = c;
    look();
}
void ListBox::setForeColor(Color c) {
    fore_ = c;
    look();
}
void ListBox::setFont(const tk::Font& f) {
    font_ = f;
    look();
}

}  // namespace tk
