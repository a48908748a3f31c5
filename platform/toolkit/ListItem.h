#pragma once
// One row of a list view: the text of the first column, the texts of the other columns
// (SubItems 1 .. column count - 1), its check mark and selection, and a Key and Tag for the caller.
// Texts are kept as the bytes they were given (a file name need not be UTF-8) and come back
// unchanged; the view shows each up to its first NUL, with any byte that is not part of UTF-8
// shown as the Latin-1 character of that byte.
// Index is the row's place from 1; it changes when rows are inserted, removed or sorted. A row
// lives until it is removed from its list view (references to it are then invalid).
//
//   tk::ListItem& row = lvFiles.AddItem(getFileName(cFilename));
//   row.setSubItems(5, cFilename);
//   if (!row.Checked()) row.setChecked(true);     // raises the view's onItemCheck
#include <string>

class QString;
class QTreeWidgetItem;

namespace tk {

// What the view shows for a text's bytes (see above).
QString listDisplayText(const std::string& bytes);
// A cell's bytes, and setting them (shown as listDisplayText).
std::string cellText(const QTreeWidgetItem& row, int column);
void setCellText(QTreeWidgetItem& row, int column, const std::string& bytes);

class ListView;

class ListItem {
  public:
    ListItem(ListView* view, QTreeWidgetItem* row) : view_(view), row_(row) {}
    ListItem(const ListItem&) = delete;
    ListItem& operator=(const ListItem&) = delete;

    int Index() const;
    std::string Text() const;
    void setText(const std::string& text);
    // Column i's text (1 .. column count - 1); other columns fail with error 35600.
    std::string SubItems(int i) const;
    void setSubItems(int i, const std::string& text);
    bool Checked() const { return checked_; }
    // Raises the view's onItemCheck when the mark changes.
    void setChecked(bool v);
    bool Selected() const;
    // Selecting a row clears the selection of the others.
    void setSelected(bool v);

    std::string Key;
    std::string Tag;

    tk::ListView& view() const { return *view_; }

  private:
    friend class tk::ListView;
    tk::ListView* view_;
    QTreeWidgetItem* row_;
    bool checked_ = false;
};

}  // namespace tk
