/*
 * Implements the list view on a QTreeWidget used as a flat, single-selection report list. Each
 * widget row is a Row that embeds its ListItem, so rowOf recovers the caller's item from a widget
 * item and the item is destroyed together with its row. Column headers live in columns_ and are
 * pushed to the widget by applyColumns, whose applying_ flag keeps the resize handler from writing
 * widths back. Header clicks, check changes, row clicks and the Widget subclass's mouse and key
 * overrides are routed into the view's callbacks. Sorting takes every row out, stable-sorts and
 * reinserts it, and sortedPlace finds where a new row belongs.
 */
#include "platform/toolkit/ListView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QString>
#include <QTreeWidget>
#include <algorithm>

#include "platform/toolkit/ControlWidget.h"
#include "platform/toolkit/Error.h"
#include "platform/toolkit/Screen.h"
#include "platform/toolkit/TextBox.h"
#include "platform/toolkit/WidgetLook.h"

namespace tk {
namespace {

// The kind passed to viewMouse; any value other than kDown, kMove or kUp is handled there as a
// double click.
enum MouseKind { kDown, kMove, kUp, kDbl };

// A row of the widget carries its ListItem, so the item lives and dies with the row.
struct Row : QTreeWidgetItem {
    // The UserType tag is what lets rowOf downcast, and the embedded item gets this row as its
    // row_.
    Row(ListView* view) : QTreeWidgetItem(QTreeWidgetItem::UserType), item(view, this) {}
    ListItem item;
};

// Yields null for a null item or an item of any other type, so callers that cannot rule those out
// must check; rows made by AddItem always carry the tag.
Row* rowOf(QTreeWidgetItem* q) {
    return q && q->type() == QTreeWidgetItem::UserType ? static_cast<Row*>(q) : nullptr;
}

using detail::guarded;

}  // namespace

// The tree widget behind the view: reports mouse and keys in the control's own coordinates after
// the widget has done its own work (selection, check boxes).
class ListView::Widget : public QTreeWidget {
  public:
    // owner_ stays set until detach, which the view's destructor calls so that later events are
    // dropped.
    Widget(ListView* owner, QWidget* parent) : QTreeWidget(parent), owner_(owner) {}
    void detach() { owner_ = nullptr; }

  protected:
    // The base handler runs first so selection and check boxes have already changed when the
    // caller's MouseDown sees the press.
    void mousePressEvent(QMouseEvent* e) override {
        QTreeWidget::mousePressEvent(e);
        report(kDown, e, e->button());
    }
    // Moves report every held button (buttons()), while press, release and double click report
    // only the one button that changed (button()).
    void mouseMoveEvent(QMouseEvent* e) override {
        QTreeWidget::mouseMoveEvent(e);
        report(kMove, e, e->buttons());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        QTreeWidget::mouseReleaseEvent(e);
        report(kUp, e, e->button());
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        QTreeWidget::mouseDoubleClickEvent(e);
        report(kDbl, e, e->button());
    }
    // A false answer from viewKey means the caller set KeyCode to 0, so the key never reaches the
    // tree widget and cannot move the selection; with no owner every key goes through.
    void keyPressEvent(QKeyEvent* e) override {
        if (owner_ && !owner_->viewKey(e->key(), detail::ControlWidget::shiftBits(e->modifiers()))) return;
        QTreeWidget::keyPressEvent(e);
    }

  private:
    // Positions arrive relative to the viewport; mapping them to the tree widget puts the header
    // inside the coordinates, and the fractional part is added back because mapTo works on integer
    // points. With the viewport 20 px below the widget's top, (10.5, 3.25) becomes (10.5, 23.25).
    void report(int kind, QMouseEvent* e, Qt::MouseButtons b) {
        if (!owner_) return;
        const QPointF p =
            viewport()->mapTo(this, e->position().toPoint()) + (e->position() - e->position().toPoint());
        owner_->viewMouse(kind, detail::ControlWidget::buttonBits(b),
                          detail::ControlWidget::shiftBits(e->modifiers()), p.x(), p.y());
    }

    ListView* owner_;
};

// Sets up a flat, non-editable, single-selection widget that never sorts by itself, with clickable
// header sections that cannot be moved.
ListView::ListView(Control* parent) : Control(parent), tree_(new Widget(this, containerWidget())) {
    tree_->setRootIsDecorated(false);
    tree_->setItemsExpandable(false);
    tree_->setUniformRowHeights(true);
    tree_->setAllColumnsShowFocus(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setDragEnabled(false);
    tree_->setSortingEnabled(false);
    tree_->setColumnCount(0);
    tree_->header()->setSectionsClickable(true);
    tree_->header()->setSectionsMovable(false);
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setMinimumSectionSize(1);
    // logical is a 0-based index into columns_; the bounds check skips the placeholder column
    // applyColumns keeps when there are no ColumnHeaders.
    QObject::connect(tree_->header(), &QHeaderView::sectionClicked, [this](int logical) {
        if (logical < 0 || logical >= ColumnCount() || !onColumnClick) return;
        guarded([&] { onColumnClick(*columns_[logical]); });
    });
    // A drag of a column edge by the user stores the new width, in twips, back in its
    // ColumnHeader; resizes made by applyColumns itself are skipped through applying_.
    QObject::connect(tree_->header(), &QHeaderView::sectionResized, [this](int logical, int, int px) {
        if (applying_ || logical < 0 || logical >= ColumnCount()) return;
        columns_[logical]->width_ = Screen::toTwipsX(px);
    });
    // itemChanged fires for any cell change, text included, so only column 0 counts and a state
    // equal to checked_ is ignored; AddItem and setCheckboxes block signals while they set check
    // states, so this path raises onItemCheck for user changes.
    QObject::connect(tree_, &QTreeWidget::itemChanged, [this](QTreeWidgetItem* q, int column) {
        Row* r = rowOf(q);
        if (!r || column != 0 || !checkboxes_) return;
        const bool now = q->checkState(0) == Qt::Checked;
        if (now == r->item.checked_) return;
        r->item.checked_ = now;
        guarded([&] { itemChecked(r->item, false); });
    });
    QObject::connect(tree_, &QTreeWidget::itemClicked, [this](QTreeWidgetItem* q, int) {
        Row* r = rowOf(q);
        if (r && onItemClick) guarded([&] { onItemClick(r->item); });
    });
    attach(tree_);
    look();
}

// Clearing the widget's back pointer keeps mouse and key events from reaching a view that is being
// destroyed.
ListView::~ListView() {
    tree_->detach();
}

QTreeWidget* ListView::tree() const {
    return tree_;
}

// The new column's index is 1-based (ColumnCount() + 1 before the push); a negative width becomes
// 0, which applyColumns shows as a hidden column.
ColumnHeader& ListView::AddColumn(const std::string& text, double width) {
    columns_.push_back(std::make_unique<ColumnHeader>(this, ColumnCount() + 1, text, width < 0 ? 0 : width));
    applyColumns();
    return *columns_.back();
}

ColumnHeader& ListView::Column(int index) {
    if (index < 1 || index > ColumnCount()) throw Error(kErrIndexOutOfBounds);
    return *columns_[index - 1];
}

// The widget always keeps at least one column so rows still have a column 0 for their text and
// check box when no ColumnHeader exists. A width that converts to 0 pixels or less hides the
// column instead of sizing it.
void ListView::applyColumns() {
    applying_ = true;
    tree_->setColumnCount(std::max(1, ColumnCount()));
    QStringList labels;
    for (const auto& c : columns_) labels << QString::fromStdString(c->text_);
    tree_->setHeaderLabels(labels);
    for (int i = 0; i < ColumnCount(); ++i) {
        const int px = Screen::toPixelsX(columns_[i]->width_);
        tree_->setColumnHidden(i, px <= 0);
        if (px > 0) tree_->setColumnWidth(i, px);
    }
    applying_ = false;
}

void ListView::columnChanged(ColumnHeader&) {
    applyColumns();
}

int ListView::sortedPlace(const std::string& text) const {
    // After every row that sorts before or equal to the text: equal texts keep their order.
    const QString t = listDisplayText(text);
    // A linear scan over every row, so each sorted insertion costs time proportional to the row
    // count.
    const int n = tree_->topLevelItemCount();
    int i = 0;
    while (i < n) {
        const int c = QString::compare(tree_->topLevelItem(i)->text(sortKey_), t, Qt::CaseInsensitive);
        // Stops at the first row that sorts strictly after the text (strictly before when
        // descending). Ascending rows "a", "B", "c" with new text "b": "a" is less, "B" compares
        // equal, "c" is greater, so the place is 2, right after "B".
        if (sortOrder_ == lvwAscending ? c > 0 : c < 0) break;
        ++i;
    }
    return i;
}

ListItem& ListView::AddItem(const std::string& text, int index, const std::string& key) {
    const int n = tree_->topLevelItemCount();
    // n + 1 is accepted as well as 0; both append, since index n + 1 becomes place n.
    if (index < 0 || index > n + 1) throw Error(kErrIndexOutOfBounds);
    auto* r = new Row(this);
    r->item.Key = key;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (checkboxes_) flags |= Qt::ItemIsUserCheckable;
    r->setFlags(flags);
    {
        // Signals stay blocked while the text and first check state are set, so neither reaches
        // the itemChanged handler.
        QSignalBlocker block(tree_);
        setCellText(*r, 0, text);
        if (checkboxes_) r->setCheckState(0, Qt::Unchecked);
    }
    // Index 0 gives place n (the end); index 3 gives place 2, making the row the third.
    int place = index == 0 ? n : index - 1;
    // Only the first column is known yet; the row moves when its sort column is the first.
    if (sorted_ && sortKey_ == 0) place = sortedPlace(text);
    tree_->insertTopLevelItem(place, r);
    return r->item;
}

void ListView::RemoveItem(int index) {
    if (index < 1 || index > ItemCount()) throw Error(kErrIndexOutOfBounds);
    // Taking the row out and deleting it destroys its ListItem, so any reference to that item is
    // invalid afterwards.
    delete tree_->takeTopLevelItem(index - 1);
}

void ListView::Clear() {
    // Deletes every row and so every ListItem; columns stay.
    tree_->clear();
}

int ListView::ItemCount() const {
    return tree_->topLevelItemCount();
}

ListItem& ListView::Item(int index) {
    if (index < 1 || index > ItemCount()) throw Error(kErrIndexOutOfBounds);
    // The row is known to be a Row here because every row is inserted by AddItem.
    return rowOf(tree_->topLevelItem(index - 1))->item;
}

ListItem* ListView::SelectedItem() const {
    const QList<QTreeWidgetItem*> sel = tree_->selectedItems();
    if (sel.isEmpty()) return nullptr;
    // With single selection at most one row is selected, so the first entry is that row.
    Row* r = rowOf(sel.first());
    return r ? &r->item : nullptr;
}

// Takes coordinates in the control's mouse scale; twips are divided down to pixels and truncated.
// The point is relative to the tree widget, header included, so a point over the header maps
// outside the viewport rectangle and yields nullptr.
ListItem* ListView::HitTest(float x, float y) const {
    double px = x, py = y;
    if (mouseScale() == ScaleMode::Twips) {
        px = x / Screen::TwipsPerPixelX();
        py = y / Screen::TwipsPerPixelY();
    }
    const QPoint inView =
        tree_->viewport()->mapFrom(tree_, QPoint(static_cast<int>(px), static_cast<int>(py)));
    if (!tree_->viewport()->rect().contains(inView)) return nullptr;
    Row* r = rowOf(tree_->itemAt(inView));
    return r ? &r->item : nullptr;
}

void ListView::setCheckboxes(bool v) {
    checkboxes_ = v;
    // Signals are blocked so turning boxes on or off raises no onItemCheck; checked_ is kept while
    // boxes are hidden and shown again when they return.
    QSignalBlocker block(tree_);
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
        Row* r = rowOf(tree_->topLevelItem(i));
        Qt::ItemFlags f = r->flags();
        if (v) {
            r->setFlags(f | Qt::ItemIsUserCheckable);
            r->setCheckState(0, r->item.checked_ ? Qt::Checked : Qt::Unchecked);
        } else {
            r->setFlags(f & ~Qt::ItemIsUserCheckable);
            // Clearing the check-state data removes the box from the row rather than showing it
            // unchecked.
            r->setData(0, Qt::CheckStateRole, QVariant());
        }
    }
}

void ListView::setSorted(bool v) {
    sorted_ = v;
    // Turning sorting off only clears the flag, so the current order stays.
    if (v) sortNow();
}

void ListView::setSortKey(int column) {
    // Only negative columns are rejected here.
    if (column < 0) throw Error(kErrInvalidPropertyValue);
    sortKey_ = column;
    if (sorted_) sortNow();
}

void ListView::setSortOrder(int order) {
    if (order != lvwAscending && order != lvwDescending) throw Error(kErrInvalidPropertyValue);
    sortOrder_ = order;
    if (sorted_) sortNow();
}

// The selected and current rows are recorded before the rows are taken out and restored after
// reinsertion; the current row is restored with NoUpdate so the selection is not changed by it.
// The stable sort keeps rows with equal shown text in their previous order, comparing without
// regard to case.
void ListView::sortNow() {
    QTreeWidgetItem* selected = nullptr;
    if (ListItem* s = SelectedItem()) selected = s->row_;
    QTreeWidgetItem* current = tree_->currentItem();
    QList<QTreeWidgetItem*> rows;
    while (tree_->topLevelItemCount() > 0) rows << tree_->takeTopLevelItem(0);
    const int key = sortKey_;
    const bool up = sortOrder_ == lvwAscending;
    std::stable_sort(rows.begin(), rows.end(), [key, up](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        const int c = QString::compare(a->text(key), b->text(key), Qt::CaseInsensitive);
        return up ? c < 0 : c > 0;
    });
    tree_->insertTopLevelItems(0, rows);
    if (current) tree_->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    if (selected) selected->setSelected(true);
}

void ListView::itemChecked(ListItem& item, bool) {
    // Raised the same way whether the change came from the user or from code.
    if (onItemCheck) onItemCheck(item);
}

void ListView::viewMouse(int kind, int button, int shift, double x, double y) {
    switch (kind) {
        case kDown:
            raiseMouseDown(*this, button, shift, x, y);
            break;
        case kMove:
            raiseMouseMove(*this, button, shift, x, y);
            break;
        case kUp:
            raiseMouseUp(*this, button, shift, x, y);
            break;
        default:
            raiseDblClick(*this, button, shift, x, y);
            break;
    }
}

bool ListView::viewKey(int qtKey, int shift) {
    // With no handler the key goes to the widget unchanged.
    if (!onKeyDown) return true;
    // The handler may change code; 0, whether set by the handler or returned by keyCodeOf, makes
    // the widget skip the key.
    int code = TextBox::keyCodeOf(qtKey);
    guarded([&] { onKeyDown(code, shift); });
    return code != 0;
}

void ListView::look() {
    // Applies the stored colors and font to the tree widget; each setter below stores its value
    // and then reapplies all three.
    detail::applyLook(tree_, back_, fore_, font_);
}

void ListView::setBackColor(Color c) {
    back_ = c;
    look();
}
void ListView::setForeColor(Color c) {
    fore_ = c;
    look();
}
void ListView::setFont(const tk::Font& f) {
    font_ = f;
    look();
}

}  // namespace tk
