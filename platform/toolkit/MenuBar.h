#pragma once
// A window's menu bar along its top edge: menus with items, and top-level items that are commands
// of their own. Captions take "&" before their access key. The bar keeps the window's width; the
// window's controls go below its Height (a client-area container placed at that height).
//
//   tk::MenuBar mnuBar{this};
//   tk::MenuBar::Item& mnuFile = mnuBar.AddMenu("&File");
//   mnuBar.AddItem(mnuFile, "E&xit").onClick = [this] { Unload(); };
//   tk::MenuBar::Item& mnuSearch = mnuBar.AddCommand("&Search");
//   mnuSearch.onClick = [this] { mnuSearch_Click(); };
//   mnuSearch.Caption("&Stop");
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/toolkit/Control.h"
#include "platform/toolkit/Font.h"

class QAction;
class QMenu;
class QMenuBar;
class QObject;

namespace tk {

class Form;

class MenuBar : public Control {
  public:
    explicit MenuBar(Form* window);
    ~MenuBar() override;

    class Item {
      public:
        const std::string& Caption() const { return caption_; }
        void Caption(const std::string& text);
        bool Enabled() const { return enabled_; }
        void setEnabled(bool v);
        // Runs the item as a choice by the user would (a menu's own click does nothing).
        void Click();

        std::function<void()> onClick;

      private:
        friend class MenuBar;
        std::string caption_;
        bool enabled_ = true;
        QMenu* menu_ = nullptr;      // a menu
        QAction* action_ = nullptr;  // an item or a command
    };

    Item& AddMenu(const std::string& caption);
    // An item of a menu made by AddMenu (anything else fails with error 380).
    Item& AddItem(Item& menu, const std::string& caption);
    Item& AddCommand(const std::string& caption);

    void setFont(const tk::Font& f);

  private:
    class WidthFollower;
    void follow();
    Item& add(const std::string& caption);

    QMenuBar* bar_;
    Form* window_;
    WidthFollower* follower_ = nullptr;
    // Held by pointer so that references from the Add calls stay valid.
    std::vector<std::unique_ptr<Item>> items_;
};

}  // namespace tk
