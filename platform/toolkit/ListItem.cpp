/*
 * Gives each cell two copies of its text. The exact bytes are stored under kBytesRole beside the
 * text shown, so reading a cell gives back what was stored even when it is not valid UTF-8.
 * listDisplayText builds the shown text: well-formed UTF-8 sequences are decoded, and any other
 * byte shows as the character with the same value, up to the first NUL. ListItem forwards text,
 * sub-items, check state and selection to its QTreeWidgetItem in the owning ListView, blocking the
 * tree's signals while texts and the check box change.
 */
#include "platform/toolkit/ListItem.h"

#include <QByteArray>
#include <QSignalBlocker>
#include <QString>
#include <QTreeWidget>
#include <QVariant>
#include <algorithm>

#include "platform/toolkit/Error.h"
#include "platform/toolkit/ListView.h"

namespace tk {

namespace {
// Where a cell keeps its bytes beside the text it shows.
constexpr int kBytesRole = Qt::UserRole + 1;

// Length of the well-formed UTF-8 sequence at s[i] (1..4), or 0 when there is none.
std::size_t utf8Length(const std::string& s, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = at(i);
    std::size_t n;
    // lo and hi narrow the second byte to reject overlong forms and values past the last code
    // point: E0 needs A0..BF, ED needs 80..9F, F0 needs 90..BF and F4 needs 80..8F. C0, C1, F5..FF
    // and a lone continuation byte give 0. For example, C3 A9 gives 2, and E0 80 80 gives 0.
    unsigned lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // The length is checked before any later byte is read.
    if (i + n > s.size() || at(i + 1) < lo || at(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if ((at(i + k) & 0xC0) != 0x80) return 0;
    return n;
}
}  // namespace

QString listDisplayText(const std::string& bytes) {
    // find gives npos when there is no NUL, so min yields the whole string.
    const std::size_t end = std::min(bytes.find('\0'), bytes.size());
    QString out;
    out.reserve(static_cast<qsizetype>(end));
    for (std::size_t i = 0; i < end;) {
        const std::size_t n = utf8Length(bytes, i);
        if (n == 0 || i + n > end) {
            // A byte outside a valid sequence shows as the character of the same value: "caf"
            // followed by E9 with no continuation bytes shows E9 as U+00E9.
            out += QChar(static_cast<unsigned char>(bytes[i]));
            ++i;
        } else {
            out += QString::fromUtf8(bytes.data() + i, static_cast<qsizetype>(n));
            i += n;
        }
    }
    return out;
}

std::string cellText(const QTreeWidgetItem& row, int column) {
    const QVariant bytes = row.data(column, kBytesRole);
    // Cells written through setCellText return their stored bytes, including anything after a NUL;
    // other cells return their shown text as UTF-8.
    if (bytes.isValid()) return bytes.toByteArray().toStdString();
    return row.text(column).toStdString();
}

void setCellText(QTreeWidgetItem& row, int column, const std::string& bytes) {
    row.setData(column, kBytesRole, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    row.setText(column, listDisplayText(bytes));
}

// The texts and the check state live in the widget's row.

int ListItem::Index() const {
    // Indexes are 1-based; a row not found in the tree gives 0.
    return view_->tree()->indexOfTopLevelItem(row_) + 1;
}

std::string ListItem::Text() const {
    return cellText(*row_, 0);
}

void ListItem::setText(const std::string& text) {
    // The tree emits no signals for this change.
    QSignalBlocker block(view_->tree());
    setCellText(*row_, 0, text);
}

std::string ListItem::SubItems(int i) const {
    // Sub-items are columns 1..ColumnCount-1; column 0 is Text.
    if (i < 1 || i >= view_->ColumnCount()) throw Error(kErrIndexOutOfBounds);
    return cellText(*row_, i);
}

void ListItem::setSubItems(int i, const std::string& text) {
    if (i < 1 || i >= view_->ColumnCount()) throw Error(kErrIndexOutOfBounds);
    QSignalBlocker block(view_->tree());
    setCellText(*row_, i, text);
}

void ListItem::setChecked(bool v) {
    if (v == checked_) return;
    // checked_ is kept even without Checkboxes; the box is updated only when shown, and the view
    // is told about every real change.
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
    // Selecting makes the row current and the only selected row; deselecting clears only this row.
    if (v)
        view_->tree()->setCurrentItem(row_, 0,
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        row_->setSelected(false);
}

}  // namespace tk
