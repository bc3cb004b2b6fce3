#pragma once
// Commands of a form as actions: caption, hint, shortcut, category and the states that menu items
// show (checked, enabled, visible), with "checks itself" and radio groups. An action list holds a
// form's actions and runs the one whose shortcut was pressed, wherever the focus is in the form.
#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace ui {

struct ShortCut {
    static constexpr unsigned kShift = 1;
    static constexpr unsigned kCtrl = 2;
    static constexpr unsigned kAlt = 4;

    UINT key = 0;  // virtual-key code; 0 for none
    unsigned modifiers = 0;

    bool Empty() const { return key == 0; }
    friend bool operator==(const ShortCut&, const ShortCut&) = default;

    // The text menus show: modifiers in the order Shift, Ctrl, Alt, then the key: "Ctrl+C",
    // "F2", "Esc", "Space", "Alt+F4". Empty for no shortcut.
    std::wstring ToText() const;
};

class ActionList;

class Action {
  public:
    using ExecuteEvent = std::function<void(Action& sender)>;

    explicit Action(ActionList& list) : list_(list) {}
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    const std::wstring& Caption() const { return caption_; }
    const std::wstring& Hint() const { return hint_; }
    const ShortCut& GetShortCut() const { return shortCut_; }
    // Further keys that run the action; menus show only the first shortcut.
    const std::vector<ShortCut>& SecondaryShortCuts() const { return secondary_; }
    // Whether the key is this action's shortcut or one of its secondary ones.
    bool HasShortCut(const ShortCut& key) const;
    const std::wstring& Category() const { return category_; }
    bool Checked() const { return checked_; }
    bool AutoCheck() const { return autoCheck_; }
    int GroupIndex() const { return groupIndex_; }
    bool Enabled() const { return enabled_; }
    bool Visible() const { return visible_; }

    // Setters return the action, so that a table of actions reads as one statement each.
    Action& SetCaption(std::wstring caption);
    Action& SetHint(std::wstring hint);
    Action& SetShortCut(ShortCut shortCut);
    Action& AddSecondaryShortCut(ShortCut shortCut);
    Action& SetCategory(std::wstring category);
    // Checking an action of a radio group (group index above 0) unchecks the others of its group
    // in the same list; unchecking changes no other action.
    Action& SetChecked(bool checked);
    Action& SetAutoCheck(bool autoCheck);
    Action& SetGroupIndex(int groupIndex);
    Action& SetEnabled(bool enabled);
    Action& SetVisible(bool visible);

    // Runs the command as a click of its menu item or its shortcut does: nothing when disabled;
    // an action that checks itself toggles its check first, except that a checked action of a
    // radio group stays checked; then the handler runs. True when a handler ran. Nothing thrown
    // by the handler (or the list's gate) leaves: it is reported (ReportCurrentException).
    bool Execute();

    // The command, run by Execute.
    ExecuteEvent OnExecute;

  private:
    friend class ActionList;
    ActionList& list_;
    std::wstring caption_;
    std::wstring hint_;
    ShortCut shortCut_;
    std::vector<ShortCut> secondary_;
    std::wstring category_;
    bool checked_ = false;
    bool autoCheck_ = false;
    int groupIndex_ = 0;
    bool enabled_ = true;
    bool visible_ = true;
};

class ActionList {
  public:
    ActionList() = default;
    ActionList(const ActionList&) = delete;
    ActionList& operator=(const ActionList&) = delete;

    // A new action owned by the list; its address stays valid for the list's life.
    Action& Add();

    const std::deque<Action>& Actions() const { return actions_; }

    // Runs the first action whose shortcut this is. True when an action ran (the key is then
    // used up); a disabled action lets the key go on to the focused control.
    bool HandleShortCut(const ShortCut& shortCut);

    // Asked before every action runs: false takes the command over (the owner runs it later, for
    // example after work that a command must not cut into), and Execute then counts it as run.
    using ExecuteGate = std::function<bool(Action& action)>;
    void SetExecuteGate(ExecuteGate gate) { gate_ = std::move(gate); }

  private:
    friend class Action;
    void UncheckGroup(int groupIndex, const Action* except);

    std::deque<Action> actions_;
    ExecuteGate gate_;
};

}  // namespace ui
