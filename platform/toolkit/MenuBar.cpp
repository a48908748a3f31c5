/*
 * Puts a menu bar inside the window (not the platform's native bar) at the window's top-left and
 * keeps it as wide as the window. An event filter on the window's widget calls follow on each
 * resize, and follow also runs after every change that can alter the bar's height: a font, a new
 * menu, a new command. Items are owned in items_ and each wraps either a QMenu (a menu) or a
 * QAction (an item of a menu or a command on the bar), whose triggered signal runs onClick through
 * guarded.
 */
#include "platform/toolkit/MenuBar.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QString>

#include "platform/toolkit/ControlWidget.h"
#include "platform/toolkit/Error.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Screen.h"

namespace tk {

// Keeps the bar as wide as its window whenever the window system resizes the window.
class MenuBar::WidthFollower : public QObject {
  public:
    explicit WidthFollower(MenuBar* owner) : owner_(owner) {}

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize) owner_->follow();
        // Returning false lets the window go on handling its own resize.
        return false;
    }

  private:
    MenuBar* owner_;
};

MenuBar::MenuBar(Form* window) : Control(window), bar_(new QMenuBar(containerWidget())), window_(window) {
    bar_->setNativeMenuBar(false);
    attach(bar_);
    // The filter is installed only when the window has a widget; without one follower_ stays null
    // and follow takes the width from pixelWidth.
    if (QWidget* w = window->widget()) {
        follower_ = new WidthFollower(this);
        w->installEventFilter(follower_);
    }
    follow();
}

MenuBar::~MenuBar() {
    if (follower_) {
        // The filter is taken off the window's widget before the follower is deleted.
        if (QWidget* w = window_->widget()) w->removeEventFilter(follower_);
        delete follower_;
    }
}

void MenuBar::follow() {
    // The bar's height comes from its size hint, so a larger font or a wrapped row of menus makes
    // the bar taller, converted to twips for Move.
    const int h = bar_->sizeHint().height();
    const int w = window_->widget() ? window_->widget()->width() : window_->pixelWidth();
    Move(0, 0, Screen::toTwipsX(w), Screen::toTwipsY(h));
}

void MenuBar::setFont(const tk::Font& f) {
    bar_->setFont(toQFont(f));
    follow();
}

MenuBar::Item& MenuBar::add(const std::string& caption) {
    items_.push_back(std::make_unique<Item>());
    Item& item = *items_.back();
    item.caption_ = caption;
    return item;
}

namespace {

void connectChoice(QAction* a, MenuBar::Item& item) {
    // Captures the Item by reference; it stays valid because items_ holds each Item by unique_ptr
    // for the bar's lifetime.
    QObject::connect(a, &QAction::triggered, [&item] { detail::guarded(item.onClick); });
}

}  // namespace

MenuBar::Item& MenuBar::AddMenu(const std::string& caption) {
    Item& item = add(caption);
    item.menu_ = bar_->addMenu(QString::fromStdString(caption));
    follow();
    return item;
}

// No follow here: an item goes into a drop-down menu and does not change the bar's size.
MenuBar::Item& MenuBar::AddItem(Item& menu, const std::string& caption) {
    if (!menu.menu_) throw Error(kErrInvalidPropertyValue);
    Item& item = add(caption);
    item.action_ = menu.menu_->addAction(QString::fromStdString(caption));
    connectChoice(item.action_, item);
    return item;
}

MenuBar::Item& MenuBar::AddCommand(const std::string& caption) {
    Item& item = add(caption);
    item.action_ = bar_->addAction(QString::fromStdString(caption));
    connectChoice(item.action_, item);
    follow();
    return item;
}

void MenuBar::Item::Caption(const std::string& text) {
    caption_ = text;
    if (menu_) menu_->setTitle(QString::fromStdString(text));
    if (action_) action_->setText(QString::fromStdString(text));
}

void MenuBar::Item::setEnabled(bool v) {
    enabled_ = v;
    if (menu_) menu_->setEnabled(v);
    if (action_) action_->setEnabled(v);
}

void MenuBar::Item::Click() {
    // A disabled item and a menu do nothing; unlike a user's choice, onClick is called directly
    // rather than through guarded.
    if (enabled_ && !menu_ && onClick) onClick();
}

}  // namespace tk
