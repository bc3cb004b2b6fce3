#include "ui/action.h"

#include <utility>

#include "ui/window.h"

namespace ui {
namespace {

std::wstring KeyName(UINT key) {
    if (key >= 'A' && key <= 'Z') return std::wstring(1, static_cast<wchar_t>(key));
    if (key >= '0' && key <= '9') return std::wstring(1, static_cast<wchar_t>(key));
    if (key >= VK_F1 && key <= VK_F24) return L"F" + std::to_wstring(key - VK_F1 + 1);
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return L"Num " + std::to_wstring(key - VK_NUMPAD0);
    switch (key) {
        case VK_BACK:
            return L"BkSp";
        case VK_TAB:
            return L"Tab";
        case VK_RETURN:
            return L"Enter";
        case VK_ESCAPE:
            return L"Esc";
        case VK_SPACE:
            return L"Space";
        case VK_PRIOR:
            return L"PgUp";
        case VK_NEXT:
            return L"PgDn";
        case VK_END:
            return L"End";
        case VK_HOME:
            return L"Home";
        case VK_LEFT:
            return L"Left";
        case VK_UP:
            return L"Up";
        case VK_RIGHT:
            return L"Right";
        case VK_DOWN:
            return L"Down";
        case VK_INSERT:
            return L"Ins";
        case VK_DELETE:
            return L"Del";
        default:
            break;
    }
    // Other keys by the keyboard layout's own name.
    const UINT scan = ::MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
    wchar_t name[64] = {};
    if (scan != 0 && ::GetKeyNameTextW(static_cast<LONG>(scan << 16), name, 64) > 0) return name;
    return {};
}

}  // namespace

std::wstring ShortCut::ToText() const {
    if (Empty()) return {};
    const std::wstring name = KeyName(key);
    if (name.empty()) return {};
    std::wstring text;
    if (modifiers & kShift) text += L"Shift+";
    if (modifiers & kCtrl) text += L"Ctrl+";
    if (modifiers & kAlt) text += L"Alt+";
    return text + name;
}

Action& Action::SetCaption(std::wstring caption) {
    caption_ = std::move(caption);
    return *this;
}

Action& Action::SetHint(std::wstring hint) {
    hint_ = std::move(hint);
    return *this;
}

Action& Action::SetShortCut(ShortCut shortCut) {
    shortCut_ = shortCut;
    return *this;
}

Action& Action::SetCategory(std::wstring category) {
    category_ = std::move(category);
    return *this;
}

Action& Action::SetChecked(bool checked) {
    checked_ = checked;
    if (checked && groupIndex_ > 0) list_.UncheckGroup(groupIndex_, this);
    return *this;
}

Action& Action::SetAutoCheck(bool autoCheck) {
    autoCheck_ = autoCheck;
    return *this;
}

Action& Action::SetGroupIndex(int groupIndex) {
    groupIndex_ = groupIndex;
    // Joining a group keeps that group to one checked action.
    if (checked_ && groupIndex_ > 0) list_.UncheckGroup(groupIndex_, this);
    return *this;
}

Action& Action::SetEnabled(bool enabled) {
    enabled_ = enabled;
    return *this;
}

Action& Action::SetVisible(bool visible) {
    visible_ = visible;
    return *this;
}

bool Action::Execute() {
    if (!enabled_) return false;
    // Every command runs from here, by its shortcut, its menu item or a deferred call: what it
    // throws is reported and ends nothing else, and the command counts as run.
    bool ran = false;
    RunReported([this, &ran] {
        if (list_.gate_ && !list_.gate_(*this)) {
            ran = true;
            return;
        }
        if (autoCheck_ && (!checked_ || groupIndex_ == 0)) SetChecked(!checked_);
        if (!OnExecute) return;
        ran = true;
        // A copy: the handler may replace itself.
        const ExecuteEvent handler = OnExecute;
        handler(*this);
    });
    return ran;
}

Action& ActionList::Add() {
    return actions_.emplace_back(*this);
}

Action& Action::AddSecondaryShortCut(ShortCut shortCut) {
    secondary_.push_back(shortCut);
    return *this;
}

bool Action::HasShortCut(const ShortCut& key) const {
    if (key.Empty()) return false;
    if (shortCut_ == key) return true;
    for (const ShortCut& s : secondary_) {
        if (s == key) return true;
    }
    return false;
}

bool ActionList::HandleShortCut(const ShortCut& shortCut) {
    if (shortCut.Empty()) return false;
    for (Action& action : actions_) {
        if (action.HasShortCut(shortCut)) return action.Execute();
    }
    return false;
}

void ActionList::UncheckGroup(int groupIndex, const Action* except) {
    for (Action& action : actions_) {
        if (&action != except && action.groupIndex_ == groupIndex) action.checked_ = false;
    }
}

}  // namespace ui
