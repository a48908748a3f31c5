#pragma once
// A folder list: the current folder (Path) with the chain of folders above it and its sub-folders
// below it. A double-click (or Enter) on an entry moves there. It starts at the process's current
// folder, or at the user's home folder when the current one cannot be listed.
// Paths use "/" and have no trailing separator, except the root "/". Hidden folders (names that
// begin with ".") are not listed.
//
//   dirFiles.onChange = [this] { dirFiles_Change(); };
//   dirFiles.setPath(drvCombo.Drive());          // raises onChange when the folder differs
//   for (int i = 0; i < dirlist.ListCount(); ++i) walk(dirlist.List(i));
//
// ListIndex and List count as the classic folder list does: 0 .. ListCount - 1 are the
// sub-folders in name order (without regard to case), -1 is Path itself, -2 its parent, and so on.
#include <functional>
#include <string>
#include <vector>

#include "platform/toolkit/Color.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/Font.h"

class QListWidget;

namespace tk {

class DirListBox : public Control {
  public:
    explicit DirListBox(Control* parent);

    const std::string& Path() const { return path_; }
    // A folder that does not exist or cannot be listed fails with error 76 and changes nothing.
    // A relative path is taken from the process's current folder.
    void setPath(const std::string& path);
    // Number of sub-folders of Path.
    int ListCount() const { return static_cast<int>(subs_.size()); }
    // Full path of an entry ("" outside the list).
    std::string List(int index) const;
    // The highlighted entry (-1: Path itself).
    int ListIndex() const { return listIndex_; }
    void setListIndex(int index);
    // Reads the folder again.
    void Refresh() override;

    Color BackColor() const { return back_; }
    void setBackColor(Color c);
    Color ForeColor() const { return fore_; }
    void setForeColor(Color c);
    const tk::Font& Font() const { return font_; }
    void setFont(const tk::Font& f);

    // Path changed (by code or by the user).
    std::function<void()> onChange;

  private:
    void show();
    void look();

    QListWidget* list_;
    std::string path_;
    std::vector<std::string> chain_;  // "/" down to Path
    std::vector<std::string> subs_;
    int listIndex_ = -1;
    bool filling_ = false;
    Color back_ = kWindowBackground, fore_ = kWindowText;
    tk::Font font_;
};

}  // namespace tk
