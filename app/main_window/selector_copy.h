#pragma once
// The submenu "セレクターをコピー": one item per syntax (AutoIt, AutoHotkey, pywinauto, the
// tool's path) copying that form of a target window, checked against the live desktop; the last
// choice is remembered, and an action (Ctrl+K in the main window) copies it again. Built for any
// source of the target window, so that every window that lists windows can offer it.
#include <windows.h>

#include <functional>
#include <string>

#include "capture/selectors/selector_syntax.h"
#include "ui/action.h"
#include "ui/menu.h"

namespace app {

inline constexpr const wchar_t* kSelectorMenuCaption = L"セレクターをコピー(&L)";

// The text the submenu copies for one syntax: for a control, AutoIt's control form and the
// ClassNN; for a top-level window, the window forms; pywinauto's expression and the path
// whole. Throws std::runtime_error saying why when no form of that syntax finds the window
// alone, or when there is no window.
std::wstring SelectorToCopy(HWND hwnd, capture::SelectorSyntax syntax);

// The caption of a syntax in the submenu: "AutoIt", "AutoHotkey", "pywinauto", "パス".
const wchar_t* SelectorSyntaxCaption(capture::SelectorSyntax syntax);

// The last syntax chosen, shared by the submenus of every window and kept in the settings
// (`Option`/`SelectorSyntax`: autoit, ahk, pywinauto or path).
struct SelectorChoice {
    capture::SelectorSyntax last = capture::SelectorSyntax::AutoIt;
    // Runs after the choice changed (the main window updates its action's caption).
    std::function<void()> OnChange;
};

// Fills `menu` (empty) with `repeat` when given (the action that copies the last choice again,
// with its shortcut), a separator, and one radio item per syntax with the last choice checked.
// Choosing an item copies that form of `target()`'s window to the clipboard (owned by
// `owner()`), and makes it the last choice.
void BuildSelectorCopyMenu(ui::PopupMenu& menu, std::function<HWND()> target,
                           std::function<HWND()> owner, SelectorChoice& choice, ui::Action* repeat);

}  // namespace app
