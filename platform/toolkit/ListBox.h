#pragma once
// A list box: a column of text entries. With Sorted on, every entry goes to its place in text
// order without regard to case (equal texts in the order added). MultiSelect: vbMultiSelectNone
// (one entry), vbMultiSelectSimple (a click toggles) or vbMultiSelectExtended (shift and ctrl
// extend). onClick runs when the user changes the selection and when code selects an entry.
//
//   lvGrid.setSorted(true);
//   lvGrid.setMultiSelect(tk::vbMultiSelectExtended);
//   lvGrid.AddItem(path);
//   for (int i : lvGrid.SelectedIndexes()) import(lvGrid.List(i));
#include <functional>
#include <string>
#include <vector>

#include "platform/toolkit/Color.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/Font.h"

class QListWidget;

namespace tk {

inline constexpr int vbMultiSelectNone = 0, vbMultiSelectSimple = 1, vbMultiSelectExtended = 2;

class ListBox : public Control {
  public:
    explicit ListBox(Control* parent);

    // index -1 appends (or, with Sorted, places it in order).
    void AddItem(const std::string& text, int index = -1);
    // Entries outside the list fail with error 380.
    void RemoveItem(int index);
    void Clear();
    int ListCount() const;
    std::string List(int index) const;
    // The entry with the focus (-1 none).
    int ListIndex() const;
    void setListIndex(int index);
    bool Selected(int index) const;
    void setSelected(int index, bool v);
    int SelCount() const;
    // The selected entries' indexes in list order: Selected for every entry at once, in one pass
    // over the selection rather than one look-up per entry.
    std::vector<int> SelectedIndexes() const;

    bool Sorted() const { return sorted_; }
    // Set before the entries are added: it does not reorder what is there.
    void setSorted(bool v) { sorted_ = v; }
    int MultiSelect() const { return multiSelect_; }
    void setMultiSelect(int mode);

    Color BackColor() const { return back_; }
    void setBackColor(Color c);
    Color ForeColor() const { return fore_; }
    void setForeColor(Color c);
    const tk::Font& Font() const { return font_; }
    void setFont(const tk::Font& f);

    std::function<void()> onClick;
    std::function<void()> onDblClick;

  private:
    void look();
    void raiseClick();

    QListWidget* list_;
    bool sorted_ = false;
    int multiSelect_ = vbMultiSelectNone;
    bool fromCode_ = false;
    Color back_ = kWindowBackground, fore_ = kWindowText;
    tk::Font font_;
};

}  // namespace tk
