#pragma once
// A list view in report view: column headers with widths in twips, rows (ListItem) with a text
// per column, a check box per row when Checkboxes is on, single selection.
//
//   lvFiles.setCheckboxes(true);
//   lvFiles.AddColumn("Filename", 3800);
//   tk::ListItem& row = lvFiles.AddItem("track.mp3");   // appended; AddItem(text, 3) inserts at row 3
//   lvFiles.onColumnClick = [this](tk::ColumnHeader& c) { lvFiles_ColumnClick(c); };
//   lvFiles.onMouseUp = [this](int b, int s, float x, float y) { if (tk::ListItem* r = lvFiles.HitTest(x, y))
//   ... };
//
// Rows and columns count from 1. Sorting: while Sorted is on the rows stand in the order of the
// SortKey column's text (0 = the first column), SortOrder lvwAscending or lvwDescending; turning
// it on sorts at once, rows added meanwhile go to their sorted place, turning it off keeps the
// order. Texts compare without regard to case; equal texts keep their order. A click on a column
// header raises onColumnClick and sorts nothing by itself.
//
// Events: the mouse events of MouseEvents (X, Y in the container's scale, relative to the control
// including its header; HitTest takes the same coordinates), onItemCheck when a row's mark changes
// by the user or by code, onItemClick when the user clicks a row, onKeyDown before a key acts
// (KeyCode as in TextBox; setting it to 0 swallows the key).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/toolkit/Color.h"
#include "platform/toolkit/ColumnHeader.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/Font.h"
#include "platform/toolkit/ListItem.h"
#include "platform/toolkit/MouseEvents.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace tk {

inline constexpr int lvwAscending = 0, lvwDescending = 1;

class ListView : public Control, public MouseEvents {
  public:
    explicit ListView(Control* parent);
    ~ListView() override;

    ColumnHeader& AddColumn(const std::string& text, double width = 1440);
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    // Column 1 .. ColumnCount; others fail with error 35600.
    ColumnHeader& Column(int index);

    // index 0 appends; 1 .. ItemCount + 1 inserts there (ignored while Sorted); others fail with
    // error 35600.
    ListItem& AddItem(const std::string& text, int index = 0, const std::string& key = {});
    // The same with every text of the row at once: texts[0] its text, then its sub-items in order
    // (the view hears of the row once, not once a text: what a list of thousands of rows needs).
    ListItem& AddItem(const std::vector<std::string>& texts, int index = 0);
    void RemoveItem(int index);
    void Clear();
    int ItemCount() const;
    ListItem& Item(int index);
    // The selected row, or nullptr.
    ListItem* SelectedItem() const;
    // The row under the point, or nullptr over empty space and the header.
    ListItem* HitTest(float x, float y) const;

    bool Checkboxes() const { return checkboxes_; }
    void setCheckboxes(bool v);
    bool Sorted() const { return sorted_; }
    void setSorted(bool v);
    int SortKey() const { return sortKey_; }
    void setSortKey(int column);
    int SortOrder() const { return sortOrder_; }
    void setSortOrder(int order);

    Color BackColor() const { return back_; }
    void setBackColor(Color c);
    Color ForeColor() const { return fore_; }
    void setForeColor(Color c);
    const tk::Font& Font() const { return font_; }
    void setFont(const tk::Font& f);

    std::function<void(ColumnHeader& ColumnHeader)> onColumnClick;
    std::function<void(ListItem& Item)> onItemCheck;
    std::function<void(ListItem& Item)> onItemClick;
    std::function<void(int& KeyCode, int Shift)> onKeyDown;

    // Used by ListItem, ColumnHeader and the view's widget.
    void columnChanged(ColumnHeader& c);
    void itemChecked(ListItem& item, bool fromCode);
    QTreeWidget* tree() const;
    void viewMouse(int kind, int button, int shift, double x, double y);
    bool viewKey(int qtKey, int shift);

  private:
    class Widget;
    void sortNow();
    void applyColumns();
    void look();
    int sortedPlace(const std::string& text) const;

    Widget* tree_;
    std::vector<std::unique_ptr<ColumnHeader>> columns_;
    bool checkboxes_ = false;
    bool sorted_ = false;
    int sortKey_ = 0;
    int sortOrder_ = lvwAscending;
    bool applying_ = false;
    Color back_ = kWindowBackground, fore_ = kWindowText;
    tk::Font font_;
};

}  // namespace tk
