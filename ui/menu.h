#pragma once
// Popup menus. An item bound to an action takes caption, hint, shortcut text, checked, enabled
// and visible state from its action and runs the action when chosen; an action of a radio group
// shows as a radio item. Plain items carry those states themselves, with a click event.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/handles.h"

namespace ui {

class Action;
class PopupMenu;

class MenuItem {
  public:
    using ClickEvent = std::function<void(MenuItem& sender)>;

    static std::unique_ptr<MenuItem> ForAction(Action& action);
    static std::unique_ptr<MenuItem> Plain(std::wstring caption);
    static std::unique_ptr<MenuItem> Separator();

    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    Action* GetAction() const { return action_; }
    bool IsSeparator() const { return separator_; }
    // The menu this item opens; null for an item that is chosen.
    PopupMenu* Submenu() const { return submenu_; }

    // The state shown: the action's for a bound item, the item's own otherwise.
    std::wstring Caption() const;
    std::wstring Hint() const;
    std::wstring ShortCutText() const;
    bool Checked() const;
    bool Enabled() const;
    bool Visible() const;
    bool Radio() const;
    bool AutoCheck() const;

    // For a bound item these set the action's state, which every item of the action shows.
    MenuItem& SetCaption(std::wstring caption);
    MenuItem& SetHint(std::wstring hint);
    MenuItem& SetChecked(bool checked);
    MenuItem& SetEnabled(bool enabled);
    MenuItem& SetVisible(bool visible);
    // The item's own: radio look, checking itself when clicked, click event.
    MenuItem& SetRadio(bool radio);
    MenuItem& SetAutoCheck(bool autoCheck);

    // Chooses the item: a bound item runs its action; a plain enabled item checks or unchecks
    // itself when it checks itself, then runs its click event.
    void Click();

    // What a plain item does when it is chosen.
    ClickEvent OnClick;

  private:
    MenuItem() = default;

    friend class PopupMenu;

    Action* action_ = nullptr;
    PopupMenu* submenu_ = nullptr;
    bool separator_ = false;
    std::wstring caption_;
    std::wstring hint_;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    bool radio_ = false;
    bool autoCheck_ = false;
};

class PopupMenu {
  public:
    PopupMenu() = default;
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;
    ~PopupMenu();

    MenuItem& Add(Action& action);
    MenuItem& Add(std::wstring caption);
    MenuItem& AddSeparator();
    // An item that opens `submenu`, which outlives this menu. Its OnPopup runs with this menu's.
    MenuItem& AddSubmenu(std::wstring caption, PopupMenu& submenu);
    const std::vector<std::unique_ptr<MenuItem>>& Items() const { return items_; }

    // Runs just before the menu shows, so that the program can set the state of its items.
    std::function<void(PopupMenu& sender)> OnPopup;

    // Builds the menu afresh from the items (and their actions) and returns it. Hidden items are
    // left out; each shown item's command ID is its index in Items() plus 1, and the items of
    // submenus take the IDs after those.
    HMENU Refresh();
    // The menu of the last Refresh (null before the first).
    HMENU Handle() const { return menu_.get(); }
    MenuItem* ItemFromCommand(UINT id) const;

    // Runs OnPopup, shows the menu at a screen point with `owner` as the owner window, and runs
    // the item the user chooses. True when an item was chosen.
    bool Popup(HWND owner, int x, int y);

    // WM_MENUSELECT of a menu's owner: sets the application's hint to the hint of the item
    // under the pointer of the menu being shown.
    static void HandleMenuSelect(WPARAM wParam, LPARAM lParam);

  private:
    // Fills `menu` with the items; submenu items take their IDs from `commands_`.
    void Build(HMENU menu, bool top, std::vector<MenuItem*>& commands);
    void RunOnPopup();

    std::vector<std::unique_ptr<MenuItem>> items_;
    std::vector<MenuItem*> commands_;  // by command ID - 1
    common::UniqueMenu menu_;
};

}  // namespace ui
