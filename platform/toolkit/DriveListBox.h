#pragma once
// A drive list: the mounted volumes a DJ keeps music on, as a drop-down list. "/" comes first,
// then the volumes mounted under /home, /media, /mnt and /run/media in path order. An entry shows
// the volume's folder and its label in brackets; Drive is the chosen volume's folder, so it can be
// handed to a folder list as it stands. It starts on "/".
//
//   drvCombo.onChange = [this] { drvCombo_Change(); };   // dirFiles.setPath(drvCombo.Drive())
#include <functional>
#include <string>
#include <vector>

#include "platform/toolkit/Color.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/Font.h"

class QComboBox;

namespace tk {

class DriveListBox : public Control {
  public:
    explicit DriveListBox(Control* parent);

    std::string Drive() const;
    // A volume's folder or its entry text; anything else fails with error 68 and changes nothing.
    // Raises onChange when the choice differs.
    void setDrive(const std::string& drive);
    int ListCount() const { return static_cast<int>(volumes_.size()); }
    // The entry text of 0 .. ListCount - 1 ("" outside).
    std::string List(int index) const;
    int ListIndex() const { return index_; }
    void setListIndex(int index);
    // Reads the mounted volumes again (the choice stays when its volume is still there).
    void Refresh() override;

    Color BackColor() const { return back_; }
    void setBackColor(Color c);
    Color ForeColor() const { return fore_; }
    void setForeColor(Color c);
    const tk::Font& Font() const { return font_; }
    void setFont(const tk::Font& f);

    // The choice changed (by the user or by code).
    std::function<void()> onChange;

    struct Volume {
        std::string folder;
        std::string label;
    };
    // Test hook: lists these volumes instead of the machine's ("/" is always first); empty returns
    // to the machine's. Lists created afterwards, and Refresh, use it.
    static void overrideVolumes(std::vector<Volume> volumes);

  private:
    void fill();
    void choose(int index);
    void look();

    QComboBox* combo_;
    std::vector<Volume> volumes_;
    int index_ = 0;
    bool filling_ = false;
    Color back_ = kWindowBackground, fore_ = kWindowText;
    tk::Font font_;
};

}  // namespace tk
