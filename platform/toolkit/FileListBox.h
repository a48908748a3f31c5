#pragma once
// A file list: the ordinary files of one folder (Path) whose names match Pattern, in name order
// without regard to case. Pattern is a ";"-separated list of wildcards ("*.mp3;*.ogg;*.wav"),
// matched without regard to case; empty pieces are skipped, so ";*.ogg" lists the .ogg files and
// an empty pattern lists nothing. Hidden files (".name") are listed only with Hidden set. It starts
// where the folder list does (the process's current folder, else the home folder) with the
// pattern "*.*".
//
//   lstFiles.onPathChange = [this] { lstFiles_PathChange(); };
//   lstFiles.setPattern(txtPattern.Text());
//   lstFiles.setPath(dirlist.Path());            // raises onPathChange when the folder differs
//   for (int i = 0; i < lstFiles.ListCount(); ++i) use(lstFiles.List(i));
#include <functional>
#include <string>
#include <vector>

#include "platform/toolkit/Color.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/Font.h"

class QListWidget;

namespace tk {

class FileListBox : public Control {
  public:
    explicit FileListBox(Control* parent);

    const std::string& Path() const { return path_; }
    // A folder that does not exist or cannot be listed fails with error 76 and changes nothing.
    // Setting a path always reads the folder again.
    void setPath(const std::string& path);
    const std::string& Pattern() const { return pattern_; }
    void setPattern(const std::string& pattern);
    bool Hidden() const { return hidden_; }
    void setHidden(bool v);

    int ListCount() const { return static_cast<int>(names_.size()); }
    // The file name (without folder) of entry 0 .. ListCount - 1; "" outside the list.
    std::string List(int index) const;
    int ListIndex() const;
    void setListIndex(int index);
    void Refresh() override;

    Color BackColor() const { return back_; }
    void setBackColor(Color c);
    Color ForeColor() const { return fore_; }
    void setForeColor(Color c);
    const tk::Font& Font() const { return font_; }
    void setFont(const tk::Font& f);

    std::function<void()> onPathChange;
    std::function<void()> onPatternChange;

  private:
    void read();
    void look();

    QListWidget* list_;
    std::string path_;
    std::string pattern_ = "*.*";
    bool hidden_ = false;
    std::vector<std::string> names_;
    Color back_ = kWindowBackground, fore_ = kWindowText;
    tk::Font font_;
};

}  // namespace tk
