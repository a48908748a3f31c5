#pragma once
// A pop-up menu: items with captions ("-" makes a separator) and click events, opened at the
// pointer. Popup() returns after the choice, when the chosen item's onClick has run.
//
//   tk::PopupMenu mnuTrack;
//   mnuTrack.AddItem("Load In Player 1").onClick = [this] { loadTrackToPlayer1(); };
//   mnuTrack.AddItem("-");
//   mnuTrack.Popup();
//
// Tests answer through the responder instead of a menu on screen:
//   tk::setPopupResponder([](const tk::PopupMenu& m) { return m.indexOf("Shift Up"); });
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tk {

struct MenuItem {
    std::string Caption;
    bool Enabled = true;
    bool Visible = true;
    bool Checked = false;
    std::function<void()> onClick;

    bool isSeparator() const { return Caption == "-"; }
};

class PopupMenu {
  public:
    MenuItem& AddItem(const std::string& caption);
    int ItemCount() const { return static_cast<int>(items_.size()); }
    // 0 .. ItemCount - 1; others fail with error 35600.
    MenuItem& Item(int index);
    const MenuItem& Item(int index) const;
    // The first item with this caption, -1 when there is none.
    int indexOf(const std::string& caption) const;

    // Opens the menu at the pointer and runs the chosen item's onClick. Returns the item's index,
    // or -1 when the menu was closed without a choice (or the choice was a separator, hidden or
    // disabled item).
    int Popup();

  private:
    // Held by pointer so that references from AddItem stay valid.
    std::vector<std::unique_ptr<MenuItem>> items_;
};

// Answers every Popup() with the returned index (-1: closed without a choice); an empty
// responder brings the real menu back.
using PopupResponder = std::function<int(const PopupMenu&)>;
void setPopupResponder(PopupResponder responder);

}  // namespace tk
