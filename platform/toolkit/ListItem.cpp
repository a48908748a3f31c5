#include "platform/toolkit/ListItem.h"

#include <QSignalBlocker>
#include <QString>
#include <QTreeWidget>

#include "platform/toolkit/Error.h"
#include "platform/toolkit/ListView.h"

namespace tk {

// The texts and the check state live in the widget's row.

int ListItem::Index() const {
    return view_->tree()->indexOfTopLevelItem(row_) + 1;
}

std::string ListItem::Text() const {
    return row_->text(0).toStdString();
}

void ListItem::setText(const std::string& text) {
    QSignalBlocker block(view_->tree());
    row_->setText(0, QString::fromStdString(text));
}

std::string ListItem::SubItems(int i) const {
    if (i < 1 || i >= view_->ColumnCount()) throw Error(kErrIndexOutOfBounds);
    return row_->text(i).toStdString();
}

void ListItem::setSubItems(int i, const std::string& text) {
    if (i < 1 || i >= view_->ColumnCount()) throw Error(kErrIndexOutOfBounds);
    QSignalBlocker block(view_->tree());
    row_->setText(i, QString::fromStdString(text));
}

void ListItem::setChecked(bool v) {
    if (v == checked_) return;
    checked_ = v;
    if (view_->Checkboxes()) {
        QSignalBlocker block(view_->tree());
        row_->setCheckState(0, v ? Qt::Checked : Qt::Unchecked);
    }
    view_->itemChecked(*this, true);
}

bool ListItem::Selected() const {
    return row_->isSelected();
}

void ListItem::setSelected(bool v) {
    if (v)
        view_->tree()->setCurrentItem(row_, 0,
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        row_->setSelected(false);
}

}  // namespace tk
